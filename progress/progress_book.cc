#include "progress/progress_book.h"

#include <algorithm>

namespace progress {

namespace {

TestKey key_of(const text::CivilTime& start);
int kind_order(records::Operations operations, bool review);
template <typename Test>
void place(const Test& test, std::size_t limit, std::vector<Test>* tests);

}  // namespace

void ProgressBook::add(const records::LoggedTest& test) {
  ChildProgress& child = child_named(test);
  if (child.tests == 0 || child.file != file_) {
    child.file = file_;
    child.file_key = TestKey{};
  }
  // A test logged after another of the same file was taken after it.
  const TestKey key = std::max(key_of(test.start), child.file_key);
  child.file_key = key;
  if (child.tests == 0 || key < child.first_key) {
    child.first_key = key;
    child.first_start = test.start;
  }
  if (child.tests == 0 || key >= child.last_key) {
    child.last_key = key;
    child.last_start = test.start;
  }
  child.best_percent = std::max(child.best_percent, test.percent);
  ++child.tests;
  place(TrendTest{.key = key, .seconds = test.elapsed_seconds, .percent = test.percent},
        keep_.trend, &child.trend);
  if (keep_.tests == 0) return;
  KeptTest kept{.key = key,
                .start = test.start,
                .seconds = test.elapsed_seconds,
                .rating = test.rating,
                .addend_limit = test.addend_limit,
                .operations = test.operations,
                .right = static_cast<std::uint8_t>(test.right),
                .percent = static_cast<std::uint8_t>(test.percent),
                .review = test.review};
  kept.elapsed_size =
      static_cast<std::uint8_t>(test.elapsed.copy(kept.elapsed_bytes, sizeof kept.elapsed_bytes));
  if (keep_.tests == kAllTests) {
    // Every test is kept: put in order once, by finish(), so that files
    // named newest first cost no more than in order. Whether that takes a
    // sort is seen here, where the last test is at hand.
    if (!child.latest.empty() && key < child.latest.back().key) child.latest_unordered = true;
    child.latest.push_back(kept);
    return;
  }
  place(kept, keep_.tests, &child.latest);
}

std::vector<const ChildProgress*> ProgressBook::finish() {
  std::vector<const ChildProgress*> sorted;
  sorted.reserve(children_.size());
  for (auto& [key, child] : children_) {
    // Tests of one key stay in the order they came.
    if (child.latest_unordered) {
      std::stable_sort(child.latest.begin(), child.latest.end(),
                       [](const KeptTest& a, const KeptTest& b) { return a.key < b.key; });
      child.latest_unordered = false;
    }
    sorted.push_back(&child);
  }
  return sorted;
}

std::vector<ChildProgress> split_by_kind(const ChildProgress& child, std::size_t window) {
  std::vector<ChildProgress> kinds;
  for (const KeptTest& test : child.latest) {
    auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const ChildProgress& k) {
      return k.operations == test.operations && k.review == (test.review != 0);
    });
    if (kind == kinds.end()) {
      kind = kinds.insert(kinds.end(), ChildProgress{.name = child.name,
                                                     .operations = test.operations,
                                                     .review = (test.review != 0),
                                                     .first_start = test.start});
    }
    ++kind->tests;
    kind->last_start = test.start;
    kind->best_percent = std::max(kind->best_percent, int{test.percent});
    place(test, window, &kind->latest);
  }
  std::sort(kinds.begin(), kinds.end(), [](const ChildProgress& a, const ChildProgress& b) {
    return kind_order(a.operations, a.review) < kind_order(b.operations, b.review);
  });
  return kinds;
}

// The child of the test's name, and of its kind when kinds are kept apart;
// new if none is known yet. A child often takes several tests in a row, so
// the child of the test before is looked at first. The child's name is a
// view of its key, which stays where it is while the map grows.
ChildProgress& ProgressBook::child_named(const records::LoggedTest& test) {
  if (last_ != nullptr && last_->name == test.name &&
      (!keep_.by_kind || (last_->operations == test.operations && last_->review == test.review))) {
    return *last_;
  }
  const ChildKeyView key{.name = test.name,
                         .kind = keep_.by_kind ? kind_order(test.operations, test.review) : 0};
  auto found = children_.lower_bound(key);
  if (found == children_.end() || ChildOrder()(key, found->first)) {
    found =
        children_.emplace_hint(found, ChildKey{.name = std::string(test.name), .kind = key.kind},
                               ChildProgress{.operations = test.operations, .review = test.review});
    found->second.name = found->first.name;
  }
  last_ = &found->second;
  return *last_;
}

namespace {

// The starting time packed in order; the lowest key when it is unknown.
TestKey key_of(const text::CivilTime& start) {
  if (!start.known()) return TestKey{};
  return {.year = start.year,
          .time_of_year =
              ((((start.month * 32u + start.day) * 32u + start.hour) * 64u + start.minute) * 64u) +
              start.second};
}

// A number that orders kinds as their signs sort in a dictionary, a review
// right after the normal tests of its operations: the places of the
// operations in canonical order, each plus one, as the digits of a number
// of base 5 of four digits, the missing ones 0, then one binary digit for a
// review. So "+" (1000) sorts before "+-" (1200), "+- review", "+-x" (1230)
// and "-" (2000).
int kind_order(records::Operations operations, bool review) {
  int order = 0;
  for (int index = 0; index < records::kOperationKinds; ++index) {
    const int digit = index < operations.count() ? static_cast<int>(operations.at(index)) + 1 : 0;
    order = order * 5 + digit;
  }
  return order * 2 + (review ? 1 : 0);
}

// Places `test` among the latest `tests`, at most `limit` of them in key
// order, after every test of the same or an earlier key. When they are
// `limit` already the earliest test makes room, or `test` is not kept when
// it is earlier than all of them. The storage grows as tests come, never
// past `limit`. Nothing is kept when `limit` is 0.
template <typename Test>
void place(const Test& test, std::size_t limit, std::vector<Test>* tests) {
  if (limit == 0) return;
  const auto later =
      std::upper_bound(tests->begin(), tests->end(), test.key,
                       [](const TestKey& key, const Test& kept) { return key < kept.key; });
  if (tests->size() == limit) {
    if (later == tests->begin()) return;
    std::move(tests->begin() + 1, later, tests->begin());
    *(later - 1) = test;
    return;
  }
  const std::ptrdiff_t at = later - tests->begin();
  if (tests->size() == tests->capacity()) {
    tests->reserve(std::min(limit, std::max<std::size_t>(1, 2 * tests->size())));
  }
  tests->insert(tests->begin() + at, test);
}

}  // namespace

}  // namespace progress
