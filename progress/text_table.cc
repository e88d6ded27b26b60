#include "progress/text_table.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/language.h"
#include "progress/column_layout.h"
#include "progress/output_text.h"
#include "records/format.h"
#include "records/operations.h"
#include "text/placeholders.h"
#include "text/safe_text.h"

namespace progress {

namespace {

constexpr std::size_t kTableColumns = 11;
constexpr std::size_t kListingColumns = 8;
using TableLayout = ColumnLayout<kTableColumns>;
using ListingLayout = ColumnLayout<kListingColumns>;

TableLayout::Row table_header();
ListingLayout::Row listing_header();
TableLayout::Row child_row(const ChildProgress& child, bool utf8);
std::string kind_text(const ChildProgress& child);
void make_test_row(const KeptTest& test, ListingLayout::Row* row);
void append_last_cell(std::string_view cell, std::string* out);
std::span<const TrendTest> last(std::span<const TrendTest> tests, std::size_t count);
double mean_percent(std::span<const TrendTest> tests);
double median_seconds(std::span<const TrendTest> tests);
std::string trend_line(std::span<const TrendTest> tests, bool utf8);
std::string date_text(const text::CivilTime& time);
std::string percent_text(int percent);

}  // namespace

// Rows are made twice, once to measure and once to write, so that only
// one is kept however many children there are.
void write_summary_table(std::span<const ChildProgress* const> children, bool utf8,
                         OutputBuffer* out) {
  TableLayout layout({Align::left, Align::left, Align::right, Align::left, Align::left,
                      Align::right, Align::left, Align::right, Align::right, Align::right,
                      Align::left});
  const TableLayout::Row header = table_header();
  layout.measure(header);
  for (const ChildProgress* child : children) layout.measure(child_row(*child, utf8));
  layout.write(header, &out->text());
  for (const ChildProgress* child : children) {
    layout.write(child_row(*child, utf8), &out->text());
    out->wrote();
  }
}

std::string test_answers_key(std::string_view started, records::Operations operations,
                             std::int32_t limit) {
  std::string key(started);
  key.push_back(',');
  key.append(records::names(operations).view());
  key.push_back(',');
  append_integer(limit, &key);
  return key;
}

// The rows are made twice, once to measure and once to write, into one row
// whose cells keep their storage, so that nothing but the child's tests is
// kept.
void write_child_listing(std::span<const KeptTest> tests, OutputBuffer* out,
                         const MissedFacts* missed) {
  ListingLayout layout({Align::left, Align::left, Align::right, Align::right, Align::right,
                        Align::left, Align::right, Align::right});
  const ListingLayout::Row header = listing_header();
  layout.measure(header);
  ListingLayout::Row row;
  for (const KeptTest& test : tests) {
    make_test_row(test, &row);
    layout.measure(row);
  }
  layout.write(header, &out->text());
  // The score, right-aligned, ends every row at the same column, so the
  // missed facts line up after it.
  if (missed != nullptr) {
    // TRANSLATORS: the title of the listing's last column, the facts a
    // child answered wrong in each test ("7 x 8, 15 - 7").
    append_last_cell(console::translate_in_context("column title", "Missed facts"), &out->text());
  }
  std::string started;
  for (const KeptTest& test : tests) {
    make_test_row(test, &row);
    layout.write(row, &out->text());
    if (missed != nullptr) {
      started.clear();
      append_iso_date_time(test.start, 'T', &started);
      const auto found =
          missed->find(test_answers_key(started, test.operations, test.addend_limit));
      if (found != missed->end()) append_last_cell(found->second, &out->text());
    }
    out->wrote();
  }
}

namespace {

// The titles of the table's columns, in the person's language. Columns
// are as wide as their widest cell, so a long title widens its column.
TableLayout::Row table_header() {
  using console::translate_in_context;
  // TRANSLATORS: the titles of the columns of the table of children. Keep
  // them short: each column is as wide as its title. "%" is a percent of
  // answers right, "s" seconds; "last 5" the 5 latest tests.
  return {
      translate_in_context("column title", "Name"),
      // TRANSLATORS: a column title, short: the kind of tests (+-, x/ review).
      translate_in_context("column title", "Operations"),
      // TRANSLATORS: a column title, short: how many tests.
      translate_in_context("column title", "Tests"),
      // TRANSLATORS: a column title, short: the date of the first test.
      translate_in_context("column title", "First test"),
      // TRANSLATORS: a column title, short: the date of the last test.
      translate_in_context("column title", "Last test"),
      // TRANSLATORS: a column title, short: the percent right in the last test.
      translate_in_context("column title", "Last %"),
      // TRANSLATORS: a column title, short: the grade of a test, a letter from A to F.
      translate_in_context("column title", "Grade"),
      // TRANSLATORS: a column title, short: the best percent right.
      translate_in_context("column title", "Best %"),
      // TRANSLATORS: a column title, short: the mean percent right of the last 5 tests.
      // xgettext:no-c-format
      translate_in_context("column title", "Mean % last 5"),
      // TRANSLATORS: a column title, short: the median seconds of the last 5 tests.
      translate_in_context("column title", "Median s last 5"),
      // TRANSLATORS: a column title, short: the percents of the last 20 tests as a line of bars.
      translate_in_context("column title", "Last 20 tests")};
}

// The titles of the --child listing's columns, in the person's language.
ListingLayout::Row listing_header() {
  using console::translate_in_context;
  // TRANSLATORS: the titles of the columns of one child's tests (--child).
  // Keep them short. "Limit" is the largest number of a test, "Right" the
  // answers right ("17 of 20"), "Score" a rating of speed and accuracy.
  return {translate_in_context("column title", "Started"),
          // TRANSLATORS: a column title, short: the kind of tests (+-, x/ review).
          translate_in_context("column title", "Operations"),
          // TRANSLATORS: a column title, short: the largest number a test drew.
          translate_in_context("column title", "Limit"),
          translate_in_context("column title", "Right"),
          // TRANSLATORS: a column title, short: the percent right.
          translate_in_context("column title", "Percent"),
          // TRANSLATORS: a column title, short: the grade of a test, a letter from A to F.
          translate_in_context("column title", "Grade"),
          // TRANSLATORS: a column title, short: the seconds a test took.
          translate_in_context("column title", "Seconds"),
          // TRANSLATORS: a column title, short: a test's score for speed and accuracy.
          translate_in_context("column title", "Score")};
}

TableLayout::Row child_row(const ChildProgress& child, bool utf8) {
  const TrendTest& latest = child.trend.back();
  return {text::terminal_text(child.name),
          kind_text(child),
          integer_text(static_cast<std::int64_t>(child.tests)),
          date_text(child.first_start),
          date_text(child.last_start),
          percent_text(latest.percent),
          std::string(records::letter_grade(latest.percent)),
          percent_text(child.best_percent),
          rounded_text(mean_percent(last(child.trend, kAverageTests))) + "%",
          tenths_text(median_seconds(last(child.trend, kAverageTests))),
          trend_line(last(child.trend, kTrendTests), utf8)};
}

std::string kind_text(const ChildProgress& child) {
  std::string text;
  append_kind_signs(child.operations, child.review, &text);
  return text;
}

// The cells of the row of `test`, written over those of the row before,
// so that their storage is reused.
void make_test_row(const KeptTest& test, ListingLayout::Row* row) {
  ListingLayout::Row& cells = *row;
  for (std::string& cell : cells) cell.clear();
  if (test.start.known()) {
    append_iso_date_time(test.start, ' ', &cells[0]);
  } else {
    cells[0].push_back('?');
  }
  append_kind_signs(test.operations, test.review, &cells[1]);
  append_integer(test.addend_limit, &cells[2]);
  // TRANSLATORS: the answers right in a test, in a column: {1} is how many
  // were right, {2} how many problems the test had ("17 of 20").
  cells[3] = text::filled(console::translate_in_context("answers right", "{1} of {2}"),
                          {test.right, records::kProblemCount});
  append_integer(test.percent, &cells[4]);
  cells[4].push_back('%');
  cells[5] = records::letter_grade(test.percent);
  cells[6] = test.elapsed();
  append_integer(test.rating, &cells[7]);
}

// Puts `cell` at the end of the row that `out` ends with, before its line
// end, two spaces after the row's last cell.
void append_last_cell(std::string_view cell, std::string* out) {
  out->pop_back();
  out->append("  ");
  out->append(cell);
  out->push_back('\n');
}

// The last `count` of `tests`, or all of them when there are fewer.
std::span<const TrendTest> last(std::span<const TrendTest> tests, std::size_t count) {
  return tests.last(std::min(count, tests.size()));
}

// 0 when there are no tests.
double mean_percent(std::span<const TrendTest> tests) {
  if (tests.empty()) return 0;
  double sum = 0;
  for (const TrendTest& test : tests) sum += test.percent;
  return sum / static_cast<double>(tests.size());
}

// The middle value, or the mean of the two middle values; 0 when there are
// no tests.
double median_seconds(std::span<const TrendTest> tests) {
  const std::size_t n = tests.size();
  if (n == 0) return 0;
  std::vector<double> seconds;
  seconds.reserve(n);
  for (const TrendTest& test : tests) seconds.push_back(test.seconds);
  std::sort(seconds.begin(), seconds.end());
  return n % 2 != 0 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

std::string trend_line(std::span<const TrendTest> tests, bool utf8) {
  // U+2581..U+2588, three bytes each in UTF-8.
  constexpr std::string_view kBlocks = "▁▂▃▄▅▆▇█";
  constexpr std::size_t kBlockSize = 3;
  constexpr int kLevels = 8;
  std::string line;
  for (const TrendTest& test : tests) {
    const int percent = std::clamp(test.percent, 0, 100);
    if (utf8) {
      // The nearest of the eight heights: 0..100 onto 0..7.
      const auto level = static_cast<std::size_t>((percent * (kLevels - 1) + 50) / 100);
      line.append(kBlocks.substr(level * kBlockSize, kBlockSize));
    } else {
      line.push_back(static_cast<char>('0' + std::min(percent / 10, 9)));
    }
  }
  return line;
}

std::string date_text(const text::CivilTime& time) {
  std::string text;
  append_iso_date(time, &text);
  return time.known() ? text : "?";
}

std::string percent_text(int percent) { return integer_text(percent) + "%"; }

}  // namespace

}  // namespace progress
