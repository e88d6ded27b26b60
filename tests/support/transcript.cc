/*
 * Produces the exact texts the drill writes, so tests can compare against them, and parses such
 * texts back. Both reports come from one set of facts (Report) through two layouts, each split
 * once into Pieces of fixed text and member pointers. `lay_out` fills a layout, and `read_layout`
 * reads one back, accepting only text that lays out to the same bytes. Messages, verdicts, grades,
 * descriptions and UTC timestamps are rebuilt by the same rules, and `answers_from_screen`
 * rebuilds answers.csv lines from the problems a console showed.
 */
#include "tests/support/transcript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "records/answers_format.h"
#include "tests/support/fakes.h"

namespace testing_support {

namespace {

// Where a fact that a report shows is kept: a text or a number member of
// Report; neither for the end of the layout.
struct Field {
  // `pieces_of` sets at most one of the two pointers. With both null, `lay_out` writes nothing for
  // the piece and `read_layout` reads no field.
  std::string Report::*text = nullptr;
  std::int64_t Report::*number = nullptr;
};

// A stretch of fixed text, then the field that follows it (if any), by its
// mark in the layout.
struct Piece {
  std::string_view text;
  Field field;
  // `BlockFacts::text` matches its values by this mark rather than by Field, so it can supply
  // texts that no Report member holds.
  std::string_view mark;
};

// The console report, with "{field}" where a fact stands. Its lines end in
// "\n"; the empty line after the elapsed time is the second of two line
// ends.
constexpr std::string_view kConsoleLayout =
    "Test results for {name}:\n"
    "Ending time:    {ending}\n"
    "Starting time:  {starting}\n"
    "Elapsed time:   {elapsed} seconds.\n"
    "\n"
    "Test description: 20 problems, {description}\n"
    "{limits} limits {low} through {limit}\n"
    "You got {right} right out of 20 which is {percent}% -- so your grade is {grade}\n"
    "Timed performance score is {score}\n";

// The records.txt block after its separator line: the same facts, CR LF
// line ends, and two spaces before "problems".
constexpr std::string_view kLogLayout =
    "\r\n"
    "Test results for {name}:\r\n"
    "Ending time:    {ending}\r\n"
    "Starting time:  {starting}\r\n"
    "Elapsed time:   {elapsed} seconds.\r\n"
    "Test description: 20  problems, {description}\r\n"
    "{limits} limits {low} through {limit}\r\n"
    "Results: {right} right out of 20, grade {percent}% / {grade}\r\n"
    "Time/performance rating: {score}\r\n";

using Layout = std::vector<Piece>;
Layout pieces_of(std::string_view head, std::string_view layout);
const Layout& console_layout();
const Layout& log_layout();
std::string lay_out(const Layout& pieces, const Report& report);
std::optional<ParsedBlock> read_layout(const Layout& pieces, std::string_view text,
                                       std::size_t* failed_at);
std::string field_text(Field field, const Report& report);
bool set_field(Field field, std::string_view value, Report& report);

}  // namespace

// Expects bare "\n" line ends: a "\r\n" already present becomes "\r\r\n".
std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string right_verdict(std::string_view name, int right, int number) {
  return "That is right, " + std::string(name) + "!  Now you have " + std::to_string(right) +
         " out of " + std::to_string(number) + "\n\n";
}

std::string wrong_verdict(std::int64_t correct) {
  return "Sorry ... the correct answer is " + std::to_string(correct) + "\n\n";
}

// The counts pick the wording. Missed 2 and learning 1 give "Today we practise 3 facts, Ann: 2 you
// missed and 1 you are learning.", and both 0 give the new-problems line instead.
std::string review_line(std::string_view name, int missed, int learning) {
  const std::string child(name);
  if (missed + learning == 0) {
    return "Nothing to review yet, " + child + ": here is a test of new problems.\n\n";
  }
  const int targets = missed + learning;
  std::string line = "Today we practise " + std::to_string(targets) +
                     (targets == 1 ? " fact, " : " facts, ") + child + ": ";
  if (missed > 0) line += std::to_string(missed) + " you missed";
  if (missed > 0 && learning > 0) line += " and ";
  if (learning > 0) line += std::to_string(learning) + " you are learning";
  return line + ".\n\n";
}

std::string limit_message(std::string_view text, std::string_view signs) {
  // The word follows `limit_prompt`, so it matches the prompt shown for the same signs.
  const std::string limit = limit_prompt(signs) == kNumbersPrompt ? "number" : "addend";
  return "mathdrill: the " + limit + " limit must be a whole number, not \"" + std::string(text) +
         "\"\n";
}

std::string answer_message(std::string_view text) {
  return "mathdrill: the answer must be a whole number, not \"" + std::string(text) +
         "\"; this test was not recorded\n";
}

std::string lost_block_message(std::string_view reason) {
  return "mathdrill: records.txt: " + std::string(reason) + "; this test was not recorded\n";
}

std::string lost_answers_message(std::string_view reason) {
  return "mathdrill: answers.csv: " + std::string(reason) +
         "; the answers of this test were not recorded\n";
}

// Steps are scanned from the highest, so the first threshold met wins. 85 fails 98, 90 and 88 and
// stops at 80, giving B; anything under 60 is F.
std::string letter_grade(int percent) {
  struct Step {
    int from;
    const char* grade;
  };
  static constexpr Step kScale[] = {{98, "A+"}, {90, "A"}, {88, "B+"}, {80, "B"},
                                    {78, "C+"}, {70, "C"}, {68, "D+"}, {60, "D"}};
  for (const Step& step : kScale) {
    if (percent >= step.from) return step.grade;
  }
  return "F";
}

// Percent assumes 20 problems and uses integer division, so 17 right gives 85. Score is right *
// percent / elapsed seconds, with elapsed at least 1: 17 right in 100 seconds gives 17*85/100 =
// 14. `low` is 1 only when '/' is among the signs.
Report make_report(std::string_view name, std::int64_t limit, int right, std::int64_t start,
                   std::int64_t end, std::string_view signs) {
  Report report;
  report.name = name;
  report.description = test_description(signs);
  report.limits = limit_prompt(signs) == kNumbersPrompt ? "Number" : "Addend";
  report.low = signs.find('/') != std::string_view::npos ? 1 : 0;
  report.starting = utc_timestamp(start);
  report.ending = utc_timestamp(end);
  report.elapsed = std::to_string(end - start);
  report.limit = limit;
  report.right = right;
  report.percent = right * 100 / 20;
  report.grade = letter_grade(report.percent);
  report.score = right * report.percent / std::max<std::int64_t>(end - start, 1);
  return report;
}

std::string console_report(const Report& report) { return lay_out(console_layout(), report); }

std::string log_block(const Report& report) { return lay_out(log_layout(), report); }

// Collects the fixed text that opens each line of the console layout, cut at its line end. Text
// after a field on the same line is skipped, because `line_start` is false there, and a line that
// opens with a field adds nothing. "Test results for " and "Ending time:    " are heads, but "
// limits " is not.
std::vector<std::string> console_report_heads() {
  std::vector<std::string> heads;
  bool line_start = true;
  for (const Piece& piece : console_layout()) {
    std::string_view text = piece.text;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
      if (line_start && end > 0) heads.emplace_back(text.substr(0, end));
      text.remove_prefix(end + 1);
      line_start = true;
    }
    if (line_start && !text.empty()) heads.emplace_back(text);
    line_start = false;
  }
  return heads;
}

