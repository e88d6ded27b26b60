/*
 * Maps an operation's facts onto a square grid and gives each cell its look. grid_place turns a
 * fact into a row and column, and grid_bounds clips the drawn range at kGridLargest. grid_facts
 * and count_statuses both filter facts with the same GridBounds::holds test, so the cells drawn
 * and the facts counted inside the grid agree.
 */
#include "progress/fact_grid.h"

#include <algorithm>

namespace progress {

GridPlace grid_place(const records::FactKey& fact) {
  switch (fact.operation) {
    case records::Operation::subtraction:
      // The row is the answer: 13 - 5 goes to row 8, column 5.
      return {.row = fact.first - fact.second, .column = fact.second};
    case records::Operation::division:
      // Integer division truncates, so 7 / 2 goes to row 3. A divisor of 0 gives row -1, which no
      // grid with low 0 or more holds.
      return {.row = fact.second == 0 ? -1 : fact.first / fact.second, .column = fact.second};
    case records::Operation::addition:
    case records::Operation::multiplication:
      break;
  }
  return {.row = fact.first, .column = fact.second};
}

GridBounds grid_bounds(const DrawnNumbers& drawn) {
  // With low 1 and limit 30, top is 20 and side() is 20. A limit below low leaves the bounds
  // empty.
  return {.low = drawn.low, .top = std::min<std::int64_t>(drawn.limit, kGridLargest)};
}

std::vector<const FactEntry*> grid_facts(const OperationFacts& facts) {
  const GridBounds bounds = grid_bounds(facts.drawn);
  const auto side = static_cast<std::size_t>(bounds.side());
  // The cells are row-major and null where nothing was asked. A side of 0 gives an empty vector.
  std::vector<const FactEntry*> cells(side * side, nullptr);
  for (const FactEntry* fact : facts.facts) {
    const GridPlace place = grid_place(fact->first);
    if (!bounds.holds(place)) continue;
    // With low 1 and side 3, a place at row 3, column 2 lands at (3-1)*3 + (2-1) = 7.
    cells[static_cast<std::size_t>(place.row - bounds.low) * side +
          static_cast<std::size_t>(place.column - bounds.low)] = fact;
  }
  return cells;
}

StatusCounts count_statuses(const OperationFacts& facts, std::uint32_t fluent_milliseconds) {
  const GridBounds bounds = grid_bounds(facts.drawn);
  StatusCounts counts;
  std::int64_t in_cells = 0;
  for (const FactEntry* fact : facts.facts) {
    const auto& [key, tries] = *fact;
    ++counts.by_status[static_cast<int>(records::fact_status(tries, fluent_milliseconds))];
    if (bounds.holds(grid_place(key))) ++in_cells;
  }
  // Facts outside the grid count in by_status but are not subtracted here: side 3 with 2 facts
  // inside gives 9 - 2 = 7.
  counts.never = bounds.side() * bounds.side() - in_cells;
  return counts;
}

const CellLook& cell_look(const records::FactTries* tries, std::uint32_t fluent_milliseconds) {
  // Null selects kNeverAsked, the entry after the statuses.
  if (tries == nullptr) return kCellLooks[kNeverAsked];
  return kCellLooks[static_cast<int>(records::fact_status(*tries, fluent_milliseconds))];
}

}  // namespace progress
