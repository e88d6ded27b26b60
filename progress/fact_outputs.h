// The outputs of --facts, made from a FactBook:
//
// The table (--facts): one row per child and operation, children by name
// and operations in canonical order: the facts asked, how many are fluent,
// learning and missed, how many facts of the grid (below) were never asked,
// and the three most-missed facts as the prompt shows them ("7 x 8").
//
// The terminal outputs are in the person's language (console/language.h);
// the CSV never is, so that a program reads it the same in every language.
//
// The CSV (--facts --csv), by RFC 4180 with CR LF as --csv writes:
//   name,operation,first,second,tries,right,median_seconds,status
// one row per fact asked, by name, operation, first and second as numbers;
// median_seconds is the median of the last tries to one decimal ("2.1",
// "3.0"); the name is made safe as --csv makes it (append_csv_name).
//
// The grid (--facts --child NAME), for each operation the child practised,
// as fact_grid.h lays it out:
// - each cell is one ASCII character, its status's symbol, with one space
//   between cells, so the grid reads without colour; with colour, SGR
//   green, yellow and red go around the symbol (never around '.');
// - the column numbers above the grid, one character each: the tens digit
//   on a first line (only when the grid passes 9), the units digit under
//   it; row numbers right-aligned at the left; under the grid a legend
//   with the count of each state;
// - then the ten most-missed facts with their tries, right answers and
//   median seconds. Facts beyond the grid are in the counts and the list.
// Names reach the terminal only as terminal_text.
#ifndef PROGRESS_FACT_OUTPUTS_H_
#define PROGRESS_FACT_OUTPUTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/fact_book.h"
#include "records/fact_status.h"

namespace progress {

// How the terminal outputs are drawn.
struct FactStyle {
  std::uint32_t fluent_milliseconds = records::kDefaultFluentMilliseconds;
  bool colour = false;  // ANSI SGR colours around the grid's symbols
};

// Appends the --facts table to `out`. Nothing but the header when the book
// is empty.
void append_facts_table(const FactBook& book, const FactStyle& style, std::string* out);

// Appends the --facts --csv header and rows to `out`.
void append_facts_csv(const FactBook& book, std::uint32_t fluent_milliseconds, std::string* out);

// Appends the grids and lists of `child`, whose name is `name`, to `out`.
void append_fact_grids(std::string_view name, const ChildFacts& child, const FactStyle& style,
                       std::string* out);

// The fact as its prompt shows it: "7 x 8", "15 - 7".
std::string fact_text(const records::FactKey& fact);

// The facts of `facts` that are not fluent, at most `count` of them, in
// the most-missed order (records/fact_status.h).
std::vector<records::FactRef> most_missed(const OperationFacts& facts, std::size_t count,
                                          std::uint32_t fluent_milliseconds);

// Milliseconds as seconds to one decimal, halves up: 2150 -> "2.2", 3000 ->
// "3.0".
std::string tenths_of_seconds(double milliseconds);

}  // namespace progress

#endif  // PROGRESS_FACT_OUTPUTS_H_
