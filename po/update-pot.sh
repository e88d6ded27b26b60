#!/usr/bin/env bash
# Writes the template of the catalogues, po/mathdrill.pot: every message that
# the programs' sources mark for translation (console/language.h: translate,
# translate_in_context, translate_plural, to_translate), then the names,
# comments and search words of the desktop entry's template. Tests, fuzz
# targets and benchmarks speak to developers and are left out.
#
# The file is the same from one run to the next for the same sources (the
# creation date xgettext puts in its header is dropped), so that CI can
# compare the committed template with a fresh one.
#
#   bash po/update-pot.sh            rewrites po/mathdrill.pot
#   bash po/update-pot.sh FILE       writes the template to FILE instead
#
# Needs xgettext (Debian's gettext package); fails when it is missing or
# finds a message it cannot read.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$root/po/mathdrill.pot}")
command -v xgettext >/dev/null 2>&1 ||
  { echo "update-pot.sh: xgettext is missing; install Debian's gettext package" >&2; exit 1; }

cd "$root"
version=$(sed -n 's/^project(mathdrill VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "update-pot.sh: no version in CMakeLists.txt" >&2; exit 1; }

# The product's sources, in a fixed order, by paths relative to the top.
mapfile -t sources < <(find drill progress console files records text -type f \
  \( -name '*.cc' -o -name '*.h' \) ! -name '*_test.cc' | LC_ALL=C sort)

scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT
common=(--from-code=UTF-8 --add-comments=TRANSLATORS --package-name=mathdrill
  --package-version="$version" --msgid-bugs-address=mathdrill-maintainers@example.org
  --sort-by-file --force-po --output="$scratch")
xgettext "${common[@]}" --keyword=translate --keyword=translate_in_context:1c,2 \
  --keyword=translate_plural:1,2 --keyword=to_translate --language=C++ "${sources[@]}"
# The messages are UTF-8, as the sources are; said so before the second pass
# reads the file back.
sed -i 's/charset=CHARSET/charset=UTF-8/' "$scratch"
xgettext "${common[@]}" --join-existing --language=Desktop --keyword --keyword=Name \
  --keyword=GenericName --keyword=Comment --keyword=Keywords packaging/mathdrill.desktop.in

sed -e '/^"POT-Creation-Date: /d' \
  -e '1s/.*/# The messages of mathdrill and mathdrill-progress./' \
  -e "2s/.*/# Copyright (C) the mathdrill authors/" "$scratch" >"$output"
