#include "progress/fact_outputs.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "console/language.h"
#include "progress/column_layout.h"
#include "progress/csv_rows.h"
#include "progress/fact_grid.h"
#include "progress/output_text.h"
#include "records/operations.h"
#include "text/placeholders.h"
#include "text/safe_text.h"

namespace progress {

namespace {

constexpr std::size_t kTableMissed = 3;
constexpr std::size_t kListMissed = 10;

constexpr std::size_t kTableColumns = 8;
using FactsLayout = ColumnLayout<kTableColumns>;
using console::translate_in_context;

FactsLayout::Row table_header();

void append_grid(const OperationFacts& facts, const FactStyle& style, std::string* out);
void append_legend(const StatusCounts& counts, std::string* out);
void append_missed_list(const OperationFacts& facts, std::uint32_t fluent_milliseconds,
                        std::string* out);

}  // namespace

void append_facts_table(const FactBook& book, const FactStyle& style, std::string* out) {
  FactsLayout layout({Align::left, Align::left, Align::right, Align::right, Align::right,
                      Align::right, Align::right, Align::left});
  std::vector<FactsLayout::Row> rows = {table_header()};
  for (const auto& [name, child] : book.children()) {
    const OrderedFacts ordered(child);
    for (int kind = 0; kind < records::kOperationKinds; ++kind) {
      const auto operation = static_cast<records::Operation>(kind);
      const OperationFacts facts = ordered.of(operation);
      if (facts.facts.empty()) continue;
      const StatusCounts counts = count_statuses(facts, style.fluent_milliseconds);
      std::string missed;
      for (const records::FactRef& fact :
           most_missed(facts, kTableMissed, style.fluent_milliseconds)) {
        if (!missed.empty()) missed.append(", ");
        missed.append(fact_text(*fact.key));
      }
      rows.push_back({text::terminal_text(name), operation_name(operation),
                      integer_text(static_cast<std::int64_t>(facts.facts.size())),
                      integer_text(counts.by_status[0]), integer_text(counts.by_status[1]),
                      integer_text(counts.by_status[2]), integer_text(counts.never), missed});
    }
  }
  for (const FactsLayout::Row& row : rows) layout.measure(row);
  for (const FactsLayout::Row& row : rows) layout.write(row, out);
}

void append_facts_csv(const FactBook& book, std::uint32_t fluent_milliseconds, std::string* out) {
  out->append("name,operation,first,second,tries,right,median_seconds,status\r\n");
  for (const auto& [name, child] : book.children()) {
    const OrderedFacts ordered(child);
    for (const FactEntry* fact : ordered.all()) {
      const auto& [key, tries] = *fact;
      append_csv_name(name, out);
      out->push_back(',');
      out->append(records::name(key.operation));
      for (const std::int64_t number :
           {key.first, key.second, std::int64_t{tries.tries}, std::int64_t{tries.right}}) {
        out->push_back(',');
        append_integer(number, out);
      }
      out->push_back(',');
      out->append(tenths_of_seconds(tries.median_milliseconds()));
      out->push_back(',');
      out->append(cell_look(&tries, fluent_milliseconds).word);
      out->append("\r\n");
    }
  }
}

void append_fact_grids(std::string_view name, const ChildFacts& child, const FactStyle& style,
                       std::string* out) {
  const OrderedFacts ordered(child);
  for (int kind = 0; kind < records::kOperationKinds; ++kind) {
    const auto operation = static_cast<records::Operation>(kind);
    const OperationFacts facts = ordered.of(operation);
    if (facts.facts.empty()) continue;
    if (!out->empty()) out->push_back('\n');
    out->append(
        // TRANSLATORS: the heading of a child's grid of facts (--facts --child):
        // {1} is the child's name, {2} the operation, such as "Ann:
        // multiplication".
        text::filled(translate_in_context("heading of a grid", "{1}: {2}"),
                     {std::string_view(text::terminal_text(name)), operation_name(operation)}));
    out->append("\n\n");
    append_grid(facts, style, out);
    append_legend(count_statuses(facts, style.fluent_milliseconds), out);
    append_missed_list(facts, style.fluent_milliseconds, out);
  }
}

std::string fact_text(const records::FactKey& fact) {
  return integer_text(fact.first) + " " + records::sign(fact.operation) + " " +
         integer_text(fact.second);
}

std::vector<records::FactRef> most_missed(const OperationFacts& facts, std::size_t count,
                                          std::uint32_t fluent_milliseconds) {
  std::vector<records::FactRef> missed;
  for (const FactEntry* fact : facts.facts) {
    missed.push_back({.key = &fact->first, .tries = &fact->second});
  }
  missed.resize(records::order_most_missed(missed, count, fluent_milliseconds));
  return missed;
}

std::string tenths_of_seconds(double milliseconds) {
  const auto tenths = static_cast<std::int64_t>((milliseconds + 50) / 100);
  return integer_text(tenths / 10) + "." + integer_text(tenths % 10);
}

namespace {

// The titles of the --facts table's columns, in the person's language.
FactsLayout::Row table_header() {
  // TRANSLATORS: the titles of the columns of the table of facts
  // (--facts). Keep them short. Asked, Fluent, Learning, Missed and Never
  // count facts: asked at all, in each state, and never asked.
  return {translate_in_context("column title", "Name"),
          // TRANSLATORS: a column title, short: the operation of the facts (addition, ...).
          translate_in_context("column title", "Operation"),
          // TRANSLATORS: a column title, short: how many facts were asked.
          translate_in_context("column title", "Asked"),
          // TRANSLATORS: a column title, short: how many facts are fluent (right and fast).
          translate_in_context("column title", "Fluent"),
          // TRANSLATORS: a column title, short: how many facts are being learned.
          translate_in_context("column title", "Learning"),
          // TRANSLATORS: a column title, short: how many facts are mostly answered wrong.
          translate_in_context("column title", "Missed"),
          // TRANSLATORS: a column title, short: how many facts of the grid were never asked.
          translate_in_context("column title", "Never"),
          // TRANSLATORS: a column title, short: the facts most often missed.
          translate_in_context("column title", "Most missed")};
}

void append_grid(const OperationFacts& facts, const FactStyle& style, std::string* out) {
  const GridBounds bounds = grid_bounds(facts.drawn);
  if (bounds.empty()) return;
  const std::int64_t low = bounds.low;
  const std::int64_t top = bounds.top;
  const std::vector<const FactEntry*> cells = grid_facts(facts);
  // Each column is one symbol wide: its number's tens digit stands on a
  // first header line (when the grid passes 9), its units digit under it.
  const std::size_t label = integer_text(top).size();
  for (const bool tens : {true, false}) {
    if (tens && top < 10) continue;
    out->append(label, ' ');
    for (std::int64_t column = low; column <= top; ++column) {
      out->push_back(' ');
      out->push_back(tens ? (column < 10 ? ' ' : static_cast<char>('0' + column / 10))
                          : static_cast<char>('0' + column % 10));
    }
    const std::size_t last = out->find_last_not_of(' ');
    out->resize(last + 1);
    out->push_back('\n');
  }
  std::size_t cell = 0;
  for (std::int64_t row = low; row <= top; ++row) {
    const std::string number = integer_text(row);
    out->append(label - number.size(), ' ');
    out->append(number);
    for (std::int64_t column = low; column <= top; ++column) {
      const FactEntry* fact = cells[cell++];
      const CellLook& look =
          cell_look(fact == nullptr ? nullptr : &fact->second, style.fluent_milliseconds);
      out->push_back(' ');
      const bool coloured = style.colour && !look.terminal_colour.empty();
      if (coloured) out->append(look.terminal_colour);
      out->push_back(look.symbol);
      if (coloured) out->append(kTerminalColourEnd);
    }
    out->push_back('\n');
  }
}

// "# fluent 1  + learning 1  x missed 2  . never asked 13".
void append_legend(const StatusCounts& counts, std::string* out) {
  for (int look = 0; look < static_cast<int>(kCellLooks.size()); ++look) {
    if (look > 0) out->append("  ");
    out->push_back(kCellLooks[look].symbol);
    out->push_back(' ');
    out->append(text::filled(console::translate(kCellLooks[look].legend),
                             {look == kNeverAsked ? counts.never : counts.by_status[look]}));
  }
  out->push_back('\n');
}

void append_missed_list(const OperationFacts& facts, std::uint32_t fluent_milliseconds,
                        std::string* out) {
  const std::vector<records::FactRef> missed = most_missed(facts, kListMissed, fluent_milliseconds);
  if (missed.empty()) return;
  ColumnLayout<4> layout({Align::left, Align::right, Align::right, Align::right});
  // The titles of the columns of a child's most-missed facts.
  std::vector<ColumnLayout<4>::Row> rows = {
      {// TRANSLATORS: a column title, short: the facts most often missed.
       translate_in_context("column title", "Most missed"),
       // TRANSLATORS: a column title, short: how many times a fact was asked.
       translate_in_context("column title", "Tries"),
       // TRANSLATORS: a column title, short: how many answers were right.
       translate_in_context("column title", "Right"),
       // TRANSLATORS: a column title, short: the median seconds of the answers.
       translate_in_context("column title", "Median s")}};
  for (const records::FactRef& fact : missed) {
    rows.push_back({fact_text(*fact.key), integer_text(fact.tries->tries),
                    integer_text(fact.tries->right),
                    tenths_of_seconds(fact.tries->median_milliseconds())});
  }
  out->push_back('\n');
  for (const auto& row : rows) layout.measure(row);
  for (const auto& row : rows) layout.write(row, out);
}

}  // namespace

}  // namespace progress
