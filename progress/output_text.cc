#include "progress/output_text.h"

#include <charconv>
#include <cmath>

namespace progress {

namespace {

// The most bytes of a date and time: a '-', the 19 digits of the largest
// 64-bit year, and "-MM-DDTHH:MM:SS".
constexpr std::size_t kDateTimeRoom = 1 + 19 + 15;

char* put_date(const text::CivilTime& time, char* at);
char* put_year(std::int64_t year, char* at);
char* put_two_digits(int value, char* at);

}  // namespace

void append_iso_date(const text::CivilTime& time, std::string* out) {
  if (!time.known()) return;
  char text[kDateTimeRoom];
  out->append(text, put_date(time, text));
}

void append_iso_date_time(const text::CivilTime& time, char separator, std::string* out) {
  if (!time.known()) return;
  char text[kDateTimeRoom];
  char* at = put_date(time, text);
  *at++ = separator;
  at = put_two_digits(time.hour, at);
  *at++ = ':';
  at = put_two_digits(time.minute, at);
  *at++ = ':';
  at = put_two_digits(time.second, at);
  out->append(text, at);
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

namespace {

// Writes "YYYY-MM-DD" at `at`, and returns the end of what it wrote.
char* put_date(const text::CivilTime& time, char* at) {
  at = put_year(time.year, at);
  *at++ = '-';
  at = put_two_digits(time.month, at);
  *at++ = '-';
  return put_two_digits(time.day, at);
}

// Writes the year with at least four digits, after a '-' when it is
// negative, at `at`, and returns the end of what it wrote.
char* put_year(std::int64_t year, char* at) {
  if (year < 0) *at++ = '-';
  // The magnitude, without overflow at the smallest value.
  std::uint64_t rest =
      year < 0 ? 0 - static_cast<std::uint64_t>(year) : static_cast<std::uint64_t>(year);
  char digits[20];  // the last digit first
  int size = 0;
  do {
    digits[size++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  for (int zeros = 4 - size; zeros > 0; --zeros) *at++ = '0';
  while (size > 0) *at++ = digits[--size];
  return at;
}

// Writes `value`, 0 to 99 (a month, a day, a part of the time of day), as
// two digits at `at`, and returns the end of what it wrote.
char* put_two_digits(int value, char* at) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
  return at + 2;
}

}  // namespace

}  // namespace progress
