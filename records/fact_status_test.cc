/*
 * Checks the fact rules against hand-built tries. tries_of feeds attempts to FactTries::add with
 * rising places, so they arrive in time order. The status cases check the three-try window and the
 * fluency limit. The FactTries cases feed places out of order and check which tries are kept, in
 * what order, and the counts and median. The last test builds facts with known keys and checks the
 * full and the truncated most-missed order.
 */
#include "records/fact_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace records {
namespace {

// One try: right or not, in milliseconds.
struct Attempt {
  // By default an attempt is right in 1000 ms, well within the default fluency time of 3000 ms.
  bool right = true;
  std::uint32_t milliseconds = 1000;
};

FactTries tries_of(std::initializer_list<Attempt> attempts) {
  FactTries tries;
  std::int64_t place = 0;
  for (const Attempt& attempt : attempts) {
    // Places start at 1 and rise by one, so every try lands after those already kept.
    tries.add(Try{.place = ++place, .milliseconds = attempt.milliseconds, .right = attempt.right});
  }
  return tries;
}

struct StatusCase {
  const char* what;
  std::initializer_list<Attempt> attempts;
  FactStatus status;
};

TEST(FactStatusTest, FollowsTheLastThreeTries) {
  const StatusCase cases[] = {
      {.what = "2 of 3 right at exactly 3000 ms",
       .attempts = {{.right = false}, {.milliseconds = 3000}, {.milliseconds = 3000}},
       .status = FactStatus::fluent},
      {.what = "one of two right at 3001 ms",
       .attempts = {{.milliseconds = 3000}, {.milliseconds = 3001}, {.right = false}},
       .status = FactStatus::learning},
      {.what = "1 of 3 right",
       .attempts = {{.right = false}, {.right = false}, {}},
       .status = FactStatus::learning},
      {.what = "none of 3 right",
       .attempts = {{}, {}, {.right = false}, {.right = false}, {.right = false}},
       .status = FactStatus::missed},
      {.what = "older right tries fall out",
       .attempts = {{}, {}, {}, {.right = false}, {.right = false}, {}},
       .status = FactStatus::learning},
      {.what = "one quick right try alone", .attempts = {{}}, .status = FactStatus::learning},
      {.what = "two quick right tries", .attempts = {{}, {}}, .status = FactStatus::fluent},
      {.what = "one wrong try", .attempts = {{.right = false}}, .status = FactStatus::missed},
      {.what = "no try", .attempts = {}, .status = FactStatus::missed},
  };
  for (const StatusCase& c : cases) {
    // The attempt lists are copied into FactTries by value, so each case starts from an empty
    // record.
    EXPECT_EQ(fact_status(tries_of(c.attempts), kDefaultFluentMilliseconds), c.status) << c.what;
  }
  // The fluency time is a parameter: 3001 ms is within 4 seconds.
  EXPECT_EQ(fact_status(tries_of({{.milliseconds = 3001}, {.milliseconds = 3001}}), 4000),
            FactStatus::fluent);
}

TEST(FactTriesTest, KeepsTheLatestTriesByPlaceWhateverTheOrderRead) {
  FactTries tries;
  // Traced: 5, 1 and 9 keep 1, 5, 9; 3 drops 1 to give 3, 5, 9; 7 gives 5, 7, 9; 2 is earlier than
  // every kept try, so it is counted but dropped.
  for (const std::int64_t place : {5, 1, 9, 3, 7, 2}) {
    tries.add(Try{.place = place,
                  .milliseconds = static_cast<std::uint32_t>(place * 100),
                  .right = place % 2 == 1});
  }
  ASSERT_EQ(tries.kept, 3);
  EXPECT_EQ(tries.last[0].place, 5);
  EXPECT_EQ(tries.last[1].place, 7);
  EXPECT_EQ(tries.last[2].place, 9);
  EXPECT_EQ(tries.tries, 6u);
  // The odd places 5, 1, 9, 3 and 7 are right, so only place 2 is wrong.
  EXPECT_EQ(tries.right, 5u);
  EXPECT_EQ(tries.wrong(), 1u);
  // The kept times are 500, 700 and 900 ms, and their median is 700.
  EXPECT_EQ(tries.median_milliseconds(), 700);
}

// Tries mostly come in time order, once three are kept; tries of one place
// keep the order read, wherever they land.
TEST(FactTriesTest, KeepsTheLatestThreeInTimeOrderAndTiesAsRead) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> places;  // each try's milliseconds is its index
    std::vector<std::uint32_t> kept;   // the milliseconds of the tries kept
  };
  // For "a tie with the earliest kept", the second place 2 lands after the first place 2 but
  // before place 3, which gives the order 1, 3, 2.
  const Case cases[] = {
      {.what = "in order", .places = {1, 2, 3, 4, 5}, .kept = {2, 3, 4}},
      {.what = "ties after three", .places = {1, 2, 3, 3, 3}, .kept = {2, 3, 4}},
      {.what = "a tie with the earliest kept", .places = {1, 2, 3, 2}, .kept = {1, 3, 2}},
      {.what = "earlier than all kept", .places = {4, 5, 6, 1}, .kept = {0, 1, 2}},
      {.what = "between the kept, then in order", .places = {4, 6, 8, 5, 9}, .kept = {1, 2, 4}},
      {.what = "between the kept", .places = {4, 6, 8, 7}, .kept = {1, 3, 2}},
  };
  for (const Case& c : cases) {
    FactTries tries;
    for (std::size_t index = 0; index < c.places.size(); ++index) {
      tries.add(Try{.place = c.places[index],
                    .milliseconds = static_cast<std::uint32_t>(index),
                    .right = true});
    }
    std::vector<std::uint32_t> kept;
    for (int at = 0; at < tries.kept; ++at) kept.push_back(tries.last[at].milliseconds);
    EXPECT_EQ(kept, c.kept) << c.what;
    // Dropped tries still count, as in "earlier than all kept", which keeps three tries but counts
    // four.
    EXPECT_EQ(tries.tries, c.places.size()) << c.what;
  }
}

