#!/usr/bin/env bash
# Checks the Debian package that CPack built in a build folder: its control
# fields, its files, and the installed mathdrill through a short session. The
# package is unpacked into a temporary root with dpkg-deb, so nothing is
# installed on the machine. Run by CTest (DRILL_PACKAGE_TESTS) after cpack.
# Usage: deb_package_test.sh BUILD_FOLDER SESSION_CHECK (the test-support
# checker of a session, tests/support/session_check.cc)
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

shopt -s nullglob
packages=("$1"/mathdrill_*.deb)
[ ${#packages[@]} -eq 1 ] || fail "expected one mathdrill_*.deb in $1 (run cpack first), found ${#packages[@]}"
deb=${packages[0]}
echo "package: $deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# Control fields: the C library is declared, the section is games.
[ "$(dpkg-deb --field "$deb" Package)" = mathdrill ] || fail "package name"
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *libc6* ]] || fail "Depends does not name libc6: '$depends'"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section"

# Files: the drill in /usr/games with its manual page in section 6, the menu
# entry and its icon, mathdrill-progress beside it with its manual page in
# section 1, the copyright and changelog, lintian's overrides, and the
# catalogue of each language in po/LINGUAS; nothing else but folders.
languages=$(grep -E '^[a-zA-Z_]+$' "$(dirname "$0")/../po/LINGUAS")
[ -n "$languages" ] || fail "po/LINGUAS names no language"
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sort >"$root/files"
{
  printf '%s\n' ./usr/games/mathdrill ./usr/games/mathdrill-progress \
    ./usr/share/applications/mathdrill.desktop \
    ./usr/share/doc/mathdrill/changelog.gz ./usr/share/doc/mathdrill/copyright \
    ./usr/share/icons/hicolor/scalable/apps/mathdrill.svg \
    ./usr/share/lintian/overrides/mathdrill \
    ./usr/share/man/man1/mathdrill-progress.1.gz \
    ./usr/share/man/man6/mathdrill.6.gz
  for language in $languages; do
    echo "./usr/share/locale/$language/LC_MESSAGES/mathdrill.mo"
  done
} | sort | diff - "$root/files" || fail "unexpected package contents"

dpkg-deb --extract "$deb" "$root/fs"
drill=$root/fs/usr/games/mathdrill
[ -x "$drill" ] || fail "usr/games/mathdrill is not executable"
manual=$root/fs/usr/share/man/man6/mathdrill.6.gz
zcat "$manual" | grep -q '^\.SH EXIT STATUS' || fail "the manual page has no EXIT STATUS section"
zcat "$manual" | grep -q '^\.TH MATHDRILL 6 ' || fail "the manual page is not mathdrill(6)"
grep -qx 'Exec=mathdrill' "$root/fs/usr/share/applications/mathdrill.desktop" ||
  fail "the menu entry does not start mathdrill"
grep -qx 'Terminal=true' "$root/fs/usr/share/applications/mathdrill.desktop" ||
  fail "the menu entry does not run in a terminal"
zcat "$root/fs/usr/share/doc/mathdrill/changelog.gz" | head -n 1 | grep -q '^mathdrill (' ||
  fail "the changelog is not mathdrill's"
# Each catalogue is a compiled catalogue of its language.
for language in $languages; do
  catalogue=$root/fs/usr/share/locale/$language/LC_MESSAGES/mathdrill.mo
  [ "$(od -An -tx4 -N4 "$catalogue" | tr -d ' ')" = 950412de ] ||
    fail "$catalogue is not a compiled catalogue"
  tr '\0' '\n' <"$catalogue" | grep -qx "Language: $language" ||
    fail "$catalogue is not the $language catalogue"
done
if command -v groff >/dev/null; then
  for page in "$manual" "$root/fs/usr/share/man/man1/mathdrill-progress.1.gz"; do
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings: $warnings"
  done
fi

# The installed drill finds its catalogues from where it is (../share/locale):
# in a German locale, made here without root, its --help is the catalogue's
# once the catalogue has translations. Skipped where localedef or the German
# locale's sources (Debian's locales package) are missing.
if command -v localedef >/dev/null && command -v msgunfmt >/dev/null &&
  [ -e /usr/share/i18n/locales/de_DE ]; then
  mkdir -p "$root/locales"
  localedef -i de_DE -f UTF-8 "$root/locales/de_DE.UTF-8" >/dev/null 2>&1 ||
    [ -e "$root/locales/de_DE.UTF-8/LC_CTYPE" ] || fail "localedef cannot make de_DE.UTF-8"
  english=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C "$drill" --help) ||
    fail "mathdrill --help failed"
  german=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LOCPATH="$root/locales" LANG=de_DE.UTF-8 \
    "$drill" --help) || fail "mathdrill --help failed in German"
  translated=$(msgunfmt "$root/fs/usr/share/locale/de/LC_MESSAGES/mathdrill.mo" |
    msgattrib --translated --no-wrap - | grep -c '^msgid ' || true)
  if [ "$translated" -gt 1 ]; then
    [ "$german" != "$english" ] || fail "mathdrill --help in German is the English text"
  else
    echo "note: the de catalogue translates nothing yet; --help in German is English"
    [ "$german" = "$english" ] || fail "mathdrill --help in German differs with an empty catalogue"
  fi
fi

source "$(dirname "$0")/package_session.sh"
check_session "$drill" "$root/run" "$2"
check_progress "$root/fs/usr/games/mathdrill-progress" "$root/run"
echo "ok: $(dpkg-deb --field "$deb" Package Version Architecture Depends | tr '\n' ' ')"
