// The end-of-test report: takes the facts of a finished test from the
// records.txt format (records/block_writer.h), writes them to the console
// in the person's language (console/language.h), and stores the test: its
// answers' lines in answers.csv, then the same facts as one block in the
// results log, whose texts are the format's own in every language. Called by the drill driver once
// at the end of every test; the driver also takes the timestamp text of a test's start from here.
#ifndef DRILL_REPORT_H_
#define DRILL_REPORT_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/clock.h"
#include "console/console_output.h"
#include "files/append_file.h"
#include "records/answers_writer.h"
#include "records/format.h"
#include "records/operations.h"
#include "records/timestamp.h"

namespace drill {

// What the driver knows about one finished test.
struct TestRecord {
  std::string_view name;
  records::Operations operations = records::Operations::mixed_addition_subtraction();
  std::int32_t addend_limit = 0;  // the largest number
  bool review = false;            // chosen from the facts the child is missing
  std::int32_t right_count = 0;
  std::optional<console::CalendarTime> start_time;
  std::optional<console::CalendarTime> end_time;
  std::array<records::GivenAnswer, records::kProblemCount> answers = {};
};

// Where a finished test is stored, and what a wait for a file's lock goes
// by.
struct Stores {
  files::Appender& answers;  // answers.csv
  files::Appender& log;      // records.txt
  files::LockWait* wait;     // null: the system's clock, silently
};

// How the two appends of a test went.
struct Stored {
  files::Status answers;
  files::Status block;
};

// Writes the report to `out`, then appends the lines of the test's answers
// to `stores.answers` and then its block to `stores.log`. The answers go
// first so that a test in records.txt always has its answers, even when
// the drill is ended between the two appends: a test cut off there has
// answers and no block, and nothing that counts tests sees it. A file that
// cannot be opened or written changes nothing on the console, keeps no part
// of what was appended to it, and does not stop the other append; the
// caller reports each failure.
Stored write_report(const TestRecord& record, console::ConsoleOutput& out, console::Clock& clock,
                    const Stores& stores);

// The timestamp text of `time` in the clock's local time, as the screen
// shows it: the layout of records.txt with the names of the weekday and
// month in the person's language. The placeholder when there is no time or
// the clock cannot break it down.
records::Timestamp local_timestamp(console::Clock& clock,
                                   std::optional<console::CalendarTime> time);

}  // namespace drill

#endif  // DRILL_REPORT_H_
