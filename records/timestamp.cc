#include "records/timestamp.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "records/format.h"
#include "records/number_field.h"
#include "text/number_format.h"

namespace records {

namespace {

// Where the parts of a timestamp text start: the hours, minutes and
// seconds, and the year with the space before it.
constexpr std::size_t kHourAt = 11;
constexpr std::size_t kMinuteAt = 14;
constexpr std::size_t kSecondAt = 17;
constexpr std::size_t kYearAt = 19;

template <std::size_t Count>
std::string_view name_of(const std::array<std::string_view, Count>& names, int index);
void put_number(Timestamp& text, std::int64_t value, std::size_t width, char fill);
std::optional<int> name_index(std::string_view names, std::string_view name);
std::optional<int> two_digits(std::string_view text, int max);
std::optional<std::int64_t> parse_year(std::string_view text);
int days_in_month(std::int64_t year, int month);
int weekday_of(std::int64_t year, int month, int day);
char* put_two_digits(std::uint8_t value, char* at);

}  // namespace

char* put_iso_date(const text::CivilTime& time, char* at) {
  if (!time.known()) return at;
  if (time.year < 0) *at++ = '-';
  const std::uint64_t year = time.year < 0 ? 0 - static_cast<std::uint64_t>(time.year)
                                           : static_cast<std::uint64_t>(time.year);
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, year).ptr;
  for (auto size = end - digits; size < 4; ++size) *at++ = '0';
  at = std::copy(static_cast<const char*>(digits), end, at);
  *at++ = '-';
  at = put_two_digits(time.month, at);
  *at++ = '-';
  return put_two_digits(time.day, at);
}

char* put_iso_date_time(const text::CivilTime& time, char separator, char* at) {
  if (!time.known()) return at;
  at = put_iso_date(time, at);
  *at++ = separator;
  at = put_two_digits(time.hour, at);
  *at++ = ':';
  at = put_two_digits(time.minute, at);
  *at++ = ':';
  return put_two_digits(time.second, at);
}

Timestamp timestamp_text(const std::optional<text::CivilTime>& time, const DateNames& names) {
  Timestamp text;
  if (!time || !time->known()) return text << kUnknownTime;
  text << name_of(names.weekdays, time->weekday) << " " << name_of(names.months, time->month - 1)
       << " ";
  put_number(text, time->day, 2, '0');
  text << " ";
  put_number(text, time->hour, 2, '0');
  text << ":";
  put_number(text, time->minute, 2, '0');
  text << ":";
  put_number(text, time->second, 2, '0');
  text << " ";
  put_number(text, time->year, 4, ' ');
  return text;
}

std::optional<text::CivilTime> read_timestamp(std::string_view text) {
  if (text == kUnknownTime) return text::CivilTime{};
  if (text.size() < kUnknownTime.size() || text[3] != ' ' || text[7] != ' ' || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':' || text[19] != ' ') {
    return std::nullopt;
  }
  // The text is long enough for every field.
  const char* const at = text.data();
  const std::optional<int> weekday = name_index(kDayNames, std::string_view(at, 3));
  const std::optional<int> month = name_index(kMonthNames, std::string_view(at + 4, 3));
  const std::optional<int> day = two_digits(std::string_view(at + 8, 2), 31);
  const std::optional<int> hour = two_digits(std::string_view(at + kHourAt, 2), 23);
  const std::optional<int> minute = two_digits(std::string_view(at + kMinuteAt, 2), 59);
  const std::optional<int> second = two_digits(std::string_view(at + kSecondAt, 2), 60);
  const std::optional<std::int64_t> year = parse_year(std::string_view(at + 20, text.size() - 20));
  if (!weekday || !month || !day || !hour || !minute || !second || !year || *day < 1 ||
      *day > days_in_month(*year, *month + 1) || weekday_of(*year, *month + 1, *day) != *weekday) {
    return std::nullopt;
  }
  return text::CivilTime{.year = *year,
                         .month = static_cast<std::uint8_t>(*month + 1),
                         .day = static_cast<std::uint8_t>(*day),
                         .hour = static_cast<std::uint8_t>(*hour),
                         .minute = static_cast<std::uint8_t>(*minute),
                         .second = static_cast<std::uint8_t>(*second),
                         .weekday = static_cast<std::uint8_t>(*weekday)};
}