TEST(FactTriesTest, MedianOfTwoIsTheirMean) {
  // An even number of kept times averages the middle two: (1000 + 2500) / 2 = 1750.
  EXPECT_EQ(tries_of({{.milliseconds = 1000}, {.milliseconds = 2500}}).median_milliseconds(), 1750);
  EXPECT_EQ(tries_of({{.milliseconds = 900}}).median_milliseconds(), 900);
}

TEST(MostMissedTest, OrdersByRecentRightThenWrongThenSlowestThenTheFact) {
  struct Fact {
    FactKey key;
    FactTries tries;
  };
  const auto fact = [](std::int64_t first, std::initializer_list<Attempt> attempts) {
    return Fact{.key = {.operation = Operation::multiplication, .first = first, .second = 1},
                .tries = tries_of(attempts)};
  };
  // With a first number of 6, the fact is fluent and is never listed. Fact 1 has two right
  // answers, but both at 5000 ms, which is over the fluency time, so it is only learning. Fact 3's
  // first wrong try falls out of its window, but it still counts towards its three wrong answers.
  const Fact facts[] = {
      fact(6, {{}, {}, {}}),  // fluent: never listed
      fact(1, {{.right = false}, {.milliseconds = 5000}, {.milliseconds = 5000}}),  // 2 right, slow
      fact(2, {{.right = false}, {.right = false}, {}}),                    // 1 right, 2 wrong
      fact(3, {{.right = false}, {.right = false}, {.right = false}, {}}),  // 1 right, 3 wrong
      fact(7, {{.right = false, .milliseconds = 2000}}),                    // 0 right, quick
      fact(4, {{.right = false, .milliseconds = 9000}}),                    // 0 right, slow
      fact(5, {{.right = false, .milliseconds = 2000}}),                    // as 7, but before it
  };
  // Each call builds the refs afresh, because order_most_missed reorders them in place. Resizing
  // to the returned count drops the fluent and unsorted ones.
  const auto order = [&facts](std::size_t count) {
    std::vector<FactRef> refs;
    for (const Fact& f : facts) refs.push_back({.key = &f.key, .tries = &f.tries});
    refs.resize(order_most_missed(refs, count, kDefaultFluentMilliseconds));
    std::vector<std::int64_t> firsts;
    for (const FactRef& ref : refs) firsts.push_back(ref.key->first);
    return firsts;
  };
  // Facts 7, 4 and 5 have 0 recent right and 1 wrong; 4 is slowest, and 5 and 7 tie on 2000 ms, so
  // the key puts 5 first. Fact 3, with 3 wrong, comes before 2, which has 2 wrong; fact 1, with 2
  // recent right, comes last.
  EXPECT_EQ(order(10), (std::vector<std::int64_t>{4, 5, 7, 3, 2, 1}));
  EXPECT_EQ(order(2), (std::vector<std::int64_t>{4, 5}));
  // A count of zero sorts nothing and returns 0, so no fact is listed.
  EXPECT_EQ(order(0), (std::vector<std::int64_t>{}));
}

}  // namespace
}  // namespace records
