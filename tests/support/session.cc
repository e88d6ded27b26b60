/*
 * Runs the drill's command line once against in-memory fakes built from a SessionSetup and gathers
 * everything it wrote into a SessionRun. The answers appender is also registered with the file
 * opener under the answers file's name, so a review reads what the session appends. Both appenders
 * share the run's `appends` journal, which records their order. Text mode wraps input and outputs
 * in CR LF converters, while the results are still read from the underlying source and sinks.
 */
#include "tests/support/session.h"

#include "console/text_mode.h"
#include "drill/driver.h"
#include "records/answers_format.h"
#include "tests/support/fakes.h"

namespace testing_support {

SessionRun run_session(const SessionSetup& setup) {
  StringSource source(setup.input, setup.chunk);
  StringSink output;
  StringSink errors;
  FakeClock clock(setup.readings);
  MemoryAppender log(setup.log_refusal);
  MemoryAppender answers(setup.answers_refusal, records::kAnswersFileName, records::kAnswersHeader);
  // The earlier content is set before the run, so a review reading the file sees it ahead of this
  // session's appends.
  answers.existing = setup.answers_file;
  MemoryFileOpener opener;
  opener.files.emplace(records::kAnswersFileName, &answers);
  SessionRun run;
  // The journal points into `run`, so `run` must exist before any append; it is returned only
  // after the call ends.
  log.journal = &run.appends;
  answers.journal = &run.appends;
  log.waits = setup.log_waits;
  console::TextModeSource text_source(source);
  console::TextModeSink text_output(output);
  console::TextModeSink text_errors(errors);
  const bool text = setup.text_mode;
  // The command line as main() gets it: the program's name first.
  std::vector<const char*> arguments = {"mathdrill"};
  for (const std::string& argument : setup.arguments) arguments.push_back(argument.c_str());
  // The TextMode wrappers are used only when `text` is set. Either way the plain source and sinks
  // underneath hold the bytes read back below.
  run.status = drill::run_command_line(
      static_cast<int>(arguments.size()), arguments.data(),
      {
          .input = text ? static_cast<console::ByteSource&>(text_source) : source,
          .output = text ? static_cast<console::ByteSink&>(text_output) : output,
          .errors = text ? static_cast<console::ByteSink&>(text_errors) : errors,
          .clock = clock,
          .log = log,
          .answers = answers,
          .console_processes = setup.console_processes,
          .files = &opener,
      });
  run.console = output.bytes();
  run.errors = errors.bytes();
  run.log = log.contents();
  run.answers = answers.contents();
  run.clock_readings = clock.readings_taken();
  // Counts bytes taken from the underlying source, beneath any text-mode translation.
  run.input_consumed = source.consumed();
  run.opened = opener.opened;
  return run;
}

}  // namespace testing_support