// Each occurrence of the first fixed text starts a candidate report. Candidates that do not read
// back exactly are dropped without notice.
std::vector<Report> console_reports(std::string_view console) {
  std::vector<Report> reports;
  const std::string_view head = console_layout()[0].text;
  for (std::size_t at = console.find(head); at != std::string_view::npos;
       at = console.find(head, at + 1)) {
    const std::optional<ParsedBlock> parsed =
        read_layout(console_layout(), console.substr(at), nullptr);
    if (parsed) reports.push_back(parsed->report);
  }
  return reports;
}

// Percent and grade come from right * 5 because there are 20 problems, so right 17 gives 85 and B.
// The `make_report` call with zeros only supplies the texts that depend on the operations. The
// separator piece is skipped in the loop below because it is rebuilt here with `site` in it.
std::string BlockFacts::text() const {
  const std::string percent = std::to_string(right * 5);
  const Report operations = make_report(name, 0, 0, 0, 0, signs);
  const std::string description = review ? review_description(signs) : operations.description;
  const std::pair<std::string_view, std::string> texts[] = {{"description", description},
                                                            {"limits", operations.limits},
                                                            {"low", std::to_string(operations.low)},
                                                            {"name", name},
                                                            {"ending", end},
                                                            {"starting", start},
                                                            {"elapsed", elapsed},
                                                            {"limit", limit},
                                                            {"right", std::to_string(right)},
                                                            {"percent", percent},
                                                            {"grade", letter_grade(right * 5)},
                                                            {"score", rating}};
  // The separator line with `site` for the web-site name between "from "
  // and the hyphens that close it.
  const std::string_view separator = kSeparatorText;
  // Everything between "from " and the first "--" after it is replaced by `site`, so the separator
  // must contain both.
  const std::size_t from = separator.find("from ") + 5;
  const std::size_t to = separator.find("--", from);
  std::string block =
      std::string(separator.substr(0, from)) + site + std::string(separator.substr(to));
  for (const Piece& piece : log_layout()) {
    if (piece.text == separator) continue;
    block += piece.text;
    for (const auto& [mark, value] : texts) {
      if (mark == piece.mark) block += value;
    }
  }
  // The layout's CR LF line ends become `line_end`.
  std::string ended;
  // Each "\r\n" pair is replaced as a unit and its "\n" skipped; a lone "\r" or "\n" is kept as it
  // is.
  for (std::size_t at = 0; at < block.size(); ++at) {
    if (block.compare(at, 2, "\r\n") == 0) {
      ended += line_end;
      ++at;
    } else {
      ended += block[at];
    }
  }
  return ended;
}

