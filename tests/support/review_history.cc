/*
 * Builds answers.csv text for review tests and reads facts back from a drill's screen. History
 * appends one answer line per try, adding the header on first use and stamping each try one second
 * after the previous through `seconds_`. `missed`, `learning` and `fluent` are fixed patterns of
 * right and wrong tries passed to `tries`. `shown_facts` scans console text for numbered prompts
 * and rebuilds each FactKey with `fact`.
 */
#include "tests/support/review_history.h"

#include <cstdio>
#include <cstdlib>

#include "records/operations.h"
#include "tests/support/answers_lines.h"

namespace records {
// Prints the operands around the operation's sign, so a failure message shows a fact the way a
// prompt does.
void PrintTo(const FactKey& fact, std::ostream* out) {
  *out << fact.first << ' ' << sign(fact.operation) << ' ' << fact.second;
}
}  // namespace records

namespace testing_support {

namespace {

// Any character other than '-', 'x' or '/' maps to addition, '+' included.
records::Operation operation_of(char sign) {
  switch (sign) {
    case '-':
      return records::Operation::subtraction;
    case 'x':
      return records::Operation::multiplication;
    case '/':
      return records::Operation::division;
    default:
      return records::Operation::addition;
  }
}

}  // namespace

FactKey fact(char sign, std::int64_t first, std::int64_t second) {
  return {.operation = operation_of(sign), .first = first, .second = second};
}

History& History::tries(const FactKey& fact, const std::vector<bool>& rights,
                        std::uint32_t milliseconds, std::string_view name) {
  // The header is added lazily, so an unused History stays empty, and `raw` and `tries` start a
  // file the same way.
  if (text_.empty()) text_ = answers_header();
  // When `result_of` gives no value, 0 is taken as the correct answer.
  const std::int64_t correct =
      records::result_of(fact.operation, fact.first, fact.second).value_or(0);
  for (const bool right : rights) {
    // `seconds_` is split into hours, minutes and seconds of one day: 3725 gives 01:02:05.
    char started[32];
    std::snprintf(started, sizeof started, "2026-11-01T%02d:%02d:%02d", seconds_ / 3600,
                  seconds_ / 60 % 60, seconds_ % 60);
    ++seconds_;
    // A wrong try answers correct + 1, so it never equals the correct answer.
    text_ += AnswerLine{.started = started,
                        .name = std::string(name),
                        .operations = "addition/subtraction/multiplication/division",
                        .problem = 1,
                        .operation = std::string(records::name(fact.operation)),
                        .first = fact.first,
                        .second = fact.second,
                        .correct = correct,
                        .answer = right ? correct : correct + 1,
                        .milliseconds = milliseconds}
                 .text();
  }
  return *this;
}

History& History::missed(const FactKey& fact, int wrongs, std::string_view name) {
  // Each wrong try gets 1000 milliseconds.
  return tries(fact, std::vector<bool>(static_cast<std::size_t>(wrongs), false), 1000, name);
}

History& History::learning(const FactKey& fact, int wrongs, std::string_view name) {
  std::vector<bool> rights(static_cast<std::size_t>(wrongs), false);
  // The single right try comes last, after all the wrong ones.
  rights.push_back(true);
  return tries(fact, rights, 1000, name);
}

History& History::fluent(const FactKey& fact, std::string_view name) {
  return tries(fact, {true, true}, 1000, name);
}

History& History::raw(std::string_view bytes) {
  if (text_.empty()) text_ = answers_header();
  text_ += bytes;
  return *this;
}

std::vector<FactKey> shown_facts(std::string_view console) {
  std::vector<FactKey> facts;
  const std::string text(console);
  // Each prompt follows ".\t" after its problem number. For "7.\t3 x 4 = ", the first number
  // parses as 3, the sign is one byte past that number's end, and the second number starts three
  // bytes past it.
  for (std::size_t at = text.find(".\t"); at != std::string::npos; at = text.find(".\t", at + 1)) {
    char* end = nullptr;
    const std::int64_t first = std::strtoll(text.c_str() + at + 2, &end, 10);
    const char sign = end[1];
    const std::int64_t second = std::strtoll(end + 3, nullptr, 10);
    facts.push_back(fact(sign, first, second));
  }
  return facts;
}

}  // namespace testing_support
