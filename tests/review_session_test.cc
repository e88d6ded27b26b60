// Review sessions (mathdrill --review) run in-process on small answers.csv
// files: which facts a test practises and where they stand, the line that
// says so, the fallback to a normal test when there is nothing to review,
// whose answers count, and a second test that sees the first one's
// answers. Also: the drill's statuses are mathdrill-progress --facts's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drill/review.h"
#include "records/operations.h"
#include "tests/support/fakes.h"
#include "tests/support/progress_files.h"
#include "tests/support/review_history.h"
#include "tests/support/session.h"
#include "tests/support/transcript.h"

namespace {

using namespace testing_support;

constexpr console::CalendarTime kTen = 1796724000;  // 2026-12-08 10:00:00 UTC

std::string zeros(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "0\n";
  return text;
}

// One test of a child who types `name` and the limit, answers 0 to every
// problem and declines another test.
SessionRun one_test(std::string_view name, int limit, std::optional<std::string> answers_file,
                    std::vector<std::string> arguments = {"--review"}) {
  return run_session(
      {.input = std::string(name) + "\n" + std::to_string(limit) + "\n" + zeros(20) + "n\n",
       .readings = {kTen - 5, kTen, kTen + 95},
       .arguments = std::move(arguments),
       .answers_file = std::move(answers_file)});
}

// The normal session's screen with `line` just before each test's start
// (after a question; the report's start stands on a line of its own).
std::string with_line_before_start(std::string console, const std::string& line) {
  for (std::size_t at = console.find(kStartingTime); at != std::string::npos;
       at = console.find(kStartingTime, at + 1)) {
    if (console[at - 1] == '\n') continue;
    console.insert(at, line);
    at += line.size();
  }
  return console;
}

struct FallbackCase {
  std::string what = {};
  std::string name = "Ann";
  std::optional<std::string> answers_file = std::nullopt;
};

class ReviewFallback : public ::testing::TestWithParam<FallbackCase> {};

// With nothing to review the test is the normal one at that second, byte
// for byte, after the one line: the same draws, the same block.
TEST_P(ReviewFallback, IsTheNormalTestAfterItsLine) {
  const FallbackCase& c = GetParam();
  const SessionRun normal = one_test(c.name, 10, c.answers_file, {});
  const SessionRun review = one_test(c.name, 10, c.answers_file);
  EXPECT_EQ(review.console, with_line_before_start(normal.console, review_line(c.name, 0, 0)));
  EXPECT_EQ(review.log, normal.log);
  EXPECT_EQ(review.answers, normal.answers);
  EXPECT_EQ(review.opened, std::vector<std::string>{"answers.csv"});
  EXPECT_TRUE(normal.opened.empty()) << "a normal session reads no file";
}

std::vector<FallbackCase> fallback_cases() {
  History others;
  others.missed(fact('+', 3, 4), 2, "Bob").learning(fact('-', 9, 2), 1, "Bob");
  History fluent;
  for (int i = 0; i < 25; ++i) fluent.fluent(fact(i % 2 ? '+' : '-', 10, i % 10));
  History capital;
  capital.missed(fact('+', 3, 4), 1, "Ann");
  return {
      {.what = "NoFile"},
      {.what = "EmptyFile", .answers_file = ""},
      {.what = "NoLinesOfThisChild", .answers_file = others.text()},
      {.what = "EveryFactFluent", .answers_file = fluent.text()},
      {.what = "OtherCase", .name = "ann", .answers_file = capital.text()},
  };
}

INSTANTIATE_TEST_SUITE_P(Review, ReviewFallback, ::testing::ValuesIn(fallback_cases()),
                         [](const auto& info) { return info.param.what; });

// What a review of one history must show: the line, and each problem's
// fact where it is fixed (nothing: a new problem).
struct ChoiceCase {
  std::string what = {};
  std::string history = {};
  std::string name = "Ann";
  int limit = 10;
  std::vector<std::string> arguments = {"--review"};
  int missed = 0;
  int learning = 0;
  std::vector<std::optional<FactKey>> problems = {};
};

class ReviewChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ReviewChoiceTest, PractisesTheChosenFactsAtTheirPlaces) {
  const ChoiceCase& c = GetParam();
  const SessionRun run = one_test(c.name, c.limit, c.history, c.arguments);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.console.find(review_line(c.name, c.missed, c.learning) + kStartingTime),
            std::string::npos)
      << run.console;
  const std::vector<FactKey> shown = shown_facts(run.console);
  ASSERT_EQ(shown.size(), 20u);
  ASSERT_EQ(c.problems.size(), 20u);

  // The operations and range of the test.
  const records::Operations operations = c.arguments.size() > 1
                                             ? *records::read_signs(c.arguments.back()).operations
                                             : records::Operations::mixed_addition_subtraction();
  std::set<FactKey> fixed;
  for (const auto& problem : c.problems) {
    if (problem) fixed.insert(*problem);
  }
  std::set<FactKey> seen;
  for (std::size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE("problem " + std::to_string(i + 1));
    if (c.problems[i]) {
      EXPECT_EQ(shown[i], *c.problems[i]);
    } else {
      EXPECT_TRUE(drill::could_draw(shown[i], operations, c.limit));
      EXPECT_FALSE(fixed.contains(shown[i])) << "a new problem repeats a chosen fact";
    }
    EXPECT_TRUE(seen.insert(shown[i]).second) << "a fact asked twice";
  }
  // The block names the test a review; answers.csv has its 20 lines.
  EXPECT_NE(run.log.find("  problems, review of " + std::string(records::names(operations).view()) +
                         " facts\r\n"),
            std::string::npos)
      << run.log;
  EXPECT_EQ(std::count(run.answers.begin(), run.answers.end(), '\n'), 20);
}

