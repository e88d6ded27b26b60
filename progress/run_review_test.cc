// mathdrill-progress run in-process on logs that mix normal tests with
// reviews of their operations' facts: each review is a kind of test of its
// own in the table, the page and the CSV, listed and joined to its answers
// by --child, and its answers count as tries of their facts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/run_progress.h"
#include "tests/support/answers_lines.h"
#include "tests/support/progress_files.h"
#include "tests/support/transcript.h"

namespace progress {
namespace {

using Block = testing_support::BlockFacts;
using Line = testing_support::AnswerLine;
using testing_support::MemoryFiles;
using testing_support::RunResult;

// A test of Tue Dec 08 2026 that started at 10:`minute`.
Block at(int minute, int right, std::string signs = "+-", bool review = false,
         std::string name = "Ann") {
  char start[32];
  std::snprintf(start, sizeof start, "Tue Dec 08 10:%02d:00 2026", minute);
  return Block{.name = std::move(name),
               .start = start,
               .limit = signs.find_first_of("x/") == std::string::npos ? "10" : "9",
               .signs = std::move(signs),
               .review = review,
               .right = right};
}

// Blocks of the drill before reviews, and reviews among them.
const std::vector<Block>& normal_blocks() {
  static const std::vector<Block> blocks = {at(0, 18), at(20, 16, "+-x"), at(30, 20)};
  return blocks;
}
const std::vector<Block>& mixed_blocks() {
  static const std::vector<Block> blocks = {
      at(0, 18),  at(10, 6, "+-", true),  at(20, 16, "+-x"),
      at(30, 20), at(40, 10, "x/", true), at(50, 12, "+-", true, "Bo"),
  };
  return blocks;
}

std::string log_of(const std::vector<Block>& blocks) {
  std::string log;
  for (const Block& block : blocks) log += block.text();
  return log;
}

std::string answers_file(const std::vector<Line>& lines) {
  std::string file = testing_support::answers_header();
  for (const Line& line : lines) file += line.text();
  return file;
}

// The lines of `text`, each without its line end ("\n" or "\r\n").
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The cells of a row of the table: the line split at runs of two spaces.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t cell = line.find_first_not_of(' ');
  while (cell != std::string::npos) {
    const std::size_t gap = line.find("  ", cell);
    cells.push_back(line.substr(cell, gap - cell));
    cell = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
  }
  return cells;
}

class RunReviewTest : public ::testing::Test {
 protected:
  RunReviewTest() {
    files_.inputs["normal.txt"] = log_of(normal_blocks());
    files_.inputs["mixed.txt"] = log_of(mixed_blocks());
  }

  RunResult run(const std::vector<std::string>& args) {
    return testing_support::run_progress_on(args, files_);
  }

