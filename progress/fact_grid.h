// The grid of a child's facts of one operation, as the terminal
// (fact_outputs: --facts --child) and the page (fact_page) draw it, and the
// look of its cells, so that both draw one grid:
// - rows and columns run over the numbers the child's tests could draw for
//   the operation, from DrawnNumbers::low to its limit, and never past
//   kGridLargest (so at most 21 by 21 cells); an operation whose limit is
//   below low gets no grid;
// - the cell in row r, column c is the fact of r and c: "r + c", "r x c";
//   for '-' and '/' the row is the answer, so the cell is "(r + c) - c" and
//   "(r * c) / c", as the drill draws them. Facts with a number beyond the
//   grid (or below low) are counted, never drawn;
// - each cell shows its status's symbol, so the grid reads without colour:
//   '#' fluent, '+' learning, 'x' missed, '.' never asked, each with its
//   word (in the person's language in a legend, in English in the CSV) and
//   its colours on the terminal and on the page.
#ifndef PROGRESS_FACT_GRID_H_
#define PROGRESS_FACT_GRID_H_

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/language.h"
#include "progress/fact_book.h"
#include "records/fact_status.h"

namespace progress {

// The largest number a grid shows.
inline constexpr std::int64_t kGridLargest = 20;

// A fact's cell: its row, the first number or for '-' and '/' the right
// answer (-1 for a divisor of 0, which no sound answer has), and its
// column, the second number.
struct GridPlace {
  std::int64_t row = 0;
  std::int64_t column = 0;
};
GridPlace grid_place(const records::FactKey& fact);

// The rows and columns of a grid, each from `low` to `top`.
struct GridBounds {
  std::int64_t low = 0;
  std::int64_t top = -1;

  bool empty() const { return top < low; }
  // The rows (and columns) of the grid: 0 when it has none.
  std::int64_t side() const { return empty() ? 0 : top - low + 1; }
  bool holds(const GridPlace& place) const {
    return place.row >= low && place.row <= top && place.column >= low && place.column <= top;
  }
};
// From drawn.low to drawn.limit, but never past kGridLargest.
GridBounds grid_bounds(const DrawnNumbers& drawn);

// The grid's cells of `facts`, row by row, each the fact asked there or
// null: side() * side() of them, none when there is no grid.
std::vector<const FactEntry*> grid_facts(const OperationFacts& facts);

// How many of `facts` have each status, and how many cells of their grid
// were never asked.
struct StatusCounts {
  std::array<std::int64_t, records::kFactStatuses> by_status{};  // fluent, learning, missed
  std::int64_t never = 0;
};
StatusCounts count_statuses(const OperationFacts& facts, std::uint32_t fluent_milliseconds);

// How a cell of each status looks, and one never asked.
struct CellLook {
  char symbol;
  std::string_view word;             // the status in the CSV, never translated
  const char* legend;                // the legends' entry, translated where shown
  std::string_view terminal_colour;  // ANSI SGR, or empty for none
  std::string_view page_class;       // the class of the page's cells
  std::string_view page_colour;      // their background
};
inline constexpr int kNeverAsked = records::kFactStatuses;
inline constexpr std::array<CellLook, records::kFactStatuses + 1> kCellLooks = {{
    // TRANSLATORS: the entries of the legend under a grid of facts, after
    // each state's symbol: "# fluent 1  + learning 1  x missed 2  . never
    // asked 13"; {1} is how many facts have the state. A fact is fluent when it
    // was mostly answered right and fast, learning when it was answered right
    // at times, missed otherwise.
    {'#', "fluent", console::to_translate("fluent {1}"), "\x1b[32m", "fluent", "#9be39b"},
    // TRANSLATORS: a legend's entry, as "fluent {1}" above.
    {'+', "learning", console::to_translate("learning {1}"), "\x1b[33m", "learning", "#f5e08a"},
    // TRANSLATORS: a legend's entry, as "fluent {1}" above.
    {'x', "missed", console::to_translate("missed {1}"), "\x1b[31m", "missed", "#f19a8e"},
    // TRANSLATORS: a legend's entry, as "fluent {1}" above.
    {'.', "never asked", console::to_translate("never asked {1}"), "", "never", "#f2f2f2"},
}};
// The SGR that ends a colour.
inline constexpr std::string_view kTerminalColourEnd = "\x1b[0m";

// The look of a fact with `tries`, or of a cell never asked when null.
const CellLook& cell_look(const records::FactTries* tries, std::uint32_t fluent_milliseconds);

}  // namespace progress

#endif  // PROGRESS_FACT_GRID_H_
