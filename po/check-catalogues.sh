#!/usr/bin/env bash
# Checks the catalogues under po/ as CI does, and as a translator can before
# sending one. It fails, naming each fault, when:
#   - the sources give another set of messages than po/mathdrill.pot holds
#     (run po/update-pot.sh and commit the template);
#   - po/LINGUAS and the po/*.po files do not name the same languages;
#   - msgfmt --check refuses a catalogue (its header, its plural forms, a
#     message that ends in a line end where its msgid does not, ...);
#   - a catalogue has an untranslated or a fuzzy message: only complete
#     catalogues ship;
#   - a catalogue's messages (context, msgid, plural msgid) are not exactly
#     the template's: a message missing or one left over;
#   - a translation does not keep the placeholders {1}..{9} of its message:
#     the set of {N} in each form of msgstr must be that of msgid and
#     msgid_plural, in any order;
#   - msgfmt cannot make the desktop entry from its template, or
#     desktop-file-validate (where it is installed) refuses the result.
# Needs Debian's gettext package. Usage: bash po/check-catalogues.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for tool in msgfmt msgattrib xgettext; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "check-catalogues: $tool is missing; install Debian's gettext package" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

# Prints one line for each message of PO file $1 (obsolete ones left out),
# in the file's order, fields separated by tabs: the context ("-" for none),
# the msgid, the msgid_plural ("-" for none), then each msgstr form. Strings
# keep the PO file's escapes; msgattrib writes them the same way for every file,
# each on one line.
entries() {
  msgattrib --no-wrap --no-location --no-obsolete "$1" | awk '
    function flush() {
      if (has_id && id != "") {
        line = (has_ctx ? ctx : "-") "\t" id "\t" (has_plural ? plural : "-")
        for (i = 0; i < forms; i++) line = line "\t" form[i]
        print line
      }
      has_ctx = has_id = has_plural = 0; ctx = id = plural = ""; forms = 0; target = ""
    }
    # The text between the first and the last double quote of a line.
    function quoted(s) { sub(/^[^"]*"/, "", s); sub(/"[ \t]*$/, "", s); return s }
    /^#/ || /^[ \t]*$/ { if (target != "" && target != "ctx" && target != "id") flush(); next }
    /^msgctxt / { flush(); has_ctx = 1; ctx = quoted($0); target = "ctx"; next }
    /^msgid / { if (target != "ctx") flush(); has_id = 1; id = quoted($0); target = "id"; next }
    /^msgid_plural / { has_plural = 1; plural = quoted($0); target = "plural"; next }
    /^msgstr\[/ { n = $0; sub(/^msgstr\[/, "", n); sub(/\].*/, "", n); n += 0
                  form[n] = quoted($0); if (n + 1 > forms) forms = n + 1; target = "form" n; next }
    /^msgstr / { form[0] = quoted($0); forms = 1; target = "form0"; next }
    /^[ \t]*"/ {
      s = quoted($0)
      if (target == "ctx") ctx = ctx s
      else if (target == "id") id = id s
      else if (target == "plural") plural = plural s
      else if (target ~ /^form/) { n = substr(target, 5) + 0; form[n] = form[n] s }
      next
    }
    END { flush() }'
}

# The messages of PO file $1 as a sorted list: context, msgid, msgid_plural.
message_keys() { entries "$1" | cut -f1-3 | LC_ALL=C sort; }

# 1. The template against the sources.
bash po/update-pot.sh "$work/fresh.pot"
if ! diff <(message_keys po/mathdrill.pot) <(message_keys "$work/fresh.pot") >"$work/pot.diff"; then
  fault "po/mathdrill.pot is not the sources' set of messages (< committed, > sources); run: bash po/update-pot.sh"
  cat "$work/pot.diff"
fi
message_keys po/mathdrill.pot >"$work/pot.keys"

# 2. The languages.
mapfile -t languages < <(grep -E '^[a-zA-Z_]+$' po/LINGUAS)
diff <(printf '%s\n' "${languages[@]}" | LC_ALL=C sort) \
  <(find po -maxdepth 1 -name '*.po' -printf '%f\n' | sed 's/\.po$//' | LC_ALL=C sort) >/dev/null ||
  fault "po/LINGUAS (${languages[*]}) does not name exactly the catalogues po/*.po"

for language in "${languages[@]}"; do
  po=po/$language.po
  [ -f "$po" ] || continue
  # 3. What msgfmt refuses, and its count of what is not translated.
  if ! msgfmt --check --statistics -o /dev/null "$po" 2>"$work/msgfmt.log"; then
    fault "msgfmt --check refuses $po:"
    cat "$work/msgfmt.log"
    continue
  fi
  echo "$po: $(tail -n 1 "$work/msgfmt.log")"
  # 4. Untranslated and fuzzy messages.
  for kind in untranslated only-fuzzy; do
    msgattrib --"$kind" --no-obsolete --no-wrap "$po" | entries /dev/stdin >"$work/$kind" || true
    if [ -s "$work/$kind" ]; then
      fault "$po has $(wc -l <"$work/$kind") ${kind#only-} message(s):"
      cut -f1-3 "$work/$kind" | sed 's/^/  /'
    fi
  done
  # 5. The same messages as the template.
  if ! diff "$work/pot.keys" <(message_keys "$po") >"$work/keys.diff"; then
    fault "$po does not have the template's messages (< only in the template, > only in $po); run: msgmerge --update $po po/mathdrill.pot"
    cat "$work/keys.diff"
  fi
  # 6. The placeholders of each translated form.
  entries "$po" | awk -F '\t' -v po="$po" '
    function placeholders(s,    found, list, n, i, sorted) {
      delete found
      while (match(s, /\{[1-9]\}/)) { found[substr(s, RSTART + 1, 1)] = 1; s = substr(s, RSTART + RLENGTH) }
      list = ""
      for (i = 1; i <= 9; i++) if (i in found) list = list "{" i "}"
      return list
    }
    {
      wanted = placeholders($2 ($3 == "-" ? "" : $3))
      for (f = 4; f <= NF; f++) {
        if ($f == "") continue
        have = placeholders($f)
        if (have != wanted) {
          printf "FAULT: %s: msgstr%s of \"%s\" has the placeholders \"%s\", not \"%s\"\n",
            po, ($3 == "-" ? "" : "[" f - 4 "]"), $2, have, wanted
          bad++
        }
      }
    }
    END { exit bad > 0 }' || faults=$((faults + 1))
done

# 7. The desktop entry made from its template with the catalogues.
if ! msgfmt --desktop --template=packaging/mathdrill.desktop.in -d po -o "$work/mathdrill.desktop"; then
  fault "msgfmt cannot make the desktop entry from packaging/mathdrill.desktop.in"
elif command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate --no-hints "$work/mathdrill.desktop" >"$work/desktop.log" 2>&1 ||
    { fault "the translated desktop entry is not valid:"; cat "$work/desktop.log"; }
fi

if [ "$faults" -gt 0 ]; then
  echo "check-catalogues: $faults fault(s)"
  exit 1
fi
echo "check-catalogues: the template and ${#languages[@]} catalogues are complete and consistent"
