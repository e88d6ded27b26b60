#include "records/answers_reader.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

#include "records/format.h"
#include "records/number_field.h"

namespace records {

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();

std::optional<std::string_view> take_field(std::string_view* rest, std::string* room);
bool parse_integer(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t* value);

// The fields of a line, read from the front in turn by RFC 4180: each is
// followed by a comma, and the line's last by the line's end. A quoted
// field with doubled quotes is put, unquoted, into the room given, which
// only the name may need.
class FieldReader {
 public:
  FieldReader(std::string_view line, std::string* room) : line_(line), rest_(line), room_(room) {}

  // The next field. Nothing when the line has ended, for a quote inside an
  // unquoted field, or for a quoted field not closed or followed by other
  // text.
  std::optional<std::string_view> text() {
    if (ended_) return std::nullopt;
    const std::optional<std::string_view> field = take_field(&rest_, room_);
    if (!field || !end_field()) return std::nullopt;
    return field;
  }

  // The next field, a number in [min, max] written as the drill writes
  // numbers (number_field.h), in `*value`. False as for text(), and for any
  // other field. An unquoted field is read where it stands: the number
  // ends where the field does.
  bool number(std::int64_t min, std::int64_t max, std::int64_t* value) {
    if (rest_.starts_with('"')) {
      const std::optional<std::string_view> field = text();
      return field && parse_integer(*field, min, max, value);
    }
    if (ended_) return false;
    const std::size_t size = read_number_field(rest_, min, max, value);
    if (size == 0) return false;
    rest_.remove_prefix(size);
    return end_field();
  }

  // The next field, one of `words`: its place among them in `*index`.
  // False as for text(), and for any other field. An unquoted field is
  // compared where it stands.
  bool one_of(std::span<const std::string_view> words, std::size_t* index) {
    if (ended_) return false;
    if (rest_.starts_with('"')) {
      const std::optional<std::string_view> field = text();
      if (!field) return false;
      const auto found = std::find(words.begin(), words.end(), *field);
      *index = static_cast<std::size_t>(found - words.begin());
      return found != words.end();
    }
    for (std::size_t at = 0; at < words.size(); ++at) {
      const std::string_view word = words[at];
      if (rest_.starts_with(word) && (rest_.size() == word.size() || rest_[word.size()] == ',')) {
        rest_.remove_prefix(word.size());
        *index = at;
        return end_field();
      }
    }
    return false;
  }

  // Whether the last field read was the line's last.
  bool ended() const { return ended_; }
  // How many bytes of the line the fields read so far take, with the comma
  // after the last.
  std::size_t read_size() const { return line_.size() - rest_.size(); }

 private:
  // Takes the comma after a field, or ends the line. False for other text.
  bool end_field() {
    if (rest_.empty()) {
      ended_ = true;
      return true;
    }
    if (rest_.front() != ',') return false;
    rest_.remove_prefix(1);
    return true;
  }

  std::string_view line_;
  std::string_view rest_;
  std::string* room_;
  bool ended_ = false;
};

bool read_problem(FieldReader* fields, Answer* answer);
bool unguard_name(std::string_view logged, std::string* name);
std::optional<std::int64_t> parse_started(std::string_view text);

}  // namespace

bool is_answers_header(std::string_view line) { return line == kAnswersHeader; }

const TestAnswers* AnswersReader::next() {
  std::string_view line;
  while (lines_.next(&line)) {
    if (take_line(line)) return &handed_;
  }
  if (ended_ && close_test()) return &handed_;
  return nullptr;
}

const ReadCounts& AnswersReader::finish() {
  // A last line without a line end is a write cut short: skipped.
  if (lines_.has_unended_line()) {
    const std::uint64_t number = ++counts_.lines;
    count_skipped(number, number, &open_range_, &counts_);
    lines_.finish();
  }
  close_skipped(&open_range_, &counts_);
  ended_ = true;
  return counts_;
}