bool TimestampReader::read(std::string_view text, text::CivilTime* time) {
  if (same_date(text)) {
    const std::optional<int> hour = two_digits(text.substr(kHourAt, 2), 23);
    const std::optional<int> minute = two_digits(text.substr(kMinuteAt, 2), 59);
    const std::optional<int> second = two_digits(text.substr(kSecondAt, 2), 60);
    if (!hour || !minute || !second || text[kMinuteAt - 1] != ':' || text[kSecondAt - 1] != ':') {
      return false;
    }
    *time = last_time_;
    time->hour = static_cast<std::uint8_t>(*hour);
    time->minute = static_cast<std::uint8_t>(*minute);
    time->second = static_cast<std::uint8_t>(*second);
    return true;
  }
  const std::optional<text::CivilTime> read = read_timestamp(text);
  if (!read) return false;
  *time = *read;
  if (read->known()) {
    last_size_ = text.size() <= sizeof last_text_ ? text.size() : 0;
    std::memcpy(last_text_, text.data(), last_size_);
    last_time_ = *read;
  }
  return true;
}

// Whether `text` differs from the last text kept at most in its time of
// day, "hh:mm:ss" from kHourAt up to kYearAt.
bool TimestampReader::same_date(std::string_view text) const {
  if (text.size() != last_size_ || text.size() <= kYearAt) return false;
  const std::string_view last(last_text_, last_size_);
  return text.substr(0, kHourAt) == last.substr(0, kHourAt) &&
         text.substr(kYearAt) == last.substr(kYearAt);
}

namespace {

// The name number `index` of `names`; the first when `index` is out of
// range.
template <std::size_t Count>
std::string_view name_of(const std::array<std::string_view, Count>& names, int index) {
  return names[index >= 0 && static_cast<std::size_t>(index) < Count
                   ? static_cast<std::size_t>(index)
                   : 0];
}

// Appends `value` as printf's "%0Nd" (`fill` '0': zeros after the sign) or
// "%Nd" (`fill` ' ': spaces before it) writes it, N being `width`.
void put_number(Timestamp& text, std::int64_t value, std::size_t width, char fill) {
  const text::NumberText number = text::format_integer(value);
  std::string_view digits = number.view();
  if (fill == '0' && value < 0) {
    text << "-";
    digits.remove_prefix(1);
    width = width > 0 ? width - 1 : 0;
  }
  for (std::size_t size = digits.size(); size < width; ++size) text << std::string_view(&fill, 1);
  text << digits;
}

// The index of a three-letter name among `names`, three letters each.
std::optional<int> name_index(std::string_view names, std::string_view name) {
  for (std::size_t at = 0; at + 3 <= names.size(); at += 3) {
    if (names[at] == name[0] && names[at + 1] == name[1] && names[at + 2] == name[2]) {
      return static_cast<int>(at / 3);
    }
  }
  return std::nullopt;
}

// "%02d" of 0..max.
std::optional<int> two_digits(std::string_view text, int max) {
  if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return std::nullopt;
  const int value = (text[0] - '0') * 10 + (text[1] - '0');
  if (value > max) return std::nullopt;
  return value;
}

// "%4d": an integer right-aligned in four places, so shorter ones have
// leading spaces and longer ones none.
std::optional<std::int64_t> parse_year(std::string_view text) {
  const std::size_t digits = text.find_first_not_of(' ');
  if (digits == std::string_view::npos || (digits > 0 && text.size() != 4)) return std::nullopt;
  constexpr std::int64_t kLimit = 999'999'999'999'999'999;
  std::int64_t year = 0;
  const std::string_view number(text.data() + digits, text.size() - digits);
  if (read_number_field(number, -kLimit, kLimit, &year) != number.size()) return std::nullopt;
  return year;
}

// The year of 2000..2399 with the same calendar as `year`: the Gregorian
// calendar repeats every 400 years, which are a whole number of weeks.
std::int64_t cycle_year(std::int64_t year) { return ((year % 400) + 400) % 400 + 2000; }

int days_in_month(std::int64_t year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const std::int64_t y = cycle_year(year);
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// 0 (Sunday)..6, counted in days from 0000-03-01, a Wednesday.
int weekday_of(std::int64_t year, int month, int day) {
  const std::int64_t y = cycle_year(year) - (month <= 2 ? 1 : 0);
  const int m = month > 2 ? month - 3 : month + 9;
  const std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
  return static_cast<int>((days + 3) % 7);
}

// Writes "%02d" of a part of a date or a time of day at `at`; a value
// beyond 99, which no known time has, shows as 99.
char* put_two_digits(std::uint8_t value, char* at) {
  const int shown = std::min<int>(value, 99);
  *at++ = static_cast<char>('0' + shown / 10);
  *at++ = static_cast<char>('0' + shown % 10);
  return at;
}

}  // namespace

}  // namespace records
