// The texts that every output of mathdrill-progress shows in the same way:
// logged times as ISO 8601 dates, and numbers written without locale or
// printf (whole, rounded to a tenth, or to a whole number), and the kind of
// a test and the names of operations as a person reads them. The table, the --child listing, the
// CSV rows, the page and the messages use them.
#ifndef PROGRESS_OUTPUT_TEXT_H_
#define PROGRESS_OUTPUT_TEXT_H_

#include <cstdint>
#include <string>

#include "records/block_reader.h"
#include "records/operations.h"
#include "records/timestamp.h"

namespace progress {

// Appends "YYYY-MM-DD" to `out`: the year with at least four digits, a '-'
// before a negative one ("0099-01-05", "-0005-03-01", "12026-12-08").
// Nothing when the time is unknown.
void append_iso_date(const text::CivilTime& time, std::string* out);

// Appends the date, `separator`, then "HH:MM:SS" to `out`:
// "2026-12-08T10:04:00" with 'T'. Nothing when the time is unknown.
void append_iso_date_time(const text::CivilTime& time, char separator, std::string* out);

// Appends the decimal text of `value` to `out`.
void append_integer(std::int64_t value, std::string* out);

// The decimal text of `value`.
std::string integer_text(std::int64_t value);

// `value` rounded to the nearest tenth, without the ".0" of a whole number:
// "41", "40.5", "-5", "1000000". Values of a billion or more in size are
// written in the shortest exponent form ("1e+100").
std::string tenths_text(double value);

// `value` rounded to the nearest whole number, halves away from zero.
std::string rounded_text(double value);

// Appends the kind of a test as the table and the --child listing show it
// to `out`: its operations' signs, and for a review of their facts the
// word review after them, in the person's language ("+-", "x/ review").
void append_kind_signs(records::Operations operations, bool review, std::string* out);

// The name of `operation` in the person's language: "addition",
// "multiplication".
const char* operation_name(records::Operation operation);

// The names of `operations` in the person's language, joined by '/', as
// the page's headings name a kind of test: "addition/subtraction".
std::string operation_names(records::Operations operations);

}  // namespace progress

#endif  // PROGRESS_OUTPUT_TEXT_H_
