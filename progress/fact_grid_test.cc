/*
 * Checks the grid's geometry and contents: where grid_place puts each operation's facts, how
 * grid_bounds clips and empties, and that grid_facts, cell_look and count_statuses agree on one
 * small division grid. The last test builds a child's facts directly, orders them with
 * OrderedFacts, and reads each cell's symbol and the status counts.
 */
#include "progress/fact_grid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace progress {
namespace {

using records::Operation;

struct PlaceCase {
  records::FactKey fact;
  GridPlace place;
};

// The row is the first number, or for '-' and '/' the right answer; the
// column the second number.
TEST(FactGridTest, PlacesAFactInTheRowOfItsFirstNumberOrItsAnswer) {
  // Subtraction and division rows are answers (13 - 5 gives 8, 40 / 5 gives 8), and a zero divisor
  // gives row -1.
  const PlaceCase cases[] = {
      {.fact = {.operation = Operation::addition, .first = 3, .second = 4},
       .place = {.row = 3, .column = 4}},
      {.fact = {.operation = Operation::subtraction, .first = 13, .second = 5},
       .place = {.row = 8, .column = 5}},
      {.fact = {.operation = Operation::multiplication, .first = 7, .second = 8},
       .place = {.row = 7, .column = 8}},
      {.fact = {.operation = Operation::division, .first = 40, .second = 5},
       .place = {.row = 8, .column = 5}},
      {.fact = {.operation = Operation::division, .first = 4, .second = 0},
       .place = {.row = -1, .column = 0}},
  };
  for (const PlaceCase& c : cases) {
    const GridPlace place = grid_place(c.fact);
    // The streamed numbers name the failing case.
    EXPECT_EQ(place.row, c.place.row) << c.fact.first << " " << c.fact.second;
    EXPECT_EQ(place.column, c.place.column) << c.fact.first << " " << c.fact.second;
  }
}

TEST(FactGridTest, BoundsRunFromLowToTheLimitButNeverPastTwenty) {
  // A low of 0 and a limit of 3 cover 0 through 3, four rows.
  EXPECT_EQ(grid_bounds({.low = 0, .limit = 3}).side(), 4);
  EXPECT_EQ(grid_bounds({.low = 1, .limit = 30}).top, kGridLargest);
  // Clipped at 20 with low 1, the side is 20, not 21.
  EXPECT_EQ(grid_bounds({.low = 1, .limit = 30}).side(), kGridLargest);
  // A limit below low yields no grid and a side of 0.
  EXPECT_TRUE(grid_bounds({.low = 1, .limit = 0}).empty());
  EXPECT_EQ(grid_bounds({.low = 1, .limit = 0}).side(), 0);
}

// A child's facts of division to 3: those in the grid in their cells, and
// counted by status; one past the grid counted but never drawn.
TEST(FactGridTest, CellsHoldTheirFactsAndTheRestAreNeverAsked) {
  ChildFacts child;
  // Division is drawn from 1 to 3, so the grid is 3 by 3.
  child.drawn[static_cast<int>(Operation::division)] = {.low = 1, .limit = 3};
  // Each try gets its own place i and the same correctness and time.
  const auto tries_of = [](bool right, std::uint32_t milliseconds, int count) {
    records::FactTries tries;
    for (int i = 0; i < count; ++i) {
      tries.add({.place = i, .milliseconds = milliseconds, .right = right});
    }
    return tries;
  };
  // 6 / 2 is row 3, column 2: cell (3-1)*3 + (2-1) = 7.
  child.facts[{.operation = Operation::division, .first = 6, .second = 2}] =
      tries_of(true, 1000, 2);  // fluent, row 3
  // 1 / 1 is row 1, column 1: cell 0.
  child.facts[{.operation = Operation::division, .first = 1, .second = 1}] =
      tries_of(false, 1000, 1);  // missed, row 1
  // 40 / 5 is row 8, past top 3, so it is counted but never drawn.
  child.facts[{.operation = Operation::division, .first = 40, .second = 5}] =
      tries_of(true, 9000, 1);  // learning, beyond the grid
  // This fact is absent from ordered.of(Operation::division).
  child.facts[{.operation = Operation::multiplication, .first = 2, .second = 2}] =
      tries_of(true, 1000, 1);  // another operation
  const OrderedFacts ordered(child);
  const std::vector<const FactEntry*> cells = grid_facts(ordered.of(Operation::division));
  // The grid has 3 * 3 cells.
  ASSERT_EQ(cells.size(), 9u);
  std::vector<char> symbols;
  for (const FactEntry* cell : cells) {
    symbols.push_back(
        cell_look(cell == nullptr ? nullptr : &cell->second, records::kDefaultFluentMilliseconds)
            .symbol);
  }
  // Only cells 0 and 7 hold facts; the rest show the never-asked symbol.
  EXPECT_EQ(symbols, (std::vector<char>{'x', '.', '.', '.', '.', '.', '.', '#', '.'}));
  const StatusCounts counts =
      count_statuses(ordered.of(Operation::division), records::kDefaultFluentMilliseconds);
  // The indices are fluent, learning and missed. The learning count comes only from 40 / 5, which
  // lies outside the grid.
  EXPECT_EQ(counts.by_status[0], 1);
  EXPECT_EQ(counts.by_status[1], 1);
  EXPECT_EQ(counts.by_status[2], 1);
  // 9 cells less the 2 facts inside the grid.
  EXPECT_EQ(counts.never, 7);
}

}  // namespace
}  // namespace progress
