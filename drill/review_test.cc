/*
 * Checks the review code against the problem generator and the command line. could_draw() runs
 * over a table of facts, signs and limits, including numbers at the 32767 edge and INT64_MIN.
 * arrange_review() runs for every target count from 1 to kMostTargets, with no fillers, five, or
 * enough to fill every free place. The option parser and largest_drawn() are checked with fixed
 * inputs.
 */
#include "drill/review.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "drill/options.h"
#include "drill/problem.h"
#include "tests/support/review_history.h"

namespace drill {
namespace {

using testing_support::fact;

struct DrawCase {
  std::string signs;
  std::int32_t limit;
  records::FactKey fact;
  bool drawn;
};

// The generator's range: from 0, or 1 with division, to the limit; below
// -1 from 0 to -limit - 2; never beyond 32767 numbers from the low one.
TEST(Review, CouldDrawKeepsToTheGeneratorsRange) {
  // For example '-' 20, 10 is drawn because 20 - 10 = 10 lies in 0..10, while '/' 57, 8 is not,
  // because 57 leaves a remainder when divided by 8.
  const DrawCase cases[] = {
      {.signs = "+-", .limit = 10, .fact = fact('+', 10, 10), .drawn = true},
      {.signs = "+-", .limit = 10, .fact = fact('+', 11, 0), .drawn = false},
      {.signs = "+-", .limit = 10, .fact = fact('-', 20, 10), .drawn = true},
      {.signs = "+-", .limit = 10, .fact = fact('-', 21, 10), .drawn = false},
      {.signs = "+-", .limit = 10, .fact = fact('-', 5, 6), .drawn = false},
      {.signs = "+-", .limit = 10, .fact = fact('x', 2, 3), .drawn = false},
      {.signs = "x", .limit = 10, .fact = fact('x', 0, 3), .drawn = true},
      {.signs = "x/", .limit = 10, .fact = fact('x', 0, 3), .drawn = false},
      {.signs = "x/", .limit = 10, .fact = fact('/', 56, 8), .drawn = true},
      {.signs = "x/", .limit = 10, .fact = fact('/', 57, 8), .drawn = false},
      {.signs = "x/", .limit = 10, .fact = fact('/', 110, 10), .drawn = false},
      {.signs = "x/", .limit = 10, .fact = fact('/', 0, 0), .drawn = false},
      {.signs = "+", .limit = -5, .fact = fact('+', 3, 3), .drawn = true},
      {.signs = "+", .limit = -5, .fact = fact('+', 4, 0), .drawn = false},
      {.signs = "+", .limit = 100000, .fact = fact('+', 32767, 0), .drawn = true},
      {.signs = "+", .limit = 100000, .fact = fact('+', 32768, 0), .drawn = false},
      {.signs = "/", .limit = 100000, .fact = fact('/', 32768, 1), .drawn = true},
      {.signs = "-", .limit = 10, .fact = fact('-', INT64_MIN, 1), .drawn = false},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.signs + " limit " + std::to_string(c.limit));
    EXPECT_EQ(could_draw(c.fact, *records::read_signs(c.signs).operations, c.limit), c.drawn)
        << testing::PrintToString(c.fact);
  }
}

// Targets spread over the test, never side by side; the fillers fill the
// other places in their order, and the places left over are for new
// problems.
TEST(Review, ArrangeSpreadsTheTargets) {
  for (int targets = 1; targets <= kMostTargets; ++targets) {
    // The last count, 20 - targets, fills every place that no target holds.
    for (int fillers : {0, 5, records::kProblemCount - targets}) {
      ReviewChoice choice;
      for (int i = 0; i < targets; ++i) choice.targets.push_back(fact('+', 0, i));
      for (int i = 0; i < fillers; ++i) choice.fillers.push_back(fact('+', 1, i));
      const ReviewPlan plan = arrange_review(choice);
      int next_target = 0;
      int next_filler = 0;
      bool last_was_target = false;
      for (std::size_t place = 0; place < plan.size(); ++place) {
        // Targets have first number 0 and fillers have 1, which is how this walk tells them apart.
        const bool target = plan[place] && plan[place]->first == 0;
        if (target) {
          // With 3 targets they stand at places 0, 6 and 13: 0 * 20 / 3, 20 / 3 and 40 / 3, each
          // rounded down.
          EXPECT_EQ(place, static_cast<std::size_t>(next_target * 20 / targets));
          EXPECT_EQ(plan[place]->second, next_target++);
          EXPECT_FALSE(last_was_target) << targets << " targets side by side at " << place;
        } else if (plan[place]) {
          // Fillers must appear in their own order, each in the next place that no target holds.
          EXPECT_EQ(plan[place]->second, next_filler++);
        }
        last_was_target = target;
      }
      // Every target and every filler was placed, so none was dropped.
      EXPECT_EQ(next_target, targets);
      EXPECT_EQ(next_filler, fillers);
    }
  }
}

TEST(Review, OptionAndHelp) {
  const char* review[] = {"mathdrill", "-o", "x/", "--review"};
  const Command command = read_command_line(4, review);
  // --review after -o still gives a run, with both options kept.
  EXPECT_EQ(command.action, Command::Action::run);
  EXPECT_TRUE(command.review);
  EXPECT_EQ(command.operations, *records::read_signs("x/").operations);
  // -r is the short form of --review.
  const char* short_form[] = {"mathdrill", "-r"};
  EXPECT_TRUE(read_command_line(2, short_form).review);
  const char* plain[] = {"mathdrill", "-o", "+"};
  EXPECT_FALSE(read_command_line(3, plain).review);
  EXPECT_NE(help_text().find("-r, --review"), std::string_view::npos);
}

// The largest number drawn in low..high by the remainder rule.
TEST(Review, LargestDrawn) {
  EXPECT_EQ(largest_drawn(0, 10), 10);
  EXPECT_EQ(largest_drawn(1, 10), 10);
  // A limit of -5 gives the range 0..3, by the -limit - 2 rule.
  EXPECT_EQ(largest_drawn(0, -5), 3);
  // However large the limit, the range ends at most 32767 above the low number.
  EXPECT_EQ(largest_drawn(0, 2147483647), 32767);
  EXPECT_EQ(largest_drawn(1, 0), 32768);
  EXPECT_EQ(largest_drawn(0, 0), 0);
}

}  // namespace
}  // namespace drill
