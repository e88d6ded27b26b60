#include "drill/report.h"

#include "console/language.h"
#include "records/block_writer.h"
#include "records/format.h"
#include "text/number_format.h"
#include "text/placeholders.h"

namespace drill {

namespace {

using console::translate;
using console::translate_plural;

std::optional<text::CivilTime> local_time_of(console::Clock& clock,
                                             std::optional<console::CalendarTime> time);
void say_description(const records::TestFacts& facts, console::ConsoleOutput& out);
const char* operation_name(records::Operation operation);
std::uint64_t plural_count(double value);
const records::DateNames& screen_date_names();

}  // namespace

Stored write_report(const TestRecord& record, console::ConsoleOutput& out, console::Clock& clock,
                    const Stores& stores) {
  using console::line_end;
  const std::optional<text::CivilTime> start = local_time_of(clock, record.start_time);
  const std::optional<text::CivilTime> end = local_time_of(clock, record.end_time);
  const records::TestFacts facts =
      records::test_facts({.name = record.name,
                           .operations = record.operations,
                           .addend_limit = record.addend_limit,
                           .review = record.review,
                           .right_count = record.right_count,
                           .elapsed = console::time_difference(record.end_time, record.start_time),
                           .start = start,
                           .end = end});

  // The screen's report says what the block says, in the person's language;
  // the block (records/block_writer.h) stays in the log's English. A
  // timestamp's line ends in a plain newline: the line after it follows
  // before anything is flushed.
  // TRANSLATORS: the first line of the report after a test of 20 problems;
  // {1} is the child's name. The drill speaks to a child of about seven.
  text::fill(out, translate("Test results for {1}:"), {facts.name});
  out << line_end;
  const records::DateNames& names = screen_date_names();
  // TRANSLATORS: {1} is the date and time, such as "Sun Dec 13 08:01:35
  // 2026". The spaces line the date up with that of "Starting time:" below.
  text::fill(out, translate("Ending time:    {1}"), {records::timestamp_text(end, names).view()});
  out << "\n";
  // TRANSLATORS: {1} is the date and time, such as "Sun Dec 13 08:00:00
  // 2026". The spaces line the date up with that of "Ending time:" above.
  text::fill(out, translate("Starting time:  {1}"), {records::timestamp_text(start, names).view()});
  out << "\n";
  const text::NumberText elapsed = text::format_general(facts.elapsed);
  text::fill(out,
             // TRANSLATORS: {1} is how many seconds the test took. The spaces
             // line the number up with the dates above.
             translate_plural("Elapsed time:   {1} seconds.", "Elapsed time:   {1} seconds.",
                              plural_count(facts.elapsed)),
             {elapsed.view()});
  out << line_end << line_end;
  say_description(facts, out);
  out << line_end;
  if (facts.operations.multiplies()) {
    // TRANSLATORS: {1} is the smallest number (0, or 1 with division) and {2}
    // the largest number the child chose for the problems.
    text::fill(out, translate("Number limits {1} through {2}"),
               {facts.operations.low(), facts.addend_limit});
  } else {
    // TRANSLATORS: {1} is the smallest addend (always 0) and {2} the largest
    // addend the child chose. Addends are the numbers added or subtracted.
    text::fill(out, translate("Addend limits {1} through {2}"),
               {facts.operations.low(), facts.addend_limit});
  }
  out << line_end;
  text::fill(out,
             // TRANSLATORS: {1} is how many answers were right, {2} how many
             // problems the test had (20), {3} the percentage of right
             // answers and {4} the letter grade (A+, A, B+ ... F, which stay
             // as they are).
             // xgettext:no-c-format
             translate_plural("You got {1} right out of {2} which is {3}% -- so your grade is {4}",
                              "You got {1} right out of {2} which is {3}% -- so your grade is {4}",
                              static_cast<std::uint64_t>(facts.right_count)),
             {facts.right_count, facts.problem_count, facts.percent, facts.grade});
  out << line_end;
  // TRANSLATORS: {1} is a score of both speed and right answers; higher is
  // better.
  text::fill(out, translate("Timed performance score is {1}"), {facts.score});
  out << line_end;

  // The answers, then the whole block in one append, after the console
  // part of the report: an interrupt before this point leaves no trace.
  const records::AnswerLines lines = records::answer_lines({.start = start,
                                                            .name = record.name,
                                                            .operations = record.operations,
                                                            .limit = record.addend_limit,
                                                            .answers = record.answers});
  Stored stored;
  stored.answers = stores.answers.append(lines.view(), stores.wait);
  stored.block = stores.log.append(records::write_block(facts).view(), stores.wait);
  return stored;
}

records::Timestamp local_timestamp(console::Clock& clock,
                                   std::optional<console::CalendarTime> time) {
  return records::timestamp_text(local_time_of(clock, time), screen_date_names());
}

namespace {

// `time` broken down in the clock's local time; nothing when there is no
// time or it has no breakdown.
std::optional<text::CivilTime> local_time_of(console::Clock& clock,
                                             std::optional<console::CalendarTime> time) {
  if (!time) return std::nullopt;
  return clock.local_time(*time);
}

// The description line: the problem count and what the test's problems
// are, one whole sentence for each kind of test. The operations' names go
// in joined by '/', as the English description joins them.
void say_description(const records::TestFacts& facts, console::ConsoleOutput& out) {
  text::TextBuffer<160> names;
  for (int index = 0; index < facts.operations.count(); ++index) {
    if (index > 0) names << '/';
    names << operation_name(facts.operations.at(index));
  }
  const auto count = static_cast<std::uint64_t>(facts.problem_count);
  const char* pattern = nullptr;
  if (facts.review) {
    // TRANSLATORS: {1} is the number of problems (20); {2} names the kinds
    // of problem, such as "addition/subtraction". The test's problems were
    // chosen from the facts the child is missing.
    pattern = translate_plural("Test description: {1} problems, review of {2} facts",
                               "Test description: {1} problems, review of {2} facts", count);
  } else if (facts.operations.count() == 1) {
    // TRANSLATORS: {1} is the number of problems (20); {2} is the one kind
    // of problem, such as "multiplication".
    pattern = translate_plural("Test description: {1} problems, {2} only",
                               "Test description: {1} problems, {2} only", count);
  } else if (facts.operations.count() == 2) {
    // TRANSLATORS: {1} is the number of problems (20); {2} names the two
    // kinds of problem, such as "addition/subtraction", each drawn at random
    // half of the time.
    pattern = translate_plural("Test description: {1} problems, mixed {2} (random 50/50)",
                               "Test description: {1} problems, mixed {2} (random 50/50)", count);
  } else if (facts.operations.count() == 3) {
    pattern = translate_plural(
        // TRANSLATORS: {1} is the number of problems (20); {2} names the
        // three kinds of problem, such as "addition/subtraction/division",
        // each drawn at random a third of the time.
        "Test description: {1} problems, mixed {2} (random 1/3 each)",
        "Test description: {1} problems, mixed {2} (random 1/3 each)", count);
  } else {
    pattern = translate_plural(
        // TRANSLATORS: {1} is the number of problems (20); {2} names the four
        // kinds of problem, "addition/subtraction/multiplication/division",
        // each drawn at random a quarter of the time.
        "Test description: {1} problems, mixed {2} (random 1/4 each)",
        "Test description: {1} problems, mixed {2} (random 1/4 each)", count);
  }
  text::fill(out, pattern, {facts.problem_count, names.view()});
}

// The name of a kind of problem as the description line shows it.
const char* operation_name(records::Operation operation) {
  using console::translate_in_context;
  switch (operation) {
    case records::Operation::addition:
      // TRANSLATORS: the kinds of problem, as the report's description line
      // names them between '/' ("addition/subtraction").
      return translate_in_context("kind of problem", "addition");
    case records::Operation::subtraction:
      return translate_in_context("kind of problem", "subtraction");
    case records::Operation::multiplication:
      return translate_in_context("kind of problem", "multiplication");
    case records::Operation::division:
      return translate_in_context("kind of problem", "division");
  }
  return "";
}

// The count whose plural form a number of seconds takes: the number when it
// is whole and not negative, else 2.
std::uint64_t plural_count(double value) {
  const bool whole =
      value >= 0 && value < 1e18 && value == static_cast<double>(static_cast<std::uint64_t>(value));
  return whole ? static_cast<std::uint64_t>(value) : 2;
}

// The abbreviated names of the weekdays and months in the person's
// language, for the dates on the screen: looked up once, at the first date
// shown, as the language does not change while the drill runs.
const records::DateNames& screen_date_names() {
  using console::translate_in_context;
  static records::DateNames names;
  static bool looked_up = false;
  if (looked_up) return names;
  looked_up = true;
  // TRANSLATORS: the names of the weekdays and the months are those of the
  // dates on the screen, such as "Sun Dec 13 08:01:35 2026".
  names = {.weekdays = {translate_in_context("abbreviated weekday", "Sun"),
                        translate_in_context("abbreviated weekday", "Mon"),
                        translate_in_context("abbreviated weekday", "Tue"),
                        translate_in_context("abbreviated weekday", "Wed"),
                        translate_in_context("abbreviated weekday", "Thu"),
                        translate_in_context("abbreviated weekday", "Fri"),
                        translate_in_context("abbreviated weekday", "Sat")},
           .months = {translate_in_context("abbreviated month", "Jan"),
                      translate_in_context("abbreviated month", "Feb"),
                      translate_in_context("abbreviated month", "Mar"),
                      translate_in_context("abbreviated month", "Apr"),
                      translate_in_context("abbreviated month", "May"),
                      translate_in_context("abbreviated month", "Jun"),
                      translate_in_context("abbreviated month", "Jul"),
                      translate_in_context("abbreviated month", "Aug"),
                      translate_in_context("abbreviated month", "Sep"),
                      translate_in_context("abbreviated month", "Oct"),
                      translate_in_context("abbreviated month", "Nov"),
                      translate_in_context("abbreviated month", "Dec")}};
  return names;
}

}  // namespace

}  // namespace drill
