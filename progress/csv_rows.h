// The --csv output: every test as one row of comma-separated values, in
// the order read, under a header row:
//
//   started,ended,name,addend_limit,right,out_of,percent,grade,seconds,score,operations,review
//
// by RFC 4180: every row ends in CR LF; a field that holds a comma, a
// double quote, CR or LF is put in double quotes, with its quotes doubled.
// Times are "YYYY-MM-DDTHH:MM:SS" as logged (local time: the log names no
// zone), empty where the log has the placeholder; seconds are as logged
// ("95", "1e+06"); the operations are their names joined by '/'
// ("addition/subtraction", "multiplication"), never their signs, which a
// spreadsheet would take for a formula; review is 1 for a review of the
// operations' facts and 0 for a normal test. A row is written as its test is
// read, so memory stays the same however many tests there are.
//
// Names are made safe for the spreadsheet that opens the file and for the
// terminal it may be printed on: a name that starts with '=', '+', '-',
// '@', tab or CR, which a spreadsheet would take for a formula even in
// quotes, gets a leading '\'' so that it is read as text; control
// characters and bidi overrides show as '?', and bytes that are not UTF-8
// as U+FFFD (text::terminal_text), so the file is UTF-8 throughout, as a
// spreadsheet expects. The numbers are written as they are.
#ifndef PROGRESS_CSV_ROWS_H_
#define PROGRESS_CSV_ROWS_H_

#include <string>
#include <string_view>

#include "records/block_reader.h"

namespace progress {

// Appends the header row to `out`.
void append_csv_header(std::string* out);

// Appends `name` to `out` as a field made safe as above: guarded against a
// formula, shown safe, and quoted when it needs quotes. The facts' CSV
// shares it.
void append_csv_name(std::string_view name, std::string* out);

// Appends the row of `test` to `out`.
void append_csv_row(const records::LoggedTest& test, std::string* out);

}  // namespace progress

#endif  // PROGRESS_CSV_ROWS_H_
