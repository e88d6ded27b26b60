#!/usr/bin/env bash
# The cost of choosing a review (mathdrill --review) from a family's
# answers.csv of 20 MB, as bench/answers_log writes it (tests of
# multiplication and division at limit 12 of the children Ann, Bob, ...):
# the wall time of a piped session of one review test of Ann's, with its
# answers and "n", beside the wall time of `mathdrill-progress --facts` on
# the same file, each the median of several runs with a warm page cache.
# The target, reported and not asserted: the review takes no longer than
# --facts. Builds the bench preset (build/bench) first.
#
#   bash bench/review_bench.sh [RUNS]     RUNS defaults to 9
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-9}

fail() {
  echo "review_bench: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/mathdrill-review-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Building the bench preset (build/bench)..."
if ! (cd "$root" && cmake --preset bench && cmake --build --preset bench --target mathdrill \
  mathdrill-progress answers_log) >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  fail "the bench preset did not build"
fi
drill=$root/build/bench/mathdrill
progress=$root/build/bench/mathdrill-progress

export TZ=UTC
cd "$work"
"$root/build/bench/bench/answers_log" answers.csv $((20 << 20)) >/dev/null || fail "answers_log failed"
cp answers.csv answers.orig
{
  echo Ann
  echo 12
  for i in $(seq 20); do echo 0; done
  echo n
} >session.txt

# Milliseconds of wall time of one run of the command.
wall_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || fail "$* failed"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

review_once() {
  cp answers.orig answers.csv
  "$drill" --review -o x/ <session.txt
}

cat answers.csv >/dev/null
review_once >first_review.txt || fail "the review session did not run"
grep -q "^What is your name? How big do you want the numbers to be? Today we practise" \
  first_review.txt || fail "the session was not a review of Ann's facts"

: >review.ms
: >facts.ms
for _ in $(seq "$runs"); do
  # Each session appends its answers: it starts from the same file.
  cp answers.orig answers.csv
  cat answers.csv >/dev/null
  wall_ms "$drill" --review -o x/ <session.txt >>review.ms
  wall_ms "$progress" --facts answers.orig >>facts.ms
done
review=$(median <review.ms)
facts=$(median <facts.ms)
meets=no
[ "$review" -le "$facts" ] && meets=yes
size=$(stat -c %s answers.orig)
echo "answers.csv of $size bytes, median of $runs runs:"
echo "  mathdrill --review (one test, choice and dialogue): $review ms"
echo "  mathdrill-progress --facts:                          $facts ms"
echo "  target: the review takes no longer than --facts: $meets"
