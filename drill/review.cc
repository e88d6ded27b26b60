#include "drill/review.h"

#include <algorithm>
#include <cstddef>

#include "console/language.h"
#include "drill/problem.h"
#include "records/answers_reader.h"
#include "text/placeholders.h"

namespace drill {

namespace {

using records::FactKey;
using records::FactRef;
using records::FactStatus;

// How much of answers.csv is read at a time.
constexpr std::size_t kPieceSize = 64 * 1024;

void take_answers(const records::TestAnswers& test, std::string_view name,
                  records::Operations operations, std::int32_t limit, FactTable* facts);
bool last_tried_before(const FactRef& a, const FactRef& b);

}  // namespace

FactTable read_facts(console::ByteSource& answers, std::string_view name,
                     records::Operations operations, std::int32_t limit) {
  FactTable facts;
  records::AnswersReader reader;
  std::vector<char> piece(kPieceSize);
  for (;;) {
    const std::size_t size = answers.read(piece.data(), piece.size());
    if (size == 0) break;
    reader.add({piece.data(), size});
    while (const records::TestAnswers* test = reader.next()) {
      take_answers(*test, name, operations, limit, &facts);
    }
  }
  reader.finish();
  while (const records::TestAnswers* test = reader.next()) {
    take_answers(*test, name, operations, limit, &facts);
  }
  return facts;
}

ReviewChoice choose_review(const FactTable& facts) {
  std::vector<FactRef> by_status[records::kFactStatuses];
  ReviewChoice choice;
  for (const auto& [key, tries] : facts) {
    const FactStatus status = records::fact_status(tries, records::kDefaultFluentMilliseconds);
    by_status[static_cast<int>(status)].push_back({.key = &key, .tries = &tries});
    // The table is in the facts' order, so these stay sorted.
    if (status == FactStatus::missed) choice.missed_facts.push_back(key);
  }
  std::vector<FactRef>& missed = by_status[static_cast<int>(FactStatus::missed)];
  std::vector<FactRef>& learning = by_status[static_cast<int>(FactStatus::learning)];
  std::vector<FactRef>& fluent = by_status[static_cast<int>(FactStatus::fluent)];
  std::sort(missed.begin(), missed.end(), records::missed_before);
  std::sort(learning.begin(), learning.end(), records::missed_before);
  std::sort(fluent.begin(), fluent.end(), last_tried_before);

  const std::size_t missed_targets =
      std::min<std::size_t>(missed.size(), static_cast<std::size_t>(kMostMissedTargets));
  const std::size_t learning_targets =
      std::min(learning.size(), static_cast<std::size_t>(kMostTargets) - missed_targets);
  for (std::size_t i = 0; i < missed_targets; ++i) choice.targets.push_back(*missed[i].key);
  for (std::size_t i = 0; i < learning_targets; ++i) choice.targets.push_back(*learning[i].key);
  choice.missed = static_cast<int>(missed_targets);

  const std::size_t room = records::kProblemCount - choice.targets.size();
  for (const FactRef& fact : fluent) {
    if (choice.fillers.size() == room) break;
    choice.fillers.push_back(*fact.key);
  }
  for (std::size_t i = learning_targets; i < learning.size() && choice.fillers.size() < room; ++i) {
    choice.fillers.push_back(*learning[i].key);
  }
  return choice;
}

// The numbers a and b that the generator draws lie in low..largest; the
// fact shows (a, b) for a sum or product, (a + b, b) for a difference and
// (a x b, b) for a quotient.
bool could_draw(const FactKey& fact, records::Operations operations, std::int32_t limit) {
  if (!operations.has(fact.operation)) return false;
  // No drawn fact shows a number beyond (32767 + 1) squared; the bound
  // keeps the arithmetic below from overflowing on any number read.
  constexpr std::int64_t kFarther = std::int64_t{1} << 32;
  if (fact.first > kFarther || fact.first < -kFarther) return false;
  const std::int64_t low = operations.low();
  const std::int64_t high = largest_drawn(operations.low(), limit);
  const auto drawn = [&](std::int64_t number) { return number >= low && number <= high; };
  if (!drawn(fact.second)) return false;
  std::int64_t first = fact.first;
  switch (fact.operation) {
    case records::Operation::addition:
    case records::Operation::multiplication:
      break;
    case records::Operation::subtraction:
      first = fact.first - fact.second;
      break;
    case records::Operation::division:
      // The second number is at least low, 1 with division.
      if (fact.first % fact.second != 0) return false;
      first = fact.first / fact.second;
      break;
  }
  return drawn(first);
}

ReviewPlan arrange_review(const ReviewChoice& choice) {
  ReviewPlan plan;
  const std::size_t targets = choice.targets.size();
  std::array<bool, records::kProblemCount> held{};
  for (std::size_t i = 0; i < targets; ++i) {
    const std::size_t place = i * records::kProblemCount / targets;
    plan[place] = choice.targets[i];
    held[place] = true;
  }
  std::size_t filler = 0;
  for (std::size_t place = 0; place < plan.size(); ++place) {
    if (held[place] || filler == choice.fillers.size()) continue;
    plan[place] = choice.fillers[filler++];
  }
  return plan;
}

bool pass_over(const FactKey& drawn, const ReviewPlan& plan, const ReviewChoice& choice) {
  return std::find(plan.begin(), plan.end(), drawn) != plan.end() ||
         std::binary_search(choice.missed_facts.begin(), choice.missed_facts.end(), drawn);
}

// The one home of the texts that open a review: one whole sentence for
// each case, in the person's language.
void say_review(const ReviewChoice& choice, std::string_view name, console::ConsoleOutput& out) {
  using console::line_end;
  using console::translate_plural;
  const auto targets = static_cast<std::int32_t>(choice.targets.size());
  if (targets == 0) {
    text::fill(out,
               // TRANSLATORS: said to a child of about seven when a review
               // test starts but the child has no facts to practise yet; {1}
               // is the child's name.
               console::translate("Nothing to review yet, {1}: here is a test of new problems."),
               {name});
    out << line_end << line_end;
    return;
  }
  const std::int32_t missed = choice.missed;
  const std::int32_t learning = targets - missed;
  const auto count = static_cast<std::uint64_t>(targets);
  const char* pattern = nullptr;
  if (learning == 0) {
    // TRANSLATORS: said to a child of about seven as a review test starts.
    // {1} is how many facts (such as 3 + 4) the test practises, {2} the
    // child's name; all {1} are facts the child answered wrong before.
    pattern = translate_plural("Today we practise {1} fact, {2}: {1} you missed.",
                               "Today we practise {1} facts, {2}: {1} you missed.", count);
  } else if (missed == 0) {
    // TRANSLATORS: said to a child of about seven as a review test starts.
    // {1} is how many facts (such as 3 + 4) the test practises, {2} the
    // child's name; all {1} are facts the child is still learning.
    pattern = translate_plural("Today we practise {1} fact, {2}: {1} you are learning.",
                               "Today we practise {1} facts, {2}: {1} you are learning.", count);
  } else {
    pattern = translate_plural(
        // TRANSLATORS: said to a child of about seven as a review test
        // starts. {1} is how many facts (such as 3 + 4) the test practises,
        // {2} the child's name, {3} how many of them the child answered wrong
        // before and {4} how many the child is still learning ({3} + {4} =
        // {1}).
        "Today we practise {1} fact, {2}: {3} you missed and {4} you are learning.",
        "Today we practise {1} facts, {2}: {3} you missed and {4} you are learning.", count);
  }
  text::fill(out, pattern, {targets, name, missed, learning});
  out << line_end << line_end;
}

namespace {

// Counts the answers of `test` that are this child's, of these operations
// and within the limit, as tries of their facts.
void take_answers(const records::TestAnswers& test, std::string_view name,
                  records::Operations operations, std::int32_t limit, FactTable* facts) {
  // A test's lines all repeat its name.
  if (test.answers.empty() || test.answers.front().name != name) return;
  for (const records::Answer& answer : test.answers) {
    const FactKey fact{
        .operation = answer.operation, .first = answer.first, .second = answer.second};
    if (!could_draw(fact, operations, limit)) continue;
    (*facts)[fact].add({.place = records::try_place(answer.started_key, answer.problem),
                        .milliseconds = answer.milliseconds,
                        .right = answer.right});
  }
}

// The fluent fillers' order: the fact whose last try is oldest first, ties
// by the fact.
bool last_tried_before(const FactRef& a, const FactRef& b) {
  const std::int64_t a_last = a.tries->last[a.tries->kept - 1].place;
  const std::int64_t b_last = b.tries->last[b.tries->kept - 1].place;
  if (a_last != b_last) return a_last < b_last;
  return *a.key < *b.key;
}

}  // namespace

}  // namespace drill
