/*
 * Holds the out-of-line members of the in-memory doubles and the UTC breakdown they share.
 * MemoryFileOpener::open copies an appender's file() at the moment of opening, so a source sees
 * what was appended by then and nothing later. FakeClock::local_time goes through utc_time.
 */
#include "tests/support/fakes.h"

namespace testing_support {

files::Status MemoryAppender::append(std::string_view block, files::LockWait* wait) {
  // Every call is logged, even one that is refused.
  if (journal != nullptr) journal->push_back(name_);
  // The wait is reported before the refusal check, so refused appends also say they waited.
  if (waits && wait != nullptr) wait->say_waiting();
  if (!refusal_.empty()) return files::Status::failed(std::string_view(refusal_));
  // The header goes only into a file absent or empty and not yet appended to; a refused append
  // writes none.
  if (existing.value_or("").empty() && contents_.empty() && !header_.empty())
    contents_.append(header_).append("\r\n");
  contents_.append(block);
  ++blocks_;
  return {};
}

std::unique_ptr<ByteSource> MemoryFileOpener::open(std::string_view name) {
  // Each name is logged, even one that cannot be opened.
  opened.emplace_back(name);
  const auto found = files.find(name);
  if (found == files.end()) return nullptr;
  const std::optional<std::string> bytes = found->second->file();
  if (!bytes) return nullptr;
  return std::make_unique<StringSource>(*bytes, chunk);
}

std::optional<std::string> MemoryAppender::file() const {
  // An existing empty string still counts as a file.
  if (!existing && contents_.empty()) return std::nullopt;
  return existing.value_or("") + contents_;
}

std::optional<CivilTime> utc_time(CalendarTime time) {
  // About a billion years either way keeps every step below in range.
  constexpr CalendarTime kLimit = CalendarTime{1} << 55;
  if (time > kLimit || time < -kLimit) return std::nullopt;
  CalendarTime days = time / 86400;
  CalendarTime seconds = time % 86400;
  // Makes the division round down: time -1 gives days -1 and 86399 seconds, 23:59:59 the day
  // before.
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  CivilTime civil;
  civil.hour = static_cast<std::uint8_t>(seconds / 3600);
  civil.minute = static_cast<std::uint8_t>(seconds / 60 % 60);
  civil.second = static_cast<std::uint8_t>(seconds % 60);
  // 1970-01-01 was a Thursday.
  civil.weekday = static_cast<std::uint8_t>(((days % 7) + 11) % 7);
  // Days to civil date, counting in 400-year eras from 0000-03-01.
  CalendarTime z = days + 719468;
  // Rounds down for negative z.
  CalendarTime era = (z >= 0 ? z : z - 146096) / 146097;
  CalendarTime day_of_era = z - era * 146097;
  CalendarTime year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  CalendarTime day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  CalendarTime month_index = (5 * day_of_year + 2) / 153;  // 0 = March
  civil.day = static_cast<std::uint8_t>(day_of_year - (153 * month_index + 2) / 5 + 1);
  civil.month = static_cast<std::uint8_t>(month_index < 10 ? month_index + 3 : month_index - 9);
  civil.year = year_of_era + era * 400 + (civil.month <= 2 ? 1 : 0);
  return civil;
}

std::optional<CalendarTime> FakeClock::now() {
  // Counted even when there is no reading.
  ++taken_;
  if (readings_.empty()) return std::nullopt;
  // After the last reading, next_ stops and that reading repeats.
  std::size_t index = next_ < readings_.size() ? next_++ : readings_.size() - 1;
  return readings_[index];
}

}  // namespace testing_support