std::optional<ParsedBlock> parse_block(std::string_view text, std::size_t* failed_at) {
  return read_layout(log_layout(), text, failed_at);
}

// Weekday and month abbreviations are cut out of the joined names three letters at a time by
// index. A year under 1000 is padded with spaces to four places, and a longer one widens the text.
// A time that `utc_time` cannot convert gives kNoTime.
std::string utc_timestamp(std::int64_t time) {
  const std::optional<text::CivilTime> civil = utc_time(time);
  if (!civil) return std::string(kNoTime);
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s %02d %02d:%02d:%02d %4lld",
                &"SunMonTueWedThuFriSat"[3 * civil->weekday],
                &"JanFebMarAprMayJunJulAugSepOctNovDec"[3 * (civil->month - 1)], civil -> day,
                civil -> hour, civil -> minute, civil -> second,
                static_cast<long long>(civil->year));
  return text;
}

std::optional<std::int64_t> utc_seconds(std::string_view text) {
  // "Www Mmm DD hh:mm:ss YYYY": the fields are read by position, the date
  // turned into seconds, and the text must be what those seconds show.
  if (text.size() < 24) return std::nullopt;
  auto number = [&](std::size_t at, std::size_t length) -> std::optional<std::int64_t> {
    std::int64_t value = 0;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, first + length, value);
    // `from_chars` accepts a leading '-' for signed types, so it is refused here; it already
    // refuses '+'.
    if (error != std::errc() || end != first + length || *first == '-') return std::nullopt;
    return value;
  };
  // The match must start at a multiple of 3, or a window straddling two names, such as "anF",
  // would pass as a month.
  const std::size_t month =
      std::string_view("JanFebMarAprMayJunJulAugSepOctNovDec").find(text.substr(4, 3));
  // The year stands right-aligned in four places or more.
  const std::size_t year_at = text.find_first_not_of(' ', 20);
  // A year starting after position 23 would have more leading spaces than a four-place field has.
  if (year_at == std::string_view::npos || year_at > 23) return std::nullopt;
  const auto day = number(8, 2), hour = number(11, 2), minute = number(14, 2),
             second = number(17, 2), year = number(year_at, text.size() - year_at);
  if (month == std::string_view::npos || month % 3 != 0 || !day || !hour || !minute || !second ||
      !year) {
    return std::nullopt;
  }
  // Days since 1970-01-01 of the proleptic Gregorian date; an impossible
  // day is caught by the comparison below.
  const int m = static_cast<int>(month / 3) + 1;
  // Years are counted from March so the leap day falls last; February 2000 belongs to March-based
  // year 1999.
  const std::int64_t y = *year - (m <= 2);
  // `era` is the 400-year cycle, rounded toward minus infinity for negative years by subtracting
  // 399 first.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  // Days since March 1: for March, m = 3 gives (0 + 2) / 5 = 0, and for January, m = 1 gives (1530
  // + 2) / 5 = 306.
  const std::int64_t day_of_year = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + *day - 1;
  // Subtracting 719468, the day count from 0000-03-01 to 1970-01-01, makes 1970-01-01 day 0.
  const std::int64_t days =
      era * 146097 + year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year - 719468;
  const std::int64_t seconds = days * 86400 + *hour * 3600 + *minute * 60 + *second;
  // Formatting the seconds again and comparing rejects a wrong weekday, a day such as Feb 30 that
  // rolled into March, and padding unlike the formatter's.
  if (*hour > 23 || *minute > 59 || *second > 59 || utc_timestamp(seconds) != text) {
    return std::nullopt;
  }
  return seconds;
}

