// Reading answers.csv back (answers_format.h), for mathdrill-progress's
// facts: the answers of one test at a time. Like BlockReader, the file
// comes in pieces of any size, cut into whole lines (log_lines.h); each
// line is split into its fields once, and the fields that name its test
// (start, name, operations, limit) are read only when they differ from the
// last line's. Lines may end in CR LF or LF alone, and a header line is
// passed over wherever it stands (two files joined into one), as is a
// UTF-8 byte-order mark before the first line or before a header line.
//
// A line is sound when it has exactly kAnswerFields fields, each valid:
// the start "YYYY-MM-DDTHH:MM:SS", a name of at most kMaxNameLength bytes
// without whitespace, operations named and joined by '/' in canonical
// order, a whole-number limit, a problem 1 to kProblemCount, an operation
// among the test's, whole numbers for first, second, correct and answer
// (every number written as the drill writes it: no '+', no leading zero),
// with correct the result of first and second, right "1" exactly when the
// answer is correct, else "0", and a count of milliseconds. Every other
// line is skipped and counted by line numbers in records::ReadCounts, as
// BlockReader counts damaged blocks, for the message about the file; its
// `tests` counts the answers read.
//
// The sound lines of one test follow each other. A test starts at its
// problem 1, at a line whose start, name, operations or limit differ from
// the line before, or at a problem that does not follow the one before
// (the drill writes problems 1 to kProblemCount in order), whichever comes
// first; so two tests with the same start and name (two children of one
// name, or a test and its copy) are two tests, and a test has at most
// kProblemCount answers. Asked to, the reader gives each test the keyed
// fingerprint of all its lines, as BlockReader does for a block, so that a
// test read twice can be told.
#ifndef RECORDS_ANSWERS_READER_H_
#define RECORDS_ANSWERS_READER_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/answers_format.h"
#include "records/fingerprint.h"
#include "records/format.h"
#include "records/log_lines.h"
#include "records/operations.h"

namespace records {

// One line of answers.csv.
struct Answer {
  std::string_view started;  // "YYYY-MM-DDTHH:MM:SS" as logged
  // Orders answers by start: the start's fields packed, larger when later.
  std::int64_t started_key = 0;
  std::string_view name;  // as records.txt logs it: quotes and the leading '\'' taken away
  Operations operations = Operations::mixed_addition_subtraction();
  std::int32_t limit = 0;
  std::int32_t problem = 0;  // 1..kProblemCount
  Operation operation = Operation::addition;
  std::int64_t first = 0;  // the two numbers the prompt shows
  std::int64_t second = 0;
  std::int64_t correct = 0;
  std::int64_t answer = 0;
  bool right = false;
  std::uint32_t milliseconds = 0;
  std::uint64_t line = 0;  // counted from 1
};

// The answers of one test, in the file's order.
struct TestAnswers {
  std::span<const Answer> answers;  // 1..kProblemCount of them
  // A keyed hash of the test's lines (without their line ends), the same
  // for tests identical in every line; zero unless the reader makes them.
  Fingerprint fingerprint;
};

// Whether `line` (without its line end, after any byte-order mark) is the
// answers header.
bool is_answers_header(std::string_view line);

// Reads the answers of one file. Give it the file piece by piece with
// add(), taking the tests with next() after each piece, and call finish()
// at the end of the file, then next() once more for the last test.
class AnswersReader {
 public:
  AnswersReader() = default;
  // Not copied: its answers point into its own heads.
  AnswersReader(const AnswersReader&) = delete;
  AnswersReader& operator=(const AnswersReader&) = delete;

  // Gives each test read from now on its fingerprint under `key`.
  void make_fingerprints(FingerprintKey key) {
    fingerprints_ = true;
    fingerprint_key_ = key;
  }

  // Takes the next piece of the file. The bytes must stay valid until
  // next() has returned null.
  void add(std::string_view bytes) { lines_.add(bytes); }

  // The next test that ends in the pieces given so far (after finish(),
  // the last test of the file), or null when there is none. The test and
  // its texts stay valid until the next call.
  const TestAnswers* next();

  // Ends the file: a last line without a line end, a write cut short, is
  // skipped, and the last test is handed out by the next call to next().
  // Returns the counts, now complete.
  const ReadCounts& finish();

 private:
  // The fields that name a test, as logged and as read: a test's lines all
  // repeat them.
  struct Head {
    std::string text;  // the line up to the comma after the limit
    std::string started;
    std::string name;
    std::int64_t started_key = 0;
    Operations operations = Operations::mixed_addition_subtraction();
    std::int32_t limit = 0;
  };
  // A test being read, or handed out.
  struct Test {
    Head head;
    std::array<Answer, kProblemCount> answers;
    std::size_t size = 0;
  };

  bool take_line(std::string_view line);
  bool read_line(std::string_view line, Answer* answer, bool* same_head);
  bool read_head(std::string_view line, Head* head);
  bool close_test();

  LineSplitter lines_;
  std::string name_room_;  // a name with its doubled quotes made single
  // The test being read, and the other, which holds the test handed out
  // last, or a new test's head while it is read.
  std::array<Test, 2> tests_;
  std::size_t open_ = 0;
  TestAnswers handed_;
  bool fingerprints_ = false;
  FingerprintKey fingerprint_key_;
  FingerprintHasher hasher_{FingerprintKey{}};  // of the open test's lines
  bool ended_ = false;
  LineRange open_range_;
  ReadCounts counts_;
};

}  // namespace records

#endif  // RECORDS_ANSWERS_READER_H_
