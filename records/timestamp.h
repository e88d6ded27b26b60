// The timestamp text of records.txt and of the drill's console report: a
// local time laid out as "%.3s %.3s %02d %02d:%02d:%02d %4d" of weekday,
// month, day, hours, minutes, seconds and year, e.g.
// "Tue Dec 08 22:42:40 2026", with the names and the placeholder of
// format.h, written and read back here with one time type, text::CivilTime.
// Written in a fixed buffer, without the heap, by the block writer and the
// drill's report; read by the block reader. The screen shows the same layout
// with the names of the person's language (DateNames); the block always
// has the English names.
#ifndef RECORDS_TIMESTAMP_H_
#define RECORDS_TIMESTAMP_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/format.h"
#include "text/civil_time.h"
#include "text/text_buffer.h"

namespace records {

// A timestamp text, without a line end. Room for any values of the fields,
// however far out of range.
using Timestamp = text::TextBuffer<80>;

// The abbreviated names of the weekdays (Sunday first) and of the months
// (January first) that a timestamp text shows.
struct DateNames {
  std::array<std::string_view, 7> weekdays;
  std::array<std::string_view, 12> months;
};

// The three-letter names of kDayNames and kMonthNames, as records.txt has
// them.
inline constexpr DateNames kEnglishDateNames = [] {
  DateNames names;
  for (std::size_t day = 0; day < names.weekdays.size(); ++day) {
    names.weekdays[day] = kDayNames.substr(3 * day, 3);
  }
  for (std::size_t month = 0; month < names.months.size(); ++month) {
    names.months[month] = kMonthNames.substr(3 * month, 3);
  }
  return names;
}();

// The timestamp text of a local time, with the weekday and month from
// `names` (records.txt keeps the English ones). With no time (the clock
// could not be read, or the time has no local breakdown) it is
// kUnknownTime, of the same shape and length, and so is a time that is not
// known. A weekday or month out of range shows as the first name (Sun,
// Jan). Names too long for the buffer are cut, never written beyond it.
Timestamp timestamp_text(const std::optional<text::CivilTime>& time,
                         const DateNames& names = kEnglishDateNames);

// The time a timestamp text stands for; for the placeholder, a time that is
// not known (all zero). Nothing for an unknown weekday or month name, a day
// the month does not have, a weekday that does not fall on that date (by the
// Gregorian calendar), hours past 23, minutes past 59, seconds past 60, a
// year not laid out as "%4d" or of more than 18 digits, or any other text.
std::optional<text::CivilTime> read_timestamp(std::string_view text);

// The most bytes that put_iso_date_time() writes: a '-', the 20 digits of
// the largest 64-bit magnitude, and "-MM-DDTHH:MM:SS".
inline constexpr std::size_t kIsoDateTimeRoom = 1 + 20 + 15;

// Writes "YYYY-MM-DD" at `at`, which has room for kIsoDateTimeRoom bytes:
// the year with at least four digits, a '-' before a negative one
// ("0099-01-05", "-0005-03-01", "12026-12-08"). Writes nothing when the
// time is unknown. Returns the end of what it wrote.
char* put_iso_date(const text::CivilTime& time, char* at);

// Writes the date, `separator`, then "HH:MM:SS" at `at`, as above:
// "2026-12-08T10:04:00" with 'T'. This is the start of a test as
// answers.csv writes it, and as mathdrill-progress's --child listing joins
// it to the answers of the test, so both come from here.
char* put_iso_date_time(const text::CivilTime& time, char separator, char* at);

// Reads the timestamps of a log, which holds many of one day: a text of the
// same date as the last one read that gave a known time is read by its time
// of day alone, as the rest of it was read before. The block reader keeps
// one.
class TimestampReader {
 public:
  // The time of `text` in `*time`, as read_timestamp reads it. False, with
  // `*time` as it was, when the text is no timestamp.
  bool read(std::string_view text, text::CivilTime* time);

 private:
  bool same_date(std::string_view text) const;

  // The last text that gave a known time, and that time. Every timestamp
  // read_timestamp() takes fits: a year has at most 18 digits.
  char last_text_[48] = {};
  std::size_t last_size_ = 0;
  text::CivilTime last_time_;
};

}  // namespace records

#endif  // RECORDS_TIMESTAMP_H_
