// The page's facts (--html when answers were read): after the charts, for
// each child (by name) and each operation the child practised, a heading
// "Zoë: multiplication facts", the grid as an HTML table laid out as the
// terminal's grid (fact_grid.h), and a legend with the count of each
// state. Each cell is coloured by its state (a class of the page's style,
// fact_page_style) and holds the state's symbol ('#', '+', 'x', '.'), so it
// reads without colour; its title, shown when pointed at, gives the fact,
// its tries, right answers and median seconds ("7 x 8: 3 tries, 2 right,
// median 2.1 s"). Names are escaped as the rest of the page
// (append_page_text), so the page stays well-formed XML. html_page puts it
// in the page.
//
// Grids are kept for at most kPageGridChildren children, so that a large
// school's page, and the memory that makes it, stays in proportion: with
// more, the page shows kGridsPerChild in their place.
#ifndef PROGRESS_FACT_PAGE_H_
#define PROGRESS_FACT_PAGE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/language.h"
#include "progress/fact_book.h"
#include "records/answers_reader.h"

namespace progress {

inline constexpr std::size_t kPageGridChildren = 100;
inline constexpr std::string_view kGridsPerChild =
    // TRANSLATORS: on the page in place of the grids of facts when there are
    // too many children; --child is the option's name, NAME the child's name.
    console::to_translate("Grids of facts are shown for one child at a time: use --child NAME.");

// The facts of the page, gathered from the answers read.
class PageFacts {
 public:
  // Counts `answer` as a try of its child's fact, unless its child is one
  // more than kPageGridChildren: then every fact is let go, and no more
  // are kept.
  void add(const records::Answer& answer);

  // The style sheet's rules for the facts' sections: the cells' look and
  // each state's colour; empty when there is no grid.
  std::string style() const;

  // The facts' sections; kGridsPerChild, translated, as a paragraph when there were
  // too many children; empty when no answer was read.
  std::string sections(std::uint32_t fluent_milliseconds) const;

 private:
  FactBook book_;
  bool too_many_ = false;
};

}  // namespace progress

#endif  // PROGRESS_FACT_PAGE_H_
