// How well a child knows a fact, from the child's answers in answers.csv:
// the status rule and the most-missed order. mathdrill-progress's facts
// use them, and they sit with the formats so that the drill can choose the
// facts a child should practise by the same rule. Pure functions over small
// values: nothing here allocates or uses std::string.
//
// A fact is an operation and the two numbers the prompt shows ("7 x 8",
// "15 - 7"); its tries are its answers in time order. Its status comes from
// its last kRecentTries tries:
//   fluent:   at least kFluentRightOfRecent of them right within the
//             fluency time;
//   learning: at least 1 right, but not fluent;
//   missed:   none right.
// So a fact tried once is never fluent from one quick right answer alone,
// and one right answer among its last three keeps it learning.
#ifndef RECORDS_FACT_STATUS_H_
#define RECORDS_FACT_STATUS_H_

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>

#include "records/format.h"
#include "records/operations.h"

namespace records {

// The tries a fact's status is read from, and how many of them must be
// right within the fluency time for it to be fluent.
inline constexpr int kRecentTries = 3;
inline constexpr int kFluentRightOfRecent = 2;
// The fluency time unless the user names another.
inline constexpr std::uint32_t kDefaultFluentMilliseconds = 3000;

enum class FactStatus : std::uint8_t { fluent, learning, missed };
inline constexpr int kFactStatuses = 3;

// A fact: its operation and the two numbers its prompt shows.
struct FactKey {
  Operation operation = Operation::addition;
  std::int64_t first = 0;
  std::int64_t second = 0;
  friend auto operator<=>(const FactKey&, const FactKey&) = default;
};

// One answer to a fact.
struct Try {
  std::int64_t place = 0;  // try_place(): larger is later
  std::uint32_t milliseconds = 0;
  bool right = false;
};

// Where a try stands in time: its test's start (answers.csv's start as a
// key, larger when later), then its problem in the test.
constexpr std::int64_t try_place(std::int64_t started_key, std::int32_t problem) {
  static_assert(kProblemCount < 32);
  return started_key * 32 + problem;
}

// What is kept of a fact's tries: the last kRecentTries, right or not and
// how long they took, with the counts of all tries and right ones, so that
// what is kept does not grow with the answers.
struct FactTries {
  std::array<Try, kRecentTries> last{};  // the latest tries, earliest first
  std::uint8_t kept = 0;                 // how many of `last` hold a try
  std::uint32_t tries = 0;               // all tries
  std::uint32_t right = 0;               // all right ones

  // Counts one more try and keeps it among the last ones by its place,
  // wherever it comes in the order read: answers of several files merged
  // by time may come earlier than those kept. Tries of one place keep the
  // order read.
  void add(const Try& next);
  std::uint32_t wrong() const { return tries - right; }
  // How many of the last tries were right.
  int recent_right() const;
  // The median milliseconds of the last tries: the mean of two when two
  // are kept. 0 when none is.
  double median_milliseconds() const;
};

// The status of a fact with these tries, a right answer within
// `fluent_milliseconds` counting towards fluent. A fact with no try is
// missed.
FactStatus fact_status(const FactTries& tries, std::uint32_t fluent_milliseconds);

// A fact with its tries, as a map from facts to their tries holds them.
struct FactRef {
  const FactKey* key = nullptr;
  const FactTries* tries = nullptr;
};

// The most-missed order: fewest right among the last tries first, then
// most wrong answers in all, then the slowest median, then by the fact.
bool missed_before(const FactRef& a, const FactRef& b);

// Moves the facts of `facts` that are not fluent to its front, the first
// `count` of them (or as many as there are) in the most-missed order.
// Returns how many are ordered so.
std::size_t order_most_missed(std::span<FactRef> facts, std::size_t count,
                              std::uint32_t fluent_milliseconds);

}  // namespace records

#endif  // RECORDS_FACT_STATUS_H_
