# Short runs of the benchmarks: each must build and run as scripted. Their
# figures are printed, not checked: CI machines are shared and noisy, and the
# memory figures depend on the page cache.
set -euo pipefail
source .ci/lib.sh
need_packages valgrind locales

# The drill's process cost, with no language set and in German.
bash bench/run.sh --quick

# mathdrill-progress on a 1 GiB log against wc -l, once each.
bash bench/progress_bench.sh --runs 1

# Choosing a review from a family's answers.csv, beside --facts on it.
bash bench/review_bench.sh 3
