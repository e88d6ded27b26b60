#include "progress/output_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "console/language.h"
#include "text/placeholders.h"

namespace progress {

// Both are made by the one writer of dates that answers.csv uses, so that
// --child's join of answers to tests compares texts made alike.
void append_iso_date(const text::CivilTime& time, std::string* out) {
  if (!time.known()) return;
  char text[records::kIsoDateTimeRoom];
  out->append(text, records::put_iso_date(time, text));
}

void append_iso_date_time(const text::CivilTime& time, char separator, std::string* out) {
  if (!time.known()) return;
  char text[records::kIsoDateTimeRoom];
  out->append(text, records::put_iso_date_time(time, separator, text));
}

void append_integer(std::int64_t value, std::string* out) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out->append(digits, result.ptr);
}

std::string integer_text(std::int64_t value) {
  std::string text;
  append_integer(value, &text);
  return text;
}

std::string tenths_text(double value) {
  char digits[64];
  if (!(std::fabs(value) < 1e9)) {
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
  }
  const double tenths = std::round(value * 10);
  const auto whole = static_cast<std::int64_t>(tenths / 10);
  const auto tenth = static_cast<std::int64_t>(std::fabs(tenths - static_cast<double>(whole) * 10));
  std::string text;
  // -0.5 rounds to "-0.5": its whole part is 0, so the sign is written here.
  if (tenths < 0 && whole == 0) text.push_back('-');
  append_integer(whole, &text);
  if (tenth != 0) {
    text.push_back('.');
    text.push_back(static_cast<char>('0' + tenth));
  }
  return text;
}

std::string rounded_text(double value) {
  return integer_text(static_cast<std::int64_t>(std::round(value)));
}

void append_kind_signs(records::Operations operations, bool review, std::string* out) {
  const std::string_view signs = records::signs(operations).view();
  if (!review) {
    out->append(signs);
    return;
  }
  // TRANSLATORS: the kind of a test in a column of the table, a review of
  // the facts a child is missing; {1} is the operations' signs, such as +-
  // or x/. Keep it short.
  out->append(text::filled(console::translate_in_context("kind of test", "{1} review"), {signs}));
}

const char* operation_name(records::Operation operation) {
  switch (operation) {
    case records::Operation::addition:
      // TRANSLATORS: an operation, in a column of --facts, a grid's
      // heading and the page's headings ("addition/subtraction").
      return console::translate_in_context("name of an operation", "addition");
    case records::Operation::subtraction:
      // TRANSLATORS: an operation, as "addition" above.
      return console::translate_in_context("name of an operation", "subtraction");
    case records::Operation::multiplication:
      // TRANSLATORS: an operation, as "addition" above.
      return console::translate_in_context("name of an operation", "multiplication");
    case records::Operation::division:
      break;
  }
  // TRANSLATORS: an operation, as "addition" above.
  return console::translate_in_context("name of an operation", "division");
}

std::string operation_names(records::Operations operations) {
  std::string names;
  for (int index = 0; index < operations.count(); ++index) {
    if (index > 0) names.push_back('/');
    names.append(operation_name(operations.at(index)));
  }
  return names;
}

}  // namespace progress
