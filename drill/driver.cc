#include "drill/driver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "console/console_input.h"
#include "console/console_output.h"
#include "console/language.h"
#include "drill/name.h"
#include "drill/options.h"
#include "drill/problem.h"
#include "drill/random.h"
#include "drill/report.h"
#include "drill/review.h"
#include "drill/yes.h"
#include "records/answers_format.h"
#include "records/format.h"
#include "text/placeholders.h"
#include "text/text_buffer.h"

namespace drill {

namespace {

using console::line_end;
using console::ReadResult;
using console::translate;
using console::translate_plural;

// How far a run has got: still running, or why it ended.
enum class Ending {
  running,     // go on
  declined,    // the go-again answer did not say yes (yes.h)
  input_over,  // input ended at a question or during a test
  bad_limit,   // the addend limit was text that is not a whole number
  bad_answer,  // an answer was text that is not a whole number
};

// One message line on the error stream, built whole and written at once.
using Message = text::TextBuffer<1024>;

// The running drill: the console streams, the clock and the log it talks
// to, and the state that lasts for the whole run. A wait for a file's lock
// goes by its clock and is shown on its console.
class Drill : public files::LockWait {
 public:
  explicit Drill(const Surroundings& surroundings)
      : out_(surroundings.output),
        in_(surroundings.input, &out_),
        clock_(surroundings.clock),
        log_(surroundings.log),
        answers_(surroundings.answers),
        errors_(surroundings.errors),
        operations_(surroundings.operations),
        review_(surroundings.review),
        files_(surroundings.files) {}

  Ending run();
  // The text that was not a number, when the run ended on one.
  std::string_view rejected() const { return {rejected_, rejected_size_}; }
  void flush() { out_.flush(); }

  std::uint64_t milliseconds() override { return clock_.milliseconds(); }
  void say_waiting() override;

 private:
  Ending read_name();
  Ending read_addend_limit();
  Ending run_test(Problem& problem);
  std::optional<ReviewPlan> plan_review(Problem& problem);
  records::Operation choose_operation();
  Ending reject_number(Ending ending);
  void report_lost_block(const files::Status& status);
  void report_lost_answers(const files::Status& status);