// The places of the targets and the fillers, from the fixed facts in
// their order: target i of T at floor(i * 20 / T), fillers in the others.
std::vector<std::optional<FactKey>> places(const std::vector<FactKey>& targets,
                                           const std::vector<FactKey>& fillers) {
  std::vector<std::optional<FactKey>> problems(20);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    problems[i * 20 / targets.size()] = targets[i];
  }
  std::size_t next = 0;
  for (auto& problem : problems) {
    if (!problem && next < fillers.size()) problem = fillers[next++];
  }
  return problems;
}

std::vector<ChoiceCase> choice_cases() {
  std::vector<ChoiceCase> cases;
  {
    // The one missed twice comes first, though added last.
    History history;
    std::vector<FactKey> fluent;
    history.missed(fact('-', 9, 4), 1);
    for (int i = 0; i < 30; ++i) {
      fluent.push_back(fact('+', i / 10, i % 10));
      history.fluent(fluent.back());
    }
    history.missed(fact('+', 7, 8), 2);
    cases.push_back({.what = "TwoMissedThirtyFluent",
                     .history = history.text(),
                     .missed = 2,
                     .problems = places({fact('+', 7, 8), fact('-', 9, 4)},
                                        {fluent.begin(), fluent.begin() + 18})});
  }
  {
    // Missed by most wrong answers, learning likewise; fluent oldest first.
    History history;
    std::vector<FactKey> fluent;
    // Added in reverse order of the facts: the oldest is the last fact.
    for (int i = 19; i >= 0; --i) {
      fluent.push_back(fact(i < 10 ? '+' : '-', i < 10 ? 10 : 10 + i % 10, i % 10));
      history.fluent(fluent.back());
    }
    const int missed_wrongs[6] = {2, 6, 1, 5, 3, 4};
    for (int i = 0; i < 6; ++i) history.missed(fact('+', 1, i), missed_wrongs[i]);
    const int learning_wrongs[5] = {0, 4, 2, 1, 3};
    for (int i = 0; i < 5; ++i) history.learning(fact('-', 5 + i, 5), learning_wrongs[i]);
    cases.push_back(
        {.what = "SixMissedFiveLearningTwentyFluent",
         .history = history.text(),
         .missed = 4,
         .learning = 4,
         .problems = places({fact('+', 1, 1), fact('+', 1, 3), fact('+', 1, 5), fact('+', 1, 4),
                             fact('-', 6, 5), fact('-', 9, 5), fact('-', 7, 5), fact('-', 8, 5)},
                            {fluent.begin(), fluent.begin() + 12})});
  }
  {
    History history;
    history.learning(fact('+', 2, 2), 1).learning(fact('-', 8, 3)).learning(fact('+', 4, 4), 2);
    history.fluent(fact('+', 1, 1)).fluent(fact('-', 3, 3));
    cases.push_back({.what = "ThreeLearningTwoFluentAndNewProblems",
                     .history = history.text(),
                     .learning = 3,
                     .problems = places({fact('+', 4, 4), fact('+', 2, 2), fact('-', 8, 3)},
                                        {fact('+', 1, 1), fact('-', 3, 3)})});
  }
  {
    History history;
    history.missed(fact('+', 3, 4), 3).missed(fact('x', 7, 8)).missed(fact('-', 9, 9), 2);
    history.missed(fact('/', 56, 8), 2).fluent(fact('x', 2, 3)).learning(fact('+', 1, 2));
    cases.push_back({.what = "MultiplicationAndDivisionOfAMixedHistory",
                     .history = history.text(),
                     .arguments = {"--review", "-o", "x/"},
                     .missed = 2,
                     .problems = places({fact('/', 56, 8), fact('x', 7, 8)}, {fact('x', 2, 3)})});
  }
  {
    // A damaged line and a last line cut short are passed over.
    History history;
    history.missed(fact('+', 3, 4));
    history.raw("2026-11-01T05:00:00,Ann,addition/subtraction,10,1,addition,2,2,5,0,0\r\n");
    history.raw("2026-11-01T05:00:01,Ann,addition/subtraction,10,1,addition,6,6,12,0,0,900");
    cases.push_back({.what = "DamagedAndCutLines",
                     .history = history.text(),
                     .missed = 1,
                     .problems = places({fact('+', 3, 4)}, {})});
  }
  {
    // 9 + 9 and 14 - 9 need numbers beyond the limit 5.
    History history;
    history.missed(fact('+', 9, 9), 3).missed(fact('-', 14, 9), 3).missed(fact('+', 3, 2));
    history.learning(fact('-', 10, 5));
    cases.push_back({.what = "FactsBeyondTheLimit",
                     .history = history.text(),
                     .limit = 5,
                     .missed = 1,
                     .learning = 1,
                     .problems = places({fact('+', 3, 2), fact('-', 10, 5)}, {})});
  }
  for (const std::string name : {"=Bob", "Jo,Ann"}) {
    // The file guards and quotes the names; the drill reads them back.
    History history;
    history.missed(fact('+', 3, 4), 1, name).missed(fact('+', 5, 5), 2, "Ann");
    history.learning(fact('-', 9, 1), 0, name);
    cases.push_back({.what = name == "=Bob" ? "GuardedName" : "QuotedName",
                     .history = history.text(),
                     .name = name,
                     .missed = 1,
                     .learning = 1,
                     .problems = places({fact('+', 3, 4), fact('-', 9, 1)}, {})});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Review, ReviewChoiceTest, ::testing::ValuesIn(choice_cases()),
                         [](const auto& info) { return info.param.what; });

TEST(ReviewSession, SecondTestSeesTheFirstOnesAnswers) {
  const SessionRun run = run_session({.input = "Ann\n10\n" + zeros(20) + "y\n" + zeros(20) + "n\n",
                                      .readings = {kTen - 5, kTen, kTen + 95, kTen + 100},
                                      .arguments = {"-r"}});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.opened, (std::vector<std::string>{"answers.csv", "answers.csv"}));
  const std::vector<FactKey> shown = shown_facts(run.console);
  ASSERT_EQ(shown.size(), 40u);
  // Every answer was 0: wrong unless the answer is 0, and a right one
  // tried once is learning.
  std::set<FactKey> missed;
  std::set<FactKey> learning;
  for (std::size_t i = 0; i < 20; ++i) {
    const std::int64_t correct =
        records::result_of(shown[i].operation, shown[i].first, shown[i].second).value();
    (correct == 0 ? learning : missed).insert(shown[i]);
  }
  const int missed_targets = std::min<int>(4, static_cast<int>(missed.size()));
  const int learning_targets = std::min<int>(8 - missed_targets, static_cast<int>(learning.size()));
  const int targets = missed_targets + learning_targets;
  const std::size_t second_test = run.console.find(review_line("Ann", 0, 0)) + 1;
  EXPECT_NE(run.console.find(review_line("Ann", missed_targets, learning_targets), second_test),
            std::string::npos)
      << run.console;
  for (int i = 0; i < targets; ++i) {
    const FactKey& target = shown[20 + static_cast<std::size_t>(i * 20 / targets)];
    EXPECT_TRUE(i < missed_targets ? missed.contains(target) : learning.contains(target));
  }
  EXPECT_NE(run.log.find("mixed addition/subtraction"), std::string::npos);
  EXPECT_NE(run.log.find("review of addition/subtraction facts"), std::string::npos);
}