// Reads one line, without its LF: a header line is passed over, a sound
// answer added to its test, any other line counted as skipped. Returns
// whether the line started a test, and the test before it is now handed
// out in handed_.
bool AnswersReader::take_line(std::string_view line) {
  const std::uint64_t number = ++counts_.lines;
  if (line.ends_with('\r')) line.remove_suffix(1);
  // A byte-order mark at the start of the file, or before a header where a
  // file saved by a spreadsheet was joined on, is passed over.
  if (line.starts_with(kByteOrderMark) &&
      (number == 1 || is_answers_header(line.substr(kByteOrderMark.size())))) {
    line.remove_prefix(kByteOrderMark.size());
  }
  if (is_answers_header(line)) return false;
  Answer answer;
  bool same_head = false;
  if (line.size() > kMaxLineLength || !read_line(line, &answer, &same_head)) {
    count_skipped(number, number, &open_range_, &counts_);
    return false;
  }
  ++counts_.tests;
  answer.line = number;
  const Test& open = tests_[open_];
  const bool starts = !same_head || answer.problem == 1 || open.size == 0 ||
                      answer.problem <= open.answers[open.size - 1].problem;
  bool closed = false;
  if (starts) {
    // A new head was read into the other test; the same head is copied.
    if (same_head) tests_[1 - open_].head = open.head;
    closed = close_test();
  }
  Test& test = tests_[open_];
  answer.started = test.head.started;
  answer.started_key = test.head.started_key;
  answer.name = test.head.name;
  answer.operations = test.head.operations;
  answer.limit = test.head.limit;
  test.answers[test.size++] = answer;
  if (fingerprints_) {
    const auto size = static_cast<std::uint32_t>(line.size());
    hasher_.add(std::string_view(reinterpret_cast<const char*>(&size), sizeof size));
    hasher_.add(line);
  }
  return closed;
}

// Reads a line's fields into `*answer`, and its head into the open test's
// when `*same_head` comes back true, else into the other test's. The head
// is the open test's when the line starts with its text and the comma
// after it: a head's text ends where its last field ends, so the line's
// head fields are then the open test's, read already. Fails when a field
// is not valid or the fields contradict each other.
bool AnswersReader::read_line(std::string_view line, Answer* answer, bool* same_head) {
  const Head& open = tests_[open_].head;
  *same_head = !open.text.empty() && line.size() > open.text.size() &&
               line[open.text.size()] == ',' && line.starts_with(open.text);
  if (!*same_head && !read_head(line, &tests_[1 - open_].head)) return false;
  const Head& head = *same_head ? open : tests_[1 - open_].head;
  FieldReader fields(line.substr(head.text.size() + 1), &name_room_);
  return read_problem(&fields, answer) && head.operations.has(answer->operation);
}

// Reads the head fields at the start of `line` into `*head`. Fails, with
// the head's text empty, when a field is not valid or no field follows.
bool AnswersReader::read_head(std::string_view line, Head* head) {
  static_assert(kStartedField == 0 && kNameField == 1 && kOperationsField == 2 &&
                kLimitField == 3 && kProblemField == 4);
  head->text.clear();
  FieldReader fields(line, &name_room_);
  const std::optional<std::string_view> started_text = fields.text();
  const std::optional<std::string_view> name = fields.text();
  if (!started_text || !name || !unguard_name(*name, &head->name)) return false;
  const std::optional<std::string_view> operations_text = fields.text();
  std::int64_t limit = 0;
  if (!operations_text || !fields.number(kInt32Min, kInt32Max, &limit) || fields.ended()) {
    return false;
  }
  const std::optional<std::int64_t> started = parse_started(*started_text);
  const std::optional<Operations> operations = read_names(*operations_text);
  if (!started || !operations) return false;
  head->text.assign(line.substr(0, fields.read_size() - 1));
  head->started.assign(*started_text);
  head->started_key = *started;
  head->operations = *operations;
  head->limit = static_cast<std::int32_t>(limit);
  return true;
}

// Hands out the open test, if it has any answers, in handed_, and opens
// the other. Returns whether it handed one out.
bool AnswersReader::close_test() {
  const Test& test = tests_[open_];
  const bool any = test.size > 0;
  if (any) {
    handed_.answers = std::span<const Answer>(test.answers.data(), test.size);
    handed_.fingerprint = fingerprints_ ? hasher_.finish() : Fingerprint{};
  }
  if (fingerprints_) hasher_ = FingerprintHasher(fingerprint_key_);
  open_ = 1 - open_;
  tests_[open_].size = 0;
  return any;
}