  console::ConsoleOutput out_;
  console::ConsoleInput in_;
  console::Clock& clock_;
  files::Appender& log_;
  files::Appender& answers_;
  console::ByteSink& errors_;
  const records::Operations operations_;
  const bool review_;
  FileOpener* files_;
  RandomSource random_;
  char name_[kWordBuffer] = {};
  std::size_t name_size_ = 0;
  std::int32_t limit_ = 0;
  char rejected_[kWordBuffer] = {};
  std::size_t rejected_size_ = 0;
};

int run_program(const Surroundings& surroundings);
void write_message(const Message& message, console::ByteSink& sink);
bool pause_before_closing(unsigned console_processes);
void wait_for_enter(console::ByteSource& input);

}  // namespace

int run_command_line(int argc, const char* const* argv, Surroundings surroundings) {
  const Command command = read_command_line(argc, argv);
  switch (command.action) {
    case Command::Action::help:
      surroundings.output.write(help_text().data(), help_text().size());
      return 0;
    case Command::Action::version:
      surroundings.output.write(version_text().data(), version_text().size());
      return 0;
    case Command::Action::refuse:
      surroundings.errors.write(command.message.view().data(), command.message.view().size());
      return 2;
    case Command::Action::run:
      break;
  }
  surroundings.operations = command.operations;
  surroundings.review = command.review;
  return run_program(surroundings);
}

namespace {

// Runs the whole dialogue and returns the exit status (run_command_line).
int run_program(const Surroundings& surroundings) {
  Drill drill(surroundings);
  const Ending ending = drill.run();
  if (ending != Ending::bad_limit && ending != Ending::bad_answer) return 0;

  // The dialogue is on the screen before the message.
  drill.flush();
  Message message;
  message << kMessageHead;
  if (ending == Ending::bad_limit && surroundings.operations.multiplies()) {
    // TRANSLATORS: {1} is what the child typed when asked for the largest
    // number.
    text::fill(message, translate("the number limit must be a whole number, not \"{1}\""),
               {drill.rejected()});
  } else if (ending == Ending::bad_limit) {
    // TRANSLATORS: {1} is what the child typed when asked for the largest
    // addend (a number to add or subtract).
    text::fill(message, translate("the addend limit must be a whole number, not \"{1}\""),
               {drill.rejected()});
  } else {
    text::fill(message,
               // TRANSLATORS: {1} is what the child typed as the answer to a
               // problem.
               translate("the answer must be a whole number, not \"{1}\"; this test was not "
                         "recorded"),
               {drill.rejected()});
  }
  message << "\n";
  write_message(message, surroundings.errors);
  if (pause_before_closing(surroundings.console_processes)) {
    // TRANSLATORS: the console window closes when the drill ends; this asks
    // to press Enter first, so that the message above can be read.
    const std::string_view press_enter = translate("Press Enter to close this window.");
    surroundings.errors.write(press_enter.data(), press_enter.size());
    wait_for_enter(surroundings.input);
  }
  return 1;
}

Ending Drill::run() {
  random_.seed_from_clock(clock_);
  random_.set_seed(static_cast<std::uint32_t>(random_.next_value()));

  out_ << "Velmora Math Software -- version 1" << line_end << line_end;
  // TRANSLATORS: the second line of the greeting, under the product's name.
  // Marivane is a person's name.
  out_ << translate("Dedicated to Marivane") << line_end << line_end;
  if (Ending ending = read_name(); ending != Ending::running) return ending;
  if (Ending ending = read_addend_limit(); ending != Ending::running) return ending;

  const std::int32_t low = operations_.low();
  Problem problem(low, limit_, low, limit_, 1, random_);
  for (;;) {
    if (Ending ending = run_test(problem); ending != Ending::running) return ending;
    char answer[kWordBuffer];
    // TRANSLATORS: asked after each test's report. y and n stand for yes and
    // no: write the letters of your language, as "the first letter of yes"
    // says.
    out_ << "\n" << translate("Do you want to go again? (y or n)") << " ";
    if (in_.read_word(answer, sizeof answer) != ReadResult::ok) {
      out_ << line_end;
      return Ending::input_over;
    }
    // TRANSLATORS: the letter a child types to say yes to "Do you want to go
    // again? (y or n)", in lower case: j in German. y is taken as well.
    if (!says_yes(answer, console::translate_in_context("the first letter of yes", "y"))) {
      return Ending::declined;
    }
  }
}

// Reads the name: the whole word is consumed, and the name keeps what
// make_printable() leaves of it. Input that ends first ends the run.
Ending Drill::read_name() {
  // TRANSLATORS: the drill's first question; the drill speaks to a child of
  // about seven.
  out_ << translate("What is your name?") << " ";
  if (in_.read_word(name_, sizeof name_) != ReadResult::ok) {
    out_ << line_end;
    return Ending::input_over;
  }
  name_size_ = make_printable(name_, std::strlen(name_));
  name_[name_size_] = '\0';
  return Ending::running;
}

// Asks for the largest number until the range from the low bound up to it is
// sound: not -1 (whose range would divide by zero), and with division at
// least 1, so that no divisor is 0. Input that ends first, or text that is
// not a number, ends the run.
Ending Drill::read_addend_limit() {
  for (;;) {
    std::int32_t limit = 0;
    const char* const question =
        operations_.multiplies()
            // TRANSLATORS: asks a child of about seven for the largest number
            // of the problems.
            ? translate("How big do you want the numbers to be?")
            // TRANSLATORS: asks a child of about seven for the largest number
            // of the problems. Addends are the numbers added or subtracted.
            : translate("How big do you want the addends to be?");
    out_ << question << " ";
    const ReadResult result = in_.read_integer(&limit);
    if (result == ReadResult::not_a_number) return reject_number(Ending::bad_limit);
    if (result != ReadResult::ok) {
      out_ << line_end;
      return Ending::input_over;
    }
    const bool divides = operations_.has(records::Operation::division);
    if (limit != -1 && (!divides || limit >= 1)) {
      limit_ = limit;
      return Ending::running;
    }
  }
}

// Runs one test of 20 problems and its report: a review's chosen problems,
// or those drawn from the Problem. An answer that cannot be read abandons
// the test at once: no further problem, no report, no block, and the end
// time is not read.
Ending Drill::run_test(Problem& problem) {
  TestRecord record;
  record.name = std::string_view(name_, name_size_);
  record.operations = operations_;
  record.addend_limit = limit_;
  const std::optional<ReviewPlan> plan = review_ ? plan_review(problem) : std::nullopt;
  record.review = plan.has_value();
  record.start_time = clock_.now();
  // TRANSLATORS: {1} is the date and time, such as "Sun Dec 13 08:01:35
  // 2026". The spaces line the date up with that of "Ending time:".
  text::fill(out_, translate("Starting time:  {1}"),
             {local_timestamp(clock_, record.start_time).view()});
  out_ << "\n" << line_end << line_end;
  // TRANSLATORS: said to a child of about seven as the test's problems start.
  out_ << translate("Ok, GO!!!   Good luck!!!") << line_end << line_end;

  for (std::int32_t number = 1; number <= records::kProblemCount; ++number) {
    records::FactKey fact;
    std::int32_t correct = 0;
    if (plan) {
      fact = *(*plan)[static_cast<std::size_t>(number - 1)];
      // Every planned fact is one a normal test could draw, so its answer
      // is whole and fits.
      correct = static_cast<std::int32_t>(
          records::result_of(fact.operation, fact.first, fact.second).value_or(0));
    } else {
      fact.operation = choose_operation();
      fact.first = problem.shown_first(fact.operation);
      fact.second = problem.second_number();
      correct = problem.answer(fact.operation);
    }
    const auto first = static_cast<std::int32_t>(fact.first);
    const auto second = static_cast<std::int32_t>(fact.second);
    out_ << number << ".\t" << make_prompt(fact.operation, first, second).view();
    // The prompt reaches the screen as the read begins; the answer is timed
    // from there to the end of the read.
    const std::uint64_t asked = clock_.milliseconds();
    std::int32_t answer = 0;
    const ReadResult result = in_.read_integer(&answer);
    const std::uint64_t answered = clock_.milliseconds();
    if (result == ReadResult::not_a_number) return reject_number(Ending::bad_answer);
    if (result != ReadResult::ok) {
      out_ << line_end;
      return Ending::input_over;
    }
    record.answers[static_cast<std::size_t>(number - 1)] = {
        .operation = fact.operation,
        .first = first,
        .second = second,
        .correct = correct,
        .answer = answer,
        .milliseconds = static_cast<std::uint32_t>(
            answered > asked ? std::min<std::uint64_t>(answered - asked, UINT32_MAX) : 0)};
    // Built whole, then written in one piece.
    Message verdict;
    if (answer == correct) {
      ++record.right_count;
      text::fill(verdict,
                 // TRANSLATORS: said to a child of about seven after a right
                 // answer; {1} is the child's name, {2} how many answers were
                 // right so far and {3} how many problems were asked so far.
                 translate_plural("That is right, {1}!  Now you have {2} out of {3}",
                                  "That is right, {1}!  Now you have {2} out of {3}",
                                  static_cast<std::uint64_t>(record.right_count)),
                 {record.name, record.right_count, number});
    } else {
      // TRANSLATORS: said to a child of about seven after a wrong answer;
      // {1} is the right answer.
      text::fill(verdict, translate("Sorry ... the correct answer is {1}"), {correct});
    }
    out_ << verdict.view() << line_end << line_end;
    if (!plan) problem.next();
  }

  record.end_time = clock_.now();
  const Stored stored =
      write_report(record, out_, clock_, {.answers = answers_, .log = log_, .wait = this});
  // Each file keeps what it can whatever became of the other.
  if (!stored.block.ok()) report_lost_block(stored.block);
  if (!stored.answers.ok()) report_lost_answers(stored.answers);
  return Ending::running;
}

// Chooses this test's review from answers.csv as it is now, says on the
// screen what it practises, and lays out its problems, drawing the new ones
// as a normal test draws its problems: a drawn fact that is in the test
// already or missed is passed over, its draws used up. Nothing, and nothing
// drawn, when there is nothing to review: the test is then a normal one.
std::optional<ReviewPlan> Drill::plan_review(Problem& problem) {
  FactTable facts;
  if (files_ != nullptr) {
    if (const std::unique_ptr<console::ByteSource> answers =
            files_->open(records::kAnswersFileName)) {
      facts = read_facts(*answers, std::string_view(name_, name_size_), operations_, limit_);
    }
  }
  const ReviewChoice choice = choose_review(facts);
  say_review(choice, std::string_view(name_, name_size_), out_);
  if (choice.targets.empty()) return std::nullopt;

  ReviewPlan plan = arrange_review(choice);
  int passed = 0;
  for (std::optional<records::FactKey>& place : plan) {
    while (!place) {
      const records::Operation operation = choose_operation();
      const records::FactKey drawn = {.operation = operation,
                                      .first = problem.shown_first(operation),
                                      .second = problem.second_number()};
      problem.next();
      if (passed < kMostPassedDraws && pass_over(drawn, plan, choice)) {
        ++passed;
      } else {
        passed = 0;
        place = drawn;
      }
    }
  }
  return plan;
}

// Draws the next problem's operation: one value r from the random source,
// whatever the operations, and the operation at (r + 1) mod k of the k
// chosen ones in canonical order. With addition and subtraction an odd r
// gives a sum.
records::Operation Drill::choose_operation() {
  const std::int32_t r = random_.next_value();
  return operations_.at((r + 1) % operations_.count());
}

// Ends the pending prompt's line and keeps the text that was not a number,
// for the message.
Ending Drill::reject_number(Ending ending) {
  out_ << line_end;
  rejected_size_ = make_printable(rejected_, in_.take_rejected_word(rejected_, sizeof rejected_));
  return ending;
}

// Says on the screen, on a line of its own, that the test waits to be
// stored.
void Drill::say_waiting() {
  // TRANSLATORS: shown while another drill on this computer is storing its
  // test in the same files, and this one waits for it.
  out_ << translate("Waiting for another drill to finish saving ...") << line_end;
  out_.flush();
}

// Says on the error stream that this test's block is not in the log.
void Drill::report_lost_block(const files::Status& status) {
  Message message;
  message << kMessageHead;
  // TRANSLATORS: {1} is the file's name (records.txt) and {2} the system's
  // reason, such as "Permission denied".
  text::fill(message, translate("{1}: {2}; this test was not recorded"),
             {log_.name(), status.reason()});
  message << "\n";
  write_message(message, errors_);
}

void Drill::report_lost_answers(const files::Status& status) {
  Message message;
  message << kMessageHead;
  // TRANSLATORS: {1} is the file's name (answers.csv) and {2} the system's
  // reason, such as "Permission denied".
  text::fill(message, translate("{1}: {2}; the answers of this test were not recorded"),
             {answers_.name(), status.reason()});
  message << "\n";
  write_message(message, errors_);
}

void write_message(const Message& message, console::ByteSink& sink) {
  sink.write(message.view().data(), message.view().size());
}

// Whether the drill must wait for Enter before it ends with a message: only
// when it is the one process on its console window (started by a
// double-click on Windows), which closes as soon as it ends.
bool pause_before_closing(unsigned console_processes) { return console_processes == 1; }

// Waits until a line end is typed or input ends. Reads the source itself,
// not the console input, so what was typed before the message does not count.
void wait_for_enter(console::ByteSource& input) {
  char c = 0;
  while (input.read(&c, 1) == 1 && c != '\n') {
  }
}

}  // namespace

}  // namespace drill
