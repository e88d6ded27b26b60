#include "records/block_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "records/format.h"
#include "records/number_field.h"

namespace records {

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A line of a block, read from the front: fixed texts and fields in turn.
// Each step returns nothing (or false) when the bytes there do not fit.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}

  // The fixed text `expected`.
  bool text(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  // A number field in [min, max] (number_field.h).
  std::optional<std::int64_t> integer(std::int64_t min, std::int64_t max) {
    std::int64_t value;
    const std::size_t size = read_number_field(rest_, min, max, &value);
    if (size == 0) return std::nullopt;
    rest_.remove_prefix(size);
    return value;
  }

  // All that is left of the line, up to the tail `tail` it must end in;
  // null when it does not end so.
  std::string_view up_to_tail(std::string_view tail) const {
    if (!rest_.ends_with(tail)) return {};
    return rest_.substr(0, rest_.size() - tail.size());
  }

  std::string_view rest() const { return rest_; }
  bool at_end() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

bool read_name(std::string_view line, std::string_view* name);
bool read_elapsed(std::string_view line, std::string_view* text, double* seconds);
bool read_description(std::string_view line, LoggedTest* test);
bool read_results(std::string_view line, LoggedTest* test);
bool read_number_line(std::string_view line, std::string_view head, std::int32_t* value);
std::optional<double> parse_elapsed(std::string_view text);
bool holds_space(std::string_view text);
Fingerprint fingerprint_of(const LoggedTest& test, FingerprintKey key);

}  // namespace

// Reads line by line. The line the open block expects next goes into its
// test, and the last one hands the test out; any other line is taken by
// take_other_line().
const LoggedTest* BlockReader::next() {
  std::string_view line;
  while (lines_.next(&line)) {
    ++counts_.lines;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (index_ == 0 || line.size() > kMaxLineLength || !read_line(line)) {
      take_other_line(line);
    } else if (++index_ == kBlockLines) {
      index_ = 0;
      test_.site = site_;
      test_.name = name_;
      test_.elapsed = elapsed_;
      test_.first_line = block_first_line_;
      test_.fingerprint = fingerprints_ ? fingerprint_of(test_, fingerprint_key_) : Fingerprint{};
      ++counts_.tests;
      return &test_;
    }
  }
  return nullptr;
}

const ReadCounts& BlockReader::finish() {
  // A last line without LF ends no block; count it and what it cut off.
  if (lines_.has_unended_line()) {
    const std::uint64_t number = ++counts_.lines;
    skip(index_ > 0 ? block_first_line_ : number, number);
    lines_.finish();
  } else if (index_ > 0) {
    skip(block_first_line_, counts_.lines);
  }
  index_ = 0;
  close_skipped(&open_range_, &counts_);
  return counts_;
}

// Reads line index_ (1 to 8) of a block into test_, keeping its texts.
// Returns false, with test_ holding part of the line's facts, when the
// line is not that line of a sound block.
bool BlockReader::read_line(std::string_view line) {
  std::string_view text;
  switch (index_) {
    case 1:
      if (!read_name(line, &text)) return false;
      name_.assign(text);
      return true;
    case 2:
      return line.starts_with(kEndHead) && times_.read(line.substr(kEndHead.size()), &test_.end);
    case 3:
      return line.starts_with(kStartHead) &&
             times_.read(line.substr(kStartHead.size()), &test_.start);
    case 4:
      if (!read_elapsed(line, &text, &test_.elapsed_seconds)) return false;
      elapsed_.assign(text);
      return true;
    case 5:
      return read_description(line, &test_);
    case 6:
      return read_number_line(line, limit_head(test_.operations), &test_.addend_limit);
    case 7:
      return read_results(line, &test_);
    case 8:
      return read_number_line(line, kRatingHead, &test_.rating);
    default:
      return false;
  }
}

// Takes a line, the last one counted, that is not the line the open
// block expects, if any: it cuts the open block off, and starts a block
// when it is a separator line, wherever it appears. No line of a block
// reads as a separator line.
void BlockReader::take_other_line(std::string_view line) {
  const std::uint64_t number = counts_.lines;
  if (read_separator(line)) {
    if (index_ > 0) skip(block_first_line_, number - 1);
    block_first_line_ = number;
    index_ = 1;
    return;
  }
  skip(index_ > 0 ? block_first_line_ : number, number);
  index_ = 0;
}

// Reads a separator line into site_. A byte-order mark before it, at the
// start of the file or where two logs saved on Windows were joined, is
// passed over. The site name runs from the head to the tail's hyphens at
// the line's end; it is not empty and holds no whitespace, and may end in
// '-' itself. A log names few sites, so a name is checked and kept only
// when it is not the one kept already.
bool BlockReader::read_separator(std::string_view line) {
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  Fields fields(line);
  if (line.size() > kMaxLineLength || !fields.text(kSeparatorHead)) return false;
  const std::string_view site = fields.up_to_tail(kSeparatorTail);
  if (site.empty()) return false;
  if (site == site_) return true;
  if (holds_space(site)) return false;
  site_.assign(site);
  return true;
}

void BlockReader::skip(std::uint64_t first, std::uint64_t last) {
  count_skipped(first, last, &open_range_, &counts_);
}

namespace {

// The name runs to the line's last byte, a ':', so a name may hold ':' too.
bool read_name(std::string_view line, std::string_view* name) {
  Fields fields(line);
  if (!fields.text(kNameHead)) return false;
  const std::string_view text = fields.up_to_tail(kNameTail);
  if (text.data() == nullptr || text.size() > kMaxNameLength || holds_space(text) ||
      text.find('\0') != std::string_view::npos) {
    return false;
  }
  *name = text;
  return true;
}

bool read_elapsed(std::string_view line, std::string_view* text, double* seconds) {
  Fields fields(line);
  if (!fields.text(kElapsedHead)) return false;
  const std::string_view elapsed = fields.up_to_tail(kElapsedTail);
  if (elapsed.data() == nullptr) return false;
  const std::optional<double> value = parse_elapsed(elapsed);
  if (!value) return false;
  *text = elapsed;
  *seconds = *value;
  return true;
}

// "Test description: 20  problems, D" with D the description of a set of
// operations, or of a review of their facts (operations.h).
bool read_description(std::string_view line, LoggedTest* test) {
  Fields fields(line);
  if (!fields.text(kDescriptionHead) || !fields.integer(kProblemCount, kProblemCount) ||
      !fields.text(kBlockCountGap) || !fields.text(kProblemsHead)) {
    return false;
  }
  const std::optional<Description> read = records::read_description(fields.rest());
  if (!read) return false;
  test->operations = read->operations;
  test->review = read->review;
  return true;
}

// "Results: R right out of 20, grade P% / G", where P must be R's share of
// the problems in percent and G the grade of P.
bool read_results(std::string_view line, LoggedTest* test) {
  Fields fields(line);
  if (!fields.text(kResultsHead)) return false;
  const std::optional<std::int64_t> right = fields.integer(0, kProblemCount);
  if (!right || !fields.text(kResultsOutOf) || !fields.integer(kProblemCount, kProblemCount) ||
      !fields.text(kResultsGrade)) {
    return false;
  }
  const std::optional<std::int64_t> percent = fields.integer(0, 100);
  if (!percent || !fields.text(kResultsPercent)) return false;
  const auto shown = static_cast<std::int32_t>(*percent);
  if (shown != *right * 100 / kProblemCount || fields.rest() != letter_grade(shown)) return false;
  test->right = static_cast<std::int32_t>(*right);
  test->percent = shown;
  return true;
}

// A line of `head` and a 32-bit number: the limit line, whose head fits the
// operations of the description, and the rating line.
bool read_number_line(std::string_view line, std::string_view head, std::int32_t* value) {
  Fields fields(line);
  if (!fields.text(head)) return false;
  const std::optional<std::int64_t> number = fields.integer(kInt32Min, kInt32Max);
  if (!number || !fields.at_end()) return false;
  *value = static_cast<std::int32_t>(*number);
  return true;
}

// An elapsed time as "%g" writes a whole number of seconds: below a
// million in size the integer itself ("95", "-5"); from a million on six
// significant digits with an exponent ("1e+06", "-1.23457e+06"). Such a
// text is read back to its value and written again; only the same text
// passes, and only up to kMaxElapsedSeconds in size, so that sums and
// scales of a few of them stay finite.
std::optional<double> parse_elapsed(std::string_view text) {
  constexpr std::int64_t kLargestPlain = 999'999;
  std::int64_t whole;
  if (!text.empty() &&
      read_number_field(text, -kLargestPlain, kLargestPlain, &whole) == text.size()) {
    return static_cast<double>(whole);
  }
  const char* const end = text.data() + text.size();
  double value = 0;
  const auto read = std::from_chars(text.data(), end, value, std::chars_format::scientific);
  if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value) ||
      std::fabs(value) <= kLargestPlain || std::fabs(value) > kMaxElapsedSeconds) {
    return std::nullopt;
  }
  char written[32];
  const auto write =
      std::to_chars(written, written + sizeof written, value, std::chars_format::general, 6);
  if (write.ec != std::errc() ||
      text != std::string_view(written, static_cast<std::size_t>(write.ptr - written))) {
    return std::nullopt;
  }
  return value;
}

