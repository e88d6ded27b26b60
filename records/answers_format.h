// The answers.csv format: one line per problem of every finished test, kept
// beside records.txt so that mathdrill-progress can tell which facts a
// child knows. The drill appends a test's lines when the test ends;
// mathdrill-progress reads them back. This header holds the fixed texts
// that both sides share. A file starts with the header line, and every line
// ends in CR LF, as in records.txt:
//
//   started,name,operations,limit,problem,operation,first,second,correct,answer,right,milliseconds
//   2026-12-08T10:00:00,Ann,addition/subtraction,10,1,subtraction,15,7,8,8,1,2140
#ifndef RECORDS_ANSWERS_FORMAT_H_
#define RECORDS_ANSWERS_FORMAT_H_

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace records {

// The first line of every answers file, without its line end. A file whose
// first line (after a byte-order mark) is this text is read as answers.
inline constexpr std::string_view kAnswersHeader =
    "started,name,operations,limit,problem,operation,first,second,correct,answer,right,"
    "milliseconds";

// The fields of a line, in the header's order: each one's index in a line,
// and their count.
enum AnswerField : std::size_t {
  kStartedField,
  kNameField,
  kOperationsField,
  kLimitField,
  kProblemField,
  kOperationField,
  kFirstField,
  kSecondField,
  kCorrectField,
  kAnswerField,
  kRightField,
  kMillisecondsField,
  kAnswerFields
};
static_assert(std::ranges::count(kAnswersHeader, ',') + 1 == kAnswerFields,
              "the header names every field of a line");

// The bytes that get a '\'' before them where a part of a name starts (at
// its start, and after each ';'): those a spreadsheet starts a formula
// with, so that none makes a formula of a name, even one that splits on
// ';', and the '\'' itself, so that a reader always takes exactly one
// '\'' away.
inline constexpr std::string_view kGuardedStarts = "=+-@'";
// A name that holds one of these is quoted, as RFC 4180 says, each '"'
// doubled. ';' is among them for the spreadsheets that split on it.
inline constexpr std::string_view kQuotedBytes = ",;\"";

// mathdrill-progress's own CSV (--csv) guards a field in the same way, with
// its own set: the bytes that start a formula in a cell, tab and CR among
// them, as its names are shown, not read back.
inline constexpr std::string_view kProgressCsvGuardedStarts = "=+-@\t\r";
// A field of its own CSV that holds one of these is quoted: the line ends
// too, which a name shown may hold.
inline constexpr std::string_view kProgressCsvQuotedBytes = ",;\"\r\n";

// The file the drill appends answers to, beside records.txt.
inline constexpr std::string_view kAnswersFileName = "answers.csv";

}  // namespace records

#endif  // RECORDS_ANSWERS_FORMAT_H_