  MemoryFiles files_;
};

// A review has its own row, right after the normal tests of its operations
// (before "+-x"), and a child of reviews alone has only review rows.
TEST_F(RunReviewTest, TableShowsEachReviewKindInARowOfItsOwn) {
  const RunResult result = run({"mixed.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(
      result.out,
      "Name  Operations  Tests  First test  Last test   Last %  Grade  Best %  Mean % last 5  "
      "Median s last 5  Last 20 tests\n"
      "Ann   +-              2  2026-12-08  2026-12-08    100%  A+       100%            95%  "
      "            240  99\n"
      "Ann   +- review       1  2026-12-08  2026-12-08     30%  F         30%            30%  "
      "            240  3\n"
      "Ann   +-x             1  2026-12-08  2026-12-08     80%  B         80%            80%  "
      "            240  8\n"
      "Ann   x/ review       1  2026-12-08  2026-12-08     50%  F         50%            50%  "
      "            240  5\n"
      "Bo    +- review       1  2026-12-08  2026-12-08     60%  D         60%            60%  "
      "            240  6\n");
}

// The rows of the normal tests are those of a log without the reviews,
// cell for cell: a review's score counts in no trend, mean or grade of
// theirs.
TEST_F(RunReviewTest, ReviewsLeaveTheNormalRowsAsTheyWere) {
  const std::vector<std::string> normal = lines_of(run({"normal.txt"}).out);
  std::vector<std::vector<std::string>> kept;
  for (const std::string& line : lines_of(run({"mixed.txt"}).out)) {
    if (line.find(" review ") == std::string::npos) kept.push_back(cells_of(line));
  }
  ASSERT_EQ(kept.size(), normal.size());
  for (std::size_t i = 0; i < normal.size(); ++i) EXPECT_EQ(kept[i], cells_of(normal[i]));
}

// Every row ends in the review mark, and a review's row is otherwise the
// row of the same block logged as a normal test.
TEST_F(RunReviewTest, CsvEndsEachRowWithTheReviewMark) {
  std::vector<Block> as_normal = mixed_blocks();
  for (Block& block : as_normal) block.review = false;
  files_.inputs["as_normal.txt"] = log_of(as_normal);
  const std::vector<std::string> mixed = lines_of(run({"--csv", "mixed.txt"}).out);
  const std::vector<std::string> normal = lines_of(run({"--csv", "as_normal.txt"}).out);
  ASSERT_EQ(mixed.size(), mixed_blocks().size() + 1);
  ASSERT_EQ(normal.size(), mixed.size());
  EXPECT_EQ(mixed[0],
            "started,ended,name,addend_limit,right,out_of,percent,grade,seconds,score,operations,"
            "review");
  EXPECT_EQ(mixed[2],
            "2026-12-08T10:10:00,2026-12-08T10:04:00,Ann,10,6,20,30,F,240,6,addition/"
            "subtraction,1");
  for (std::size_t i = 1; i < mixed.size(); ++i) {
    const std::string mark = mixed_blocks()[i - 1].review ? ",1" : ",0";
    ASSERT_TRUE(mixed[i].ends_with(mark)) << mixed[i];
    ASSERT_TRUE(normal[i].ends_with(",0")) << normal[i];
    EXPECT_EQ(mixed[i].substr(0, mixed[i].size() - 2), normal[i].substr(0, normal[i].size() - 2));
  }
}

// --child lists a review by its kind among the child's tests, in order,
// and joins its answers to it: they name its operations as a normal
// test's do.
TEST_F(RunReviewTest, ChildListsAReviewWithItsMissedFacts) {
  files_.inputs["answers.csv"] = answers_file({
      Line{.started = "2026-12-08T10:00:00", .problem = 1, .answer = 9},
      Line{.started = "2026-12-08T10:10:00", .problem = 1, .answer = 6},
      Line{.started = "2026-12-08T10:10:00",
           .problem = 2,
           .operation = "addition",
           .first = 7,
           .second = 8,
           .correct = 15,
           .answer = 14},
      Line{.started = "2026-12-08T10:10:00",
           .problem = 3,
           .first = 9,
           .second = 2,
           .correct = 7,
           .answer = 7},
      Line{.started = "2026-12-08T10:40:00",
           .operations = "multiplication/division",
           .limit = 9,
           .operation = "multiplication",
           .first = 7,
           .second = 8,
           .correct = 56,
           .answer = 54},
  });
  const RunResult result = run({"--child", "Ann", "mixed.txt", "answers.csv"});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.out,
            "Started              Operations  Limit     Right  Percent  Grade  Seconds  Score  "
            "Missed facts\n"
            "2026-12-08 10:00:00  +-             10  18 of 20      90%  A          240      6  "
            "15 - 7\n"
            "2026-12-08 10:10:00  +- review      10   6 of 20      30%  F          240      6  "
            "15 - 7, 7 + 8\n"
            "2026-12-08 10:20:00  +-x             9  16 of 20      80%  B          240      6\n"
            "2026-12-08 10:30:00  +-             10  20 of 20     100%  A+         240      6\n"
            "2026-12-08 10:40:00  x/ review       9  10 of 20      50%  F          240      6  "
            "7 x 8\n");
}

// The page gives a review its own section, headed by its kind, with the
// table and with --child alike.
TEST_F(RunReviewTest, PageHeadsAReviewByItsKind) {
  const std::string page = run({"--html", "-", "mixed.txt"}).out;
  const std::vector<std::string> headings = {
      "<h2>Ann (addition/subtraction)</h2>\n<p>2 tests,",
      "<h2>Ann (addition/subtraction review)</h2>\n<p>1 test, 2026-12-08 to 2026-12-08. Last: 30% "
      "(F).",
      "<h2>Ann (addition/subtraction/multiplication)</h2>",
      "<h2>Ann (multiplication/division review)</h2>", "<h2>Bo (addition/subtraction review)</h2>"};
  std::size_t at = 0;
  for (const std::string& heading : headings) {
    at = page.find(heading, at);
    EXPECT_NE(at, std::string::npos) << heading;
  }
  EXPECT_NE(page.find("<title>Percent right and seconds taken per test: Ann (addition/subtraction "
                      "review)</title>"),
            std::string::npos);
  const std::string ann = run({"--child", "Ann", "--html", "-", "mixed.txt"}).out;
  EXPECT_NE(ann.find("<h2>Ann (addition/subtraction)</h2>\n<p>2 tests, 2026-12-08 to 2026-12-08. "
                     "Last: 100% (A+). Best: 100%."),
            std::string::npos)
      << ann;
  EXPECT_LT(ann.find("<h2>Ann (addition/subtraction review)</h2>\n<p>1 test,"),
            ann.find("<h2>Ann (addition/subtraction/multiplication)</h2>"));
  EXPECT_EQ(ann.find("Bo "), std::string::npos);
}

// A review's answers are tries of their facts like any others.
TEST_F(RunReviewTest, FactsCountAReviewsAnswersAsTries) {
  files_.inputs["answers.csv"] = answers_file({
      Line{.started = "2026-12-08T10:00:00", .problem = 1},
      Line{.started = "2026-12-08T10:10:00", .problem = 1, .answer = 6},
  });
  const RunResult result = run({"--facts", "--csv", "mixed.txt", "answers.csv"});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.out,
            "name,operation,first,second,tries,right,median_seconds,status\r\n"
            "Ann,subtraction,15,7,2,1,2.1,learning\r\n");
}

}  // namespace
}  // namespace progress
