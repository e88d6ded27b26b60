// Every child's progress, gathered from the tests read: for each name (the
// same name in several files is the same child), and for the table and the
// page each kind of test apart (its operations: "+-", "x/", and whether it
// was a review of their facts, so that a review's score never counts
// among the normal tests'), the number of tests, the first test, the best percent, and the latest
// tests in order.
//
// The drill appends each test to its log when the test ends, so a file's
// own order is the order its tests were taken in, whatever their clocks
// say (an hour repeated when the clocks go back, a clock set back, a clock
// that could not be read). A child's tests of one file therefore keep the
// file's order, and the files are merged by starting time: each test's key
// is its starting time, raised to the key of the child's test before it in
// the same file when it is earlier (or unknown), so every file is a run in
// key order, and a test is placed after every test of the same or an
// earlier key read before it. run_progress calls start_file() before each
// file.
//
// Memory grows with the children and what is shown of each, allocated as
// tests come, never more than the book is asked to keep: run_progress fills
// one book for the table (of each child's latest 20 tests, only what the
// table prints) and the page (the latest 100 whole tests), and one for
// --child (every test of one child).
//
// The children are found by name in an ordered map, in the order the
// outputs list them: a log's names are whatever its writers typed, and a
// look-up in an ordered map takes a few comparisons whatever the names are,
// where a hash without a key can be flooded by names made to collide.
#ifndef PROGRESS_PROGRESS_BOOK_H_
#define PROGRESS_PROGRESS_BOOK_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/block_reader.h"
#include "records/operations.h"

namespace progress {

// Keeps every test of a child.
inline constexpr std::size_t kAllTests = std::numeric_limits<std::size_t>::max();

// A test's place among its child's tests: a larger one is later.
struct TestKey {
  std::int64_t year = std::numeric_limits<std::int64_t>::min();
  std::uint32_t time_of_year = 0;  // month, day and time packed in that order

  auto operator<=>(const TestKey&) const = default;
};

// What the table shows of one of a child's latest tests.
struct TrendTest {
  TestKey key = {};
  double seconds = 0;
  std::int32_t percent = 0;
};

// What the page and --child show of one test, without its name. The
// fields are laid out without gaps: --child keeps one for every test of the
// child, and a large log holds hundreds of thousands.
struct KeptTest {
  TestKey key = {};
  text::CivilTime start = {};
  double seconds = 0;
  std::int32_t rating = 0;
  std::int32_t addend_limit = 0;
  records::Operations operations = records::Operations::mixed_addition_subtraction();
  std::uint8_t right = 0;    // 0..kProblemCount, as the reader takes it
  std::uint8_t percent = 0;  // 0..100, as the reader takes it
  // The review mark shares the size's byte, which holds up to
  // kMaxElapsedLength, so that the fields stay without gaps.
  std::uint8_t elapsed_size : 7 = 0;
  std::uint8_t review : 1 = 0;  // 1 for a review of the operations' facts
  char elapsed_bytes[records::kMaxElapsedLength] = {};

  // The elapsed time as logged: "95", "1e+06".
  std::string_view elapsed() const { return {elapsed_bytes, elapsed_size}; }
};

struct ChildProgress {
  std::string_view name = {};  // the bytes as logged, held by the book
  // The kind of the child's tests, when the book keeps the kinds apart:
  // their operations, and whether they are reviews of their facts.
  records::Operations operations = records::Operations::mixed_addition_subtraction();
  bool review = false;
  std::uint64_t tests = 0;
  text::CivilTime first_start = {};  // of the earliest test
  text::CivilTime last_start = {};   // of the latest test
  int best_percent = 0;
  // The latest tests, earliest first: what the table shows of each, and
  // the whole tests.
  std::vector<TrendTest> trend = {};
  std::vector<KeptTest> latest = {};

  // The book's own: the keys of the earliest and the latest test and of the
  // test read last, and the file that test came from.
  TestKey first_key = {};
  TestKey last_key = {};
  TestKey file_key = {};
  std::uint64_t file = 0;
  bool latest_unordered = false;  // every test kept, and one came before an earlier one
};

// How many of each child's latest tests a book keeps: what the table shows
// of them, and the whole tests (kAllTests keeps every one); and whether a
// child's tests of each kind are kept apart, as a child of their own.
struct Keep {
  std::size_t trend = 0;
  std::size_t tests = 0;
  bool by_kind = false;
};

// The tests of `child` (a child of a book that keeps every test, the kinds
// together) of each kind, as a child of its own that keeps the latest
// `window` whole tests, in the order of ProgressBook::finish(): what the
// page charts of the one child of --child.
std::vector<ChildProgress> split_by_kind(const ChildProgress& child, std::size_t window);

class ProgressBook {
 public:
  explicit ProgressBook(Keep keep) : keep_(keep) {}

  // The tests added from now on come from the next file.
  void start_file() { ++file_; }

  void add(const records::LoggedTest& test);

  // Puts each child's tests in order when they were all kept, and returns
  // the children in the byte order of their names, each name's kinds in the
  // order of their operations (addition, subtraction, multiplication,
  // division: "+" before "+-" before "-" before "x"), the reviews of a set
  // of operations right after its normal tests ("+-", "+- review", "+-x").
  // Called once, after the last add().
  std::vector<const ChildProgress*> finish();

 private:
  // A child's place in the book: its name, then, when the book keeps kinds
  // apart, the order of its kind (kind_order() in progress_book.cc), else
  // 0. A test's child is looked up by a view of the test's name.
  struct ChildKey {
    std::string name;
    int kind = 0;
  };
  struct ChildKeyView {
    std::string_view name;
    int kind = 0;
  };
  // Orders children by name in byte order, then by kind: the order finish()
  // returns. Compares keys and views alike, so that a test's child is found
  // without a copy of its name.
  struct ChildOrder {
    using is_transparent = void;
    static ChildKeyView view(const ChildKey& key) { return {key.name, key.kind}; }
    static ChildKeyView view(const ChildKeyView& key) { return key; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      const ChildKeyView left = view(a);
      const ChildKeyView right = view(b);
      const int names = left.name.compare(right.name);
      return names != 0 ? names < 0 : left.kind < right.kind;
    }
  };

  ChildProgress& child_named(const records::LoggedTest& test);

  Keep keep_;
  std::uint64_t file_ = 0;
  ChildProgress* last_ = nullptr;  // the child of the test added last
  std::map<ChildKey, ChildProgress, ChildOrder> children_;
};

}  // namespace progress

#endif  // PROGRESS_PROGRESS_BOOK_H_
