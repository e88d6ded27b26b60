/*
 * Keeps a bounded, time-ordered record of a fact's tries and judges the fact from it.
 * FactTries::add counts every try but keeps only the latest kRecentTries, ordered by place.
 * recent_right, wrong and median_milliseconds read those counts and kept tries. fact_status grades
 * a fact from its kept tries alone, and missed_before chains recent_right, wrong, the median and
 * the key into one order. order_most_missed uses fact_status to set fluent facts aside and
 * missed_before to sort the rest.
 */
#include "records/fact_status.h"

#include <algorithm>

namespace records {

void FactTries::add(const Try& next) {
  ++tries;
  right += next.right ? 1 : 0;
  // The slot the try goes before: after every kept try of the same or an
  // earlier place.
  int at = kept;
  while (at > 0 && last[at - 1].place > next.place) --at;
  if (kept < kRecentTries) {
    // Shifts the kept tries from `at` onwards one slot right to open slot `at`.
    std::move_backward(last.begin() + at, last.begin() + kept, last.begin() + kept + 1);
    last[at] = next;
    ++kept;
  } else if (at > 0) {
    // Full: the earliest falls out and the try goes just before slot `at`.
    std::move(last.begin() + 1, last.begin() + at, last.begin());
    last[at - 1] = next;
  }  // else earlier than every kept try: counted, not kept
}

int FactTries::recent_right() const {
  return static_cast<int>(
      std::count_if(last.begin(), last.begin() + kept, [](const Try& t) { return t.right; }));
}

double FactTries::median_milliseconds() const {
  // Sorting a copy leaves `last` in time order; with nothing kept the sort is empty and 0 is
  // returned.
  std::array<std::uint32_t, kRecentTries> times{};
  for (int i = 0; i < kept; ++i) times[i] = last[i].milliseconds;
  std::sort(times.begin(), times.begin() + kept);
  if (kept == 0) return 0;
  if (kept % 2 == 1) return times[kept / 2];
  // Each time is widened to double before adding, so two large times cannot wrap; for 1000 and
  // 2500 this gives 1750.
  return (static_cast<double>(times[kept / 2 - 1]) + times[kept / 2]) / 2;
}

FactStatus fact_status(const FactTries& tries, std::uint32_t fluent_milliseconds) {
  int right = 0;
  int quick = 0;
  for (int i = 0; i < tries.kept; ++i) {
    if (!tries.last[i].right) continue;
    ++right;
    // A right answer at exactly the fluency time still counts as quick.
    if (tries.last[i].milliseconds <= fluent_milliseconds) ++quick;
  }
  if (quick >= kFluentRightOfRecent) return FactStatus::fluent;
  return right >= 1 ? FactStatus::learning : FactStatus::missed;
}

bool missed_before(const FactRef& a, const FactRef& b) {
  if (a.tries->recent_right() != b.tries->recent_right()) {
    return a.tries->recent_right() < b.tries->recent_right();
  }
  if (a.tries->wrong() != b.tries->wrong()) return a.tries->wrong() > b.tries->wrong();
  if (a.tries->median_milliseconds() != b.tries->median_milliseconds()) {
    return a.tries->median_milliseconds() > b.tries->median_milliseconds();
  }
  // The last tie-break compares keys by operation, then the first number, then the second.
  return *a.key < *b.key;
}

std::size_t order_most_missed(std::span<FactRef> facts, std::size_t count,
                              std::uint32_t fluent_milliseconds) {
  // Partition does not keep the relative order, so fluent facts end up after `not_fluent` in no
  // set order.
  const auto not_fluent = std::partition(facts.begin(), facts.end(), [&](const FactRef& fact) {
    return fact_status(*fact.tries, fluent_milliseconds) != FactStatus::fluent;
  });
  const auto shown =
      std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(count), not_fluent - facts.begin());
  // Only the first `shown` of the facts that are not fluent are sorted; the rest of that range
  // stays in an unspecified order.
  std::partial_sort(facts.begin(), facts.begin() + shown, not_fluent, missed_before);
  return static_cast<std::size_t>(shown);
}

}  // namespace records
