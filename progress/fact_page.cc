/*
 * Gathers answers into a FactBook by child and turns them into HTML: a style sheet of cell colours
 * and, for each child and operation, a section with a square grid of facts and a legend of state
 * counts. PageFacts::add must see every answer before style() or sections() are called, since both
 * read the book it fills. When a child arrives past kPageGridChildren, the book is dropped for
 * good and sections() gives only a notice. Names, facts and translations all pass through
 * append_page_text, so they are escaped.
 */
#include "progress/fact_page.h"

#include <string_view>
#include <vector>

#include "console/language.h"
#include "progress/fact_grid.h"
#include "progress/fact_outputs.h"
#include "progress/html_page.h"
#include "progress/output_text.h"
#include "text/placeholders.h"

namespace progress {

namespace {

void append_section(std::string_view name, records::Operation operation,
                    const OperationFacts& facts, std::uint32_t fluent_milliseconds,
                    std::string* page);
const char* section_heading(records::Operation operation);
void append_cell(const FactEntry* fact, std::uint32_t fluent_milliseconds, std::string* page);

}  // namespace

// Once too_many_ is set, every later answer is ignored, so the book stays empty to the end.
void PageFacts::add(const records::Answer& answer) {
  if (too_many_) return;
  // A full book still takes answers of children it already holds; only the child that would be
  // number kPageGridChildren + 1 trips the limit.
  if (book_.children().size() == kPageGridChildren && book_.child(answer.name) == nullptr) {
    // Replacing the book frees the facts already gathered instead of merely stopping additions.
    book_ = FactBook();
    too_many_ = true;
    return;
  }
  book_.add(answer);
}

std::string PageFacts::style() const {
  // This is also empty after the limit was passed, since the book was reset; the notice paragraph
  // needs no rules.
  if (book_.children().empty()) return "";
  std::string style =
      "table.facts td { text-align: center; font-family: monospace; min-width: 1.4em;"
      " padding: 0.1em; }\n"
      ".key { font-family: monospace; padding: 0 0.3em; }\n";
  // Each cell look gets one rule named by its page_class, so the cells and the legend's key spans
  // share colours.
  for (const CellLook& look : kCellLooks) {
    style.append(".").append(look.page_class).append(" { background: ");
    style.append(look.page_colour).append("; }\n");
  }
  return style;
}

std::string PageFacts::sections(std::uint32_t fluent_milliseconds) const {
  if (too_many_) {
    std::string page = "<p>";
    append_page_text(console::translate(kGridsPerChild.data()), &page);
    return page + "</p>\n";
  }
  std::string page;
  for (const auto& [name, child] : book_.children()) {
    const OrderedFacts ordered(child);
    // Operations come in enum order, and an operation with no facts gets no section.
    for (int kind = 0; kind < records::kOperationKinds; ++kind) {
      const auto operation = static_cast<records::Operation>(kind);
      const OperationFacts facts = ordered.of(operation);
      if (!facts.facts.empty()) append_section(name, operation, facts, fluent_milliseconds, &page);
    }
  }
  return page;
}

namespace {

void append_section(std::string_view name, records::Operation operation,
                    const OperationFacts& facts, std::uint32_t fluent_milliseconds,
                    std::string* page) {
  page->append("<section>\n<h2>");
  append_page_text(text::filled(section_heading(operation), {name}), page);
  page->append("</h2>\n");
  // When the bounds are empty, no table is drawn, but the heading and the legend still follow.
  const GridBounds bounds = grid_bounds(facts.drawn);
  if (!bounds.empty()) {
    // cells holds the grid row by row, (top - low + 1) squared entries, with null for a fact never
    // asked; the nested loops below walk it in that order. For low 1 and top 3 that is nine cells,
    // and cells[4] is row 2, column 2.
    const std::vector<const FactEntry*> cells = grid_facts(facts);
    page->append("<table class=\"facts\">\n<tr><th></th>");
    for (std::int64_t column = bounds.low; column <= bounds.top; ++column) {
      page->append("<th>");
      append_integer(column, page);
      page->append("</th>");
    }
    page->append("</tr>\n");
    std::size_t cell = 0;
    for (std::int64_t row = bounds.low; row <= bounds.top; ++row) {
      page->append("<tr><th>");
      append_integer(row, page);
      page->append("</th>");
      for (std::int64_t column = bounds.low; column <= bounds.top; ++column) {
        append_cell(cells[cell++], fluent_milliseconds, page);
      }
      page->append("</tr>\n");
    }
    page->append("</table>\n");
  }
  const StatusCounts counts = count_statuses(facts, fluent_milliseconds);
  page->append("<p>");
  for (int look = 0; look < static_cast<int>(kCellLooks.size()); ++look) {
    // The never-asked look has its own count; every other look indexes by_status by its place in
    // kCellLooks.
    const std::int64_t count = look == kNeverAsked ? counts.never : counts.by_status[look];
    if (look > 0) page->append(", ");
    page->append("<span class=\"key ").append(kCellLooks[look].page_class).append("\">");
    page->push_back(kCellLooks[look].symbol);
    page->append("</span> ");
    append_page_text(text::filled(console::translate(kCellLooks[look].legend), {count}), page);
  }
  page->append("</p>\n</section>\n");
}

// The heading of a child's section of facts, {1} standing for the name:
// "{1}: multiplication facts".
const char* section_heading(records::Operation operation) {
  // Division, and any value outside the listed cases, falls to the final return, so every
  // operation gets a heading.
  switch (operation) {
    case records::Operation::addition:
      // TRANSLATORS: the headings of the page's grids of facts; {1} is a
      // child's name.
      return console::translate("{1}: addition facts");
    case records::Operation::subtraction:
      // TRANSLATORS: as "{1}: addition facts".
      return console::translate("{1}: subtraction facts");
    case records::Operation::multiplication:
      // TRANSLATORS: as "{1}: addition facts".
      return console::translate("{1}: multiplication facts");
    case records::Operation::division:
      break;
  }
  // TRANSLATORS: as "{1}: addition facts".
  return console::translate("{1}: division facts");
}

// A cell: the symbol of the fact's state on its colour, with the fact's
// tries as its title; '.' for a fact never asked.
void append_cell(const FactEntry* fact, std::uint32_t fluent_milliseconds, std::string* page) {
  // A null fact picks the look of a fact never asked, and such a cell gets no title.
  const CellLook& look = cell_look(fact == nullptr ? nullptr : &fact->second, fluent_milliseconds);
  page->append("<td class=\"").append(look.page_class).append("\"");
  if (fact != nullptr) {
    const auto& [key, tries] = *fact;
    // The number of tries picks the plural form and also fills {2}.
    const char* pattern =
        // TRANSLATORS: what a cell of the page's grid of facts shows when
        // pointed at: {1} is the fact (7 x 8), {2} how many times it was asked,
        // {3} how many answers were right, {4} their median in seconds (2.1).
        console::translate_plural("{1}: {2} try, {3} right, median {4} s",
                                  "{1}: {2} tries, {3} right, median {4} s", tries.tries);
    page->append(" title=\"");
    append_page_text(
        text::filled(pattern, {std::string_view(fact_text(key)), tries.tries, tries.right,
                               std::string_view(tenths_of_seconds(tries.median_milliseconds()))}),
        page);
    // The filled title was escaped, so a quote inside a name or translation becomes &quot; and
    // cannot end the attribute early.
    page->push_back('"');
  }
  page->push_back('>');
  page->push_back(look.symbol);
  page->append("</td>");
}

}  // namespace

}  // namespace progress