namespace {

// Splits `layout` at its "{field}" marks into pieces, `head` first.
Layout pieces_of(std::string_view head, std::string_view layout) {
  // Marks are matched to Report members by name. A mark not listed leaves the Field empty but is
  // still kept as the piece's mark.
  static const std::pair<std::string_view, Field> kFields[] = {
      {"name", {.text = &Report::name}},         {"ending", {.text = &Report::ending}},
      {"starting", {.text = &Report::starting}}, {"elapsed", {.text = &Report::elapsed}},
      {"grade", {.text = &Report::grade}},       {"limit", {.number = &Report::limit}},
      {"right", {.number = &Report::right}},     {"percent", {.number = &Report::percent}},
      {"score", {.number = &Report::score}},     {"description", {.text = &Report::description}},
      {"limits", {.text = &Report::limits}},     {"low", {.number = &Report::low}}};
  Layout pieces;
  // The head becomes a leading fixed-text piece with no field, so the log layout starts with the
  // separator while the console layout has no head.
  if (!head.empty()) pieces.push_back({head, Field{}, {}});
  // Each `{` needs a closing `}`. Each pass emits the text before the mark and drops what it
  // consumed, so the remainder after the last mark becomes the final, field-less piece.
  for (std::size_t open = layout.find('{'); open != std::string_view::npos;
       open = layout.find('{')) {
    const std::size_t close = layout.find('}', open);
    const std::string_view name = layout.substr(open + 1, close - open - 1);
    Field field;
    for (const auto& [known, which] : kFields) {
      if (known == name) field = which;
    }
    pieces.push_back({layout.substr(0, open), field, name});
    layout.remove_prefix(close + 1);
  }
  pieces.push_back({layout, Field{}, {}});
  return pieces;
}

const Layout& console_layout() {
  // Built on first use and then shared; a local static is initialised once, even across threads.
  static const Layout layout = pieces_of("", kConsoleLayout);
  return layout;
}

const Layout& log_layout() {
  static const Layout layout = pieces_of(kSeparatorText, kLogLayout);
  return layout;
}

std::string lay_out(const Layout& pieces, const Report& report) {
  std::string text;
  for (const Piece& piece : pieces)
    text += std::string(piece.text) + field_text(piece.field, report);
  return text;
}

// Reads `pieces` from the start of `text`: each fixed text must follow
// exactly, and each field runs up to the fixed text after it. The result
// must lay out to exactly the bytes it was read from, so a field in any
// other form (a leading zero, a plus sign) does not fit either.
std::optional<ParsedBlock> read_layout(const Layout& pieces, std::string_view text,
                                       std::size_t* failed_at) {
  ParsedBlock parsed;
  std::size_t at = 0;
  // Stores the byte offset where reading stopped, when the caller asked for it.
  auto fail = [&](std::size_t where) -> std::optional<ParsedBlock> {
    if (failed_at != nullptr) *failed_at = where;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    // Fixed text is compared byte by byte, so the failure offset is the first byte that differs.
    for (std::size_t k = 0; k < piece.text.size(); ++k) {
      if (at + k >= text.size() || text[at + k] != piece.text[k]) return fail(at + k);
    }
    at += piece.text.size();
    if (piece.field.text == nullptr && piece.field.number == nullptr) continue;
    // A field never holds a line end, so it ends on this line, where the
    // part of the next fixed text that stands on this line begins.
    std::string_view next = i + 1 < pieces.size() ? pieces[i + 1].text : std::string_view();
    // Only the part of the next fixed text before its line end is searched for. After the elapsed
    // time that is " seconds.", so the field ends where it starts.
    next = next.substr(0, next.find_first_of("\r\n"));
    const std::size_t line_end = std::min(text.find_first_of("\r\n", at), text.size());
    // A field with no fixed text after it on its line runs to the line end.
    const std::size_t end = next.empty() ? line_end : text.find(next, at);
    // When the next text turns up only on a later line, this line lacks it, and the failure is
    // placed at this line's end.
    if (end == std::string_view::npos || end > line_end) return fail(line_end);
    if (!set_field(piece.field, text.substr(at, end - at), parsed.report)) return fail(at);
    at = end;
  }
  parsed.length = at;
  // Laying the result out again rejects values `set_field` accepted in another spelling: "07"
  // reads as 7 but lays out as "7".
  const std::string again = lay_out(pieces, parsed.report);
  const auto [mine, theirs] = std::mismatch(again.begin(), again.end(), text.begin());
  if (mine != again.end()) return fail(static_cast<std::size_t>(theirs - text.begin()));
  return parsed;
}

std::string field_text(Field field, const Report& report) {
  if (field.text != nullptr) return report.*field.text;
  // Number fields are written by `to_string`, with no padding or sign for positives.
  if (field.number != nullptr) return std::to_string(report.*field.number);
  return "";
}

// Stores `value` as `field`; false when a number field holds no number.
bool set_field(Field field, std::string_view value, Report& report) {
  // A text field is stored as read. A number must be consumed whole by `from_chars`, so "12a" and
  // an empty value both fail.
  if (field.text != nullptr) report.*field.text = value;
  if (field.number == nullptr) return true;
  const auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), report.*field.number);
  return error == std::errc() && end == value.data() + value.size();
}

}  // namespace

