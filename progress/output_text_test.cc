/*
 * Checks the texts that every output shares against fixed cases: dates and date-times, numbers
 * rounded to tenths or whole numbers, and the names and signs of kinds of test. Each test runs a
 * table of inputs through the function and compares the exact text, so any change of format shows
 * up here.
 */
#include "progress/output_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace progress {
namespace {

// One time with the date and date-time texts it must give. The default time is unknown and expects
// empty texts.
struct DateCase {
  text::CivilTime time;
  std::string_view date;
  std::string_view date_time;  // with ' ' between date and time
};

TEST(IsoDateTest, WritesTheDateOrNothing) {
  const DateCase cases[] = {
      {.time = {.year = 2026, .month = 12, .day = 8, .hour = 10, .minute = 4, .second = 5},
       .date = "2026-12-08",
       .date_time = "2026-12-08 10:04:05"},
      {.time = {.year = 99, .month = 1, .day = 5},
       .date = "0099-01-05",
       .date_time = "0099-01-05 00:00:00"},
      {.time = {.year = -5, .month = 3, .day = 1, .second = 60},
       .date = "-0005-03-01",
       .date_time = "-0005-03-01 00:00:60"},
      {.time = {.year = 12026, .month = 12, .day = 8, .hour = 23, .minute = 59},
       .date = "12026-12-08",
       .date_time = "12026-12-08 23:59:00"},
      // Four digits or more.
      {.time = {.year = 0, .month = 1, .day = 1},
       .date = "0000-01-01",
       .date_time = "0000-01-01 00:00:00"},
      {.time = {.year = 9999, .month = 12, .day = 31},
       .date = "9999-12-31",
       .date_time = "9999-12-31 00:00:00"},
      {.time = {.year = 10000, .month = 1, .day = 1},
       .date = "10000-01-01",
       .date_time = "10000-01-01 00:00:00"},
      {.time = {.year = std::numeric_limits<std::int64_t>::min(), .month = 1, .day = 1},
       .date = "-9223372036854775808-01-01",
       .date_time = "-9223372036854775808-01-01 00:00:00"},
      {.time = {}, .date = "", .date_time = ""},  // unknown
  };
  for (const DateCase& c : cases) {
    // Starting from "x" checks that append_iso_date appends rather than replaces, and that an
    // unknown time leaves the string as it was.
    std::string date = "x";
    append_iso_date(c.time, &date);
    EXPECT_EQ(date, "x" + std::string(c.date));
    std::string date_time;
    append_iso_date_time(c.time, ' ', &date_time);
    EXPECT_EQ(date_time, c.date_time);
  }
}

struct TenthsCase {
  double value;
  std::string_view text;
};

TEST(TenthsTextTest, RoundsToATenthWithoutAWholeNumbersPoint) {
  // 40.04 becomes 400 tenths and loses its point, while 40.06 becomes 401 tenths, giving "40.1".
  // -2.5e9 is past 1e9 in size, so it takes the exponent form.
  const TenthsCase cases[] = {
      {.value = 41, .text = "41"},        {.value = 40.5, .text = "40.5"},
      {.value = 40.04, .text = "40"},     {.value = 40.06, .text = "40.1"},
      {.value = -5, .text = "-5"},        {.value = -0.5, .text = "-0.5"},
      {.value = 0, .text = "0"},          {.value = 1e6, .text = "1000000"},
      {.value = 1e100, .text = "1e+100"}, {.value = -2.5e9, .text = "-2.5e+09"},
  };
  for (const TenthsCase& c : cases) EXPECT_EQ(tenths_text(c.value), c.text) << c.value;
  EXPECT_EQ(rounded_text(87.5), "88");
  // std::round takes halves away from zero, so -0.5 gives "-1", not "0".
  EXPECT_EQ(rounded_text(-0.5), "-1");
  // The smallest int64 is written as a subtraction, since 9223372036854775808 alone does not fit
  // the type before it is negated.
  EXPECT_EQ(integer_text(-9223372036854775807 - 1), "-9223372036854775808");
}

// With no language chosen, the names a person reads are the files' words,
// for every set of operations.
TEST(OperationNamesTest, AreTheRecordsNamesInEnglish) {
  // Each bit pattern from 1 to all bits set picks a non-empty set of operations, with bit k
  // standing for the kind of value k; for example, bits 5 picks kinds 0 and 2.
  for (unsigned bits = 1; bits < 1u << records::kOperationKinds; ++bits) {
    std::optional<records::Operations> operations;
    for (int kind = 0; kind < records::kOperationKinds; ++kind) {
      if ((bits >> kind & 1u) == 0) continue;
      const auto operation = static_cast<records::Operation>(kind);
      // The first kind picked starts the set with only(), and each later one is added with with().
      operations = operations ? operations->with(operation) : records::Operations::only(operation);
    }
    EXPECT_EQ(operation_names(*operations), records::names(*operations).view()) << bits;
  }
  std::string kind;
  // With review true, the signs go through the "{1} review" pattern.
  append_kind_signs(records::Operations::mixed_addition_subtraction(), true, &kind);
  EXPECT_EQ(kind, "+- review");
}

}  // namespace
}  // namespace progress