namespace {

// Takes one field from the front of `rest`, leaving the comma after it.
std::optional<std::string_view> take_field(std::string_view* rest, std::string* room) {
  if (!rest->starts_with('"')) {
    const std::string_view field = rest->substr(0, rest->find(','));
    if (field.find('"') != std::string_view::npos) return std::nullopt;
    rest->remove_prefix(field.size());
    return field;
  }
  // A quoted field: its view when it holds no doubled quote, else its text
  // with each doubled quote made single in `room`.
  std::size_t at = 1;
  bool doubled = false;
  while (true) {
    const std::size_t quote = rest->find('"', at);
    if (quote == std::string_view::npos) return std::nullopt;
    if (quote + 1 < rest->size() && (*rest)[quote + 1] == '"') {
      doubled = true;
      at = quote + 2;
      continue;
    }
    const std::string_view inside = rest->substr(1, quote - 1);
    rest->remove_prefix(quote + 1);
    if (!doubled) return inside;
    room->clear();
    for (std::size_t i = 0; i < inside.size(); ++i) {
      room->push_back(inside[i]);
      if (inside[i] == '"') ++i;  // the second of a doubled quote
    }
    return std::string_view(*room);
  }
}

// Reads the fields of the problem (from the fifth on, the line's last)
// into `answer`. Fails when a field is not valid or the fields contradict
// each other: the right answer is the result of the two numbers, and the
// answer is marked right exactly when it is that.
bool read_problem(FieldReader* fields, Answer* answer) {
  static_assert(kOperationField == 5 && kFirstField == 6 && kSecondField == 7 &&
                kCorrectField == 8 && kAnswerField == 9 && kRightField == 10 &&
                kMillisecondsField == 11 && kAnswerFields == 12);
  std::int64_t problem = 0;
  if (!fields->number(1, kProblemCount, &problem)) return false;
  std::size_t kind = 0;
  if (!fields->one_of(kOperationNames, &kind)) return false;
  const auto operation = static_cast<Operation>(kind);
  std::int64_t first = 0, second = 0, correct = 0, given = 0, right = 0, milliseconds = 0;
  if (!fields->number(kInt32Min, kInt32Max, &first) ||
      !fields->number(kInt32Min, kInt32Max, &second) ||
      !fields->number(kInt64Min, kInt64Max, &correct) ||
      !fields->number(kInt32Min, kInt32Max, &given) || !fields->number(0, 1, &right) ||
      !fields->number(0, kUint32Max, &milliseconds) || !fields->ended() ||
      result_of(operation, first, second) != correct || (right == 1) != (given == correct)) {
    return false;
  }
  answer->problem = static_cast<std::int32_t>(problem);
  answer->operation = operation;
  answer->first = first;
  answer->second = second;
  answer->correct = correct;
  answer->answer = given;
  answer->right = right == 1;
  answer->milliseconds = static_cast<std::uint32_t>(milliseconds);
  return true;
}

// The name as records.txt logs it, in `*name`: at its start and after each
// ';', the one '\'' of the guard (answers_format.h) taken away. Fails on a
// name the drill cannot log: too long, with whitespace or a NUL, or with a
// '\'' before any other byte at the start of a part.
bool unguard_name(std::string_view logged, std::string* name) {
  name->clear();
  for (std::size_t at = 0; at < logged.size(); ++at) {
    const char c = logged[at];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0') {
      return false;
    }
    const bool part_starts = at == 0 || logged[at - 1] == ';';
    if (part_starts && c == '\'') {
      if (at + 1 == logged.size() ||
          kGuardedStarts.find(logged[at + 1]) == std::string_view::npos) {
        return false;
      }
      continue;  // the guard
    }
    name->push_back(c);
  }
  return name->size() <= kMaxNameLength;
}

// A whole field that is a number in [min, max], written as the drill
// writes numbers (number_field.h: no '+', no leading zero, no "-0"), in
// `*value`. False for any other text.
bool parse_integer(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t* value) {
  return !text.empty() && read_number_field(text, min, max, value) == text.size();
}

// "YYYY-MM-DDTHH:MM:SS" packed into a number that grows with the time.
// Fails on any other shape or a field out of its range.
std::optional<std::int64_t> parse_started(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  struct Part {
    std::size_t at, size;
    std::int64_t min, max, span;
  };
  constexpr Part kParts[] = {{0, 4, 0, 9999, 10000}, {5, 2, 1, 12, 13},  {8, 2, 1, 31, 32},
                             {11, 2, 0, 23, 24},     {14, 2, 0, 59, 60}, {17, 2, 0, 60, 61}};
  std::int64_t key = 0;
  for (const Part& part : kParts) {
    std::int64_t value = 0;
    for (std::size_t i = part.at; i < part.at + part.size; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    if (value < part.min || value > part.max) return std::nullopt;
    key = key * part.span + value;
  }
  return key;
}

}  // namespace

}  // namespace records