namespace {

bool has_sign(std::string_view signs, char sign) {
  // '*' also counts as multiplication, so "*" and "x" give the same texts.
  return signs.find(sign) != std::string_view::npos ||
         (sign == 'x' && signs.find('*') != std::string_view::npos);
}

// The names of the operations of `signs`, in their canonical order, joined
// by '/': "addition/subtraction".
std::string operation_names(std::string_view signs) {
  // The order comes from this table, not from `signs`, so "x+" and "+x" both give
  // "addition/multiplication".
  const std::pair<char, std::string_view> names[] = {
      {'+', "addition"}, {'-', "subtraction"}, {'x', "multiplication"}, {'/', "division"}};
  std::string joined;
  for (const auto& [sign, name] : names) {
    if (!has_sign(signs, sign)) continue;
    if (!joined.empty()) joined += '/';
    joined += name;
  }
  return joined;
}

}  // namespace

std::string limit_prompt(std::string_view signs) {
  // Multiplication or division calls for the numbers prompt; addition and subtraction alone call
  // for the other.
  return has_sign(signs, 'x') || has_sign(signs, '/') ? kNumbersPrompt : kLimitPrompt;
}

std::string test_description(std::string_view signs) {
  const std::string joined = operation_names(signs);
  // The count is slashes plus one: "addition/subtraction" gives 2 and "mixed addition/subtraction
  // (random 50/50)". Entries 0 and 1 of `shares` are never read.
  const int count = static_cast<int>(std::count(joined.begin(), joined.end(), '/')) + 1;
  if (count == 1) return joined + " only";
  const std::string_view shares[] = {"", "", "50/50", "1/3 each", "1/4 each"};
  return "mixed " + joined + " (random " + std::string(shares[count]) + ")";
}