// The drill's status of every fact is the one mathdrill-progress --facts
// --csv gives the same file.
TEST(ReviewSession, StatusesAreThoseOfProgressFacts) {
  History history;
  history.missed(fact('+', 3, 4), 2).learning(fact('-', 9, 4), 1).fluent(fact('x', 6, 7));
  history.tries(fact('/', 56, 8), {true, true}, 3500).tries(fact('x', 6, 7), {false, true, true});
  history.tries(fact('+', 1, 1), {true, false, true, true}, 2000).missed(fact('+', 2, 2), 1, "Bob");
  history.tries(fact('-', 8, 7), {true, true}, 3000).tries(fact('-', 8, 7), {false}, 100);
  MemoryFiles files;
  files.inputs["answers.csv"] = history.text();
  const RunResult progress = run_progress_on({"--facts", "--csv", "answers.csv"}, files);
  ASSERT_EQ(progress.status, 0) << progress.errors;
  // name,operation,first,second,tries,right,median_seconds,status
  std::map<FactKey, std::string> listed;
  std::istringstream rows(progress.out);
  std::string row;
  std::getline(rows, row);
  while (std::getline(rows, row)) {
    std::vector<std::string> fields;
    std::istringstream cells(row.substr(0, row.find('\r')));
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    ASSERT_EQ(fields.size(), 8u) << row;
    if (fields[0] != "Ann") continue;
    const char signs[] = {'+', '-', 'x', '/'};
    const char* names[] = {"addition", "subtraction", "multiplication", "division"};
    char sign = 0;
    for (int k = 0; k < 4; ++k) {
      if (fields[1] == names[k] || fields[1] == std::string(1, signs[k])) sign = signs[k];
    }
    ASSERT_NE(sign, 0) << row;
    listed[fact(sign, std::stoll(fields[2]), std::stoll(fields[3]))] = fields[7];
  }
  StringSource source(history.text(), 7);
  const drill::FactTable facts =
      drill::read_facts(source, "Ann", *records::read_signs("+-x/").operations, 100);
  ASSERT_EQ(facts.size(), listed.size());
  const char* statuses[] = {"fluent", "learning", "missed"};
  for (const auto& [key, tries] : facts) {
    ASSERT_TRUE(listed.contains(key));
    EXPECT_EQ(statuses[static_cast<int>(
                  records::fact_status(tries, records::kDefaultFluentMilliseconds))],
              listed[key]);
  }
}

}  // namespace
