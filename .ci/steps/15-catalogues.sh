# The language catalogues under po/, checked right after the first build: the
# committed template holds the sources' set of messages, and each catalogue
# named in po/LINGUAS is complete (nothing untranslated or fuzzy), accepted
# by msgfmt --check, has exactly the template's messages, and keeps every
# placeholder {1}..{9} of each message; the desktop entry made from its
# template with them is valid. See po/check-catalogues.sh.
set -euo pipefail
source .ci/lib.sh
need_packages gettext desktop-file-utils

bash po/check-catalogues.sh