std::string review_description(std::string_view signs) {
  return "review of " + operation_names(signs) + " facts";
}

std::string limit_line(std::string_view signs, std::int64_t limit) {
  // Reuses `make_report`, so the word and low bound match the report: signs "/" with limit 12 give
  // "Number limits 1 through 12".
  const Report report = make_report("", limit, 0, 0, 0, signs);
  return report.limits + " limits " + std::to_string(report.low) + " through " +
         std::to_string(limit);
}

// Finds problems 1 to 20 in order, each search starting after the previous one, and returns a
// short text naming the first missing problem instead of CSV.
std::string answers_from_screen(const std::string& console, std::string_view started,
                                std::string_view name_field, std::string_view operations, int limit,
                                const std::vector<Typed>& typed, std::string_view milliseconds) {
  std::string lines(records::kAnswersHeader);
  lines += "\r\n";
  std::size_t at = 0;
  for (int problem = 1; problem <= 20; ++problem) {
    // "N.\tA op B = "
    const std::string head = std::to_string(problem) + ".\t";
    at = console.find(head, at);
    if (at == std::string::npos) return "no prompt " + std::to_string(problem);
    at += head.size();
    // Each operand takes two characters, with the sign at the fourth; `stol` skips a leading
    // space, so " 7" reads as 7.
    const long first = std::stol(console.substr(at, 2));
    const char sign = console[at + 3];
    const long second = std::stol(console.substr(at + 5, 2));
    const char* operation = sign == '+'   ? "addition"
                            : sign == '-' ? "subtraction"
                            : sign == 'x' ? "multiplication"
                                          : "division";
    // Division is integer division, matching the quotient the prompt expects.
    const long correct = sign == '+'   ? first + second
                         : sign == '-' ? first - second
                         : sign == 'x' ? first * second
                                       : first / second;
    // Typed answers repeat in a cycle: with 3 typed values, problem 4 uses the first.
    const long answer = typed[static_cast<std::size_t>(problem - 1) % typed.size()].value;
    lines += std::string(started) + "," + std::string(name_field) + "," + std::string(operations) +
             "," + std::to_string(limit) + "," + std::to_string(problem) + "," + operation + "," +
             std::to_string(first) + "," + std::to_string(second) + "," + std::to_string(correct) +
             "," + std::to_string(answer) + "," + (answer == correct ? "1" : "0") + "," +
             (milliseconds.empty() ? std::to_string(FakeClock::kMillisecondsStep)
                                   : std::string(milliseconds)) +
             "\r\n";
  }
  return lines;
}

}  // namespace testing_support
