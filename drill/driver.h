// The drill driver: the program's main routine and its only loop. It seeds
// the random source, greets the child, reads the name and the addend limit,
// then runs tests of 20 problems, each followed by the report, until the
// answer to the go-again question does not say yes (yes.h). Everything it
// shows a person is in the person's language (console/language.h); what it
// stores is not. main() hands
// it the platform's streams, clock and results log; tests hand it in-memory
// ones.
#ifndef DRILL_DRIVER_H_
#define DRILL_DRIVER_H_

#include "console/byte_stream.h"
#include "console/clock.h"
#include "drill/review.h"
#include "files/append_file.h"
#include "records/operations.h"

namespace drill {

// Everything the drill talks to.
struct Surroundings {
  console::ByteSource& input;  // what the child types
  console::ByteSink& output;   // the console dialogue
  console::ByteSink& errors;   // messages that are not part of the dialogue
  console::Clock& clock;       // seeds the random source and times each test
  files::Appender& log;        // the results log, records.txt
  files::Appender& answers;    // every answer of every finished test, answers.csv
  unsigned console_processes;  // processes sharing the console window (Windows), else 0
  // The kinds of problem that the tests hold.
  records::Operations operations = records::Operations::mixed_addition_subtraction();
  // Whether each test is a review (review.h), and where it reads
  // answers.csv from; no opener means no answers.
  bool review = false;
  FileOpener* files = nullptr;
};

// Reads the command line (options.h) and acts on it: prints the help or the
// version on `output` and returns 0; refuses a wrong command line with its
// message on `errors` and returns 2, before anything is shown or stored;
// otherwise runs the whole dialogue with the chosen operations and returns
// its exit status:
// - 0 when the child declines another test, or when input ends at any
//   question (a line end is written after the pending prompt). Input that
//   ends during a test abandons it: no report, no block in the log.
// - 1 when the addend limit or an answer is not a whole number: a line end
//   after the pending prompt, then one message on `errors` that quotes the
//   text; an abandoned test is not recorded. Where the drill is the one
//   process on its console window (console_processes is 1: started by a
//   double-click on Windows, the window closes as soon as the drill ends),
//   it then asks on `errors` for Enter and waits for a line end or the end
//   of input.
// With --review each test first reads answers.csv through `files` and says
// on `output` what it practises (review.h); an answers.csv that cannot be
// opened or read counts as one without answers, and nothing is said of it.
// Tests finished before keep their blocks. A finished test's answers go to
// `answers` before its block goes to `log` (report.h), each kept whether the
// other could be stored or not. A block that cannot be stored is reported
// on `errors` with the system's reason, then answers that cannot be stored,
// each in one line, and the drill goes on. While a file's lock is held by
// another drill for more than two seconds, a line on `output` says that the
// drill waits for it to finish saving (files::LockWait).
int run_command_line(int argc, const char* const* argv, Surroundings surroundings);

}  // namespace drill

#endif  // DRILL_DRIVER_H_
