// The built drill as a process with --review, through pipes, in a fresh
// TempDir with TZ=UTC: it reads answers.csv from its folder, practises the
// child's missed facts and names the test a review in records.txt; without
// the file it says so and gives a normal test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/review_history.h"
#include "tests/support/transcript.h"

namespace {

using namespace testing_support;

std::string one_test_of_zeros(const std::string& name) {
  std::string input = name + "\n10\n";
  for (int i = 0; i < 20; ++i) input += "0\n";
  return input + "n\n";
}

std::string run_drill(const TempDir& dir, std::vector<std::string> arguments,
                      const std::string& input) {
  ChildOptions options;
  options.argv = {DRILL_PATH};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.directory = dir.path();
  options.env = {"TZ=UTC"};
  std::string output;
  std::string errors;
  const Exit exit = run_to_end(options, input, &output, &errors);
  EXPECT_TRUE(exit.exited && exit.status == 0) << errors;
  return output;
}

TEST(ReviewProcess, PractisesTheMissedFactsOfAnswersCsv) {
  TempDir dir;
  History history;
  history.missed(fact('+', 7, 8), 2).missed(fact('-', 9, 4)).missed(fact('+', 2, 2), 1, "Bob");
  write_file(dir.file("answers.csv"), history.text());
  const std::string output = run_drill(dir, {"--review"}, one_test_of_zeros("Ann"));
  EXPECT_NE(output.find(review_line("Ann", 2, 0) + kStartingTime), std::string::npos) << output;
  const std::vector<FactKey> shown = shown_facts(output);
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown[0], fact('+', 7, 8));
  EXPECT_EQ(shown[10], fact('-', 9, 4));
  EXPECT_NE(read_file(dir.file("records.txt"))
                .find("Test description: 20  problems, review of addition/subtraction facts\r\n"),
            std::string::npos);
  // The test's answers were added below the history.
  const std::string answers = read_file(dir.file("answers.csv"));
  EXPECT_EQ(answers.substr(0, history.text().size()), history.text());
  EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'),
            std::count(history.text().begin(), history.text().end(), '\n') + 20);
}

TEST(ReviewProcess, WithoutAnswersGivesANormalTest) {
  TempDir dir;
  const std::string output = run_drill(dir, {"-r", "-o", "x/"}, one_test_of_zeros("Ann"));
  EXPECT_NE(output.find(review_line("Ann", 0, 0) + kStartingTime), std::string::npos) << output;
  EXPECT_NE(read_file(dir.file("records.txt"))
                .find("problems, mixed multiplication/division (random 50/50)\r\n"),
            std::string::npos);
}

}  // namespace