bool holds_space(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
  }
  return false;
}

// The fingerprint of a test: of every field its block holds, which lay the
// block out again byte for byte (up to its line ends), each text with its
// length before it so that no two tests run together alike.
Fingerprint fingerprint_of(const LoggedTest& test, FingerprintKey key) {
  FingerprintHasher hasher(key);
  const auto add_bytes = [&hasher](const void* bytes, std::size_t size) {
    hasher.add(std::string_view(static_cast<const char*>(bytes), size));
  };
  const auto add_text = [&add_bytes](std::string_view text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    add_bytes(&size, sizeof size);
    add_bytes(text.data(), text.size());
  };
  const auto add_time = [&add_bytes](const text::CivilTime& time) {
    const std::uint8_t parts[] = {time.month,  time.day,    time.hour,
                                  time.minute, time.second, time.weekday};
    add_bytes(&time.year, sizeof time.year);
    add_bytes(parts, sizeof parts);
  };
  add_text(test.site);
  add_text(test.name);
  add_time(test.end);
  add_time(test.start);
  add_text(test.elapsed);
  add_text(signs(test.operations).view());
  const std::int32_t numbers[] = {test.addend_limit, test.right, test.rating};
  add_bytes(numbers, sizeof numbers);
  return hasher.finish();
}

}  // namespace

}  // namespace records
