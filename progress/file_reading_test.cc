#include "progress/file_reading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/answers_lines.h"
#include "tests/support/fakes.h"
#include "tests/support/progress_files.h"

namespace progress {
namespace {

using Block = testing_support::BlockFacts;
using Line = testing_support::AnswerLine;

// Notes the name of each test and the problem of each answer handed over.
class Notes : public Taker {
 public:
  void take_test(const records::LoggedTest& test) override { tests.emplace_back(test.name); }
  void take_answer(const records::Answer& answer) override { problems.push_back(answer.problem); }

  std::vector<std::string> tests;
  std::vector<std::int32_t> problems;
};

class FileReadingTest : public ::testing::Test {
 protected:
  // Reads `names` in order; returns whether every read succeeded.
  bool read(const std::vector<std::string>& names) {
    Messages messages(errors_);
    FileReading reading(files_, messages, names.size() > 1);
    bool all = true;
    for (const std::string& name : names) all = reading.read(name, notes_) && all;
    return all;
  }

  testing_support::MemoryFiles files_;
  testing_support::StringSink errors_;
  Notes notes_;
};

TEST_F(FileReadingTest, TellsAnswersFromRecordsByTheFirstLine) {
  files_.inputs["log.txt"] = Block{.name = "Ann"}.text() + Block{.name = "Bo"}.text();
  files_.inputs["mixed.txt"] = "\xEF\xBB\xBF" + testing_support::answers_header() +
                               Line{.problem = 1}.text() + Line{.problem = 2}.text();
  files_.chunk = 7;  // the first line comes in many pieces
  EXPECT_TRUE(read({"log.txt", "mixed.txt"}));
  EXPECT_EQ(notes_.tests, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(notes_.problems, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(errors_.bytes(), "");
}

TEST_F(FileReadingTest, ReadsEachFileOnceAndEachTestOnce) {
  const std::string answers =
      testing_support::answers_header() + Line{.problem = 1}.text() + Line{.problem = 2}.text();
  files_.inputs["a.txt"] = Block{.name = "Ann"}.text();
  files_.inputs["b.txt"] = Block{.name = "Ann"}.text() + Block{.name = "Cy"}.text();
  files_.inputs["a.csv"] = answers;
  files_.inputs["b.csv"] = answers;
  files_.links["link.txt"] = "a.txt";
  EXPECT_TRUE(read({"a.txt", "a.txt", "link.txt", "b.txt", "a.csv", "b.csv"}));
  EXPECT_EQ(notes_.tests, (std::vector<std::string>{"Ann", "Cy"}));
  EXPECT_EQ(notes_.problems, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(errors_.bytes(),
            "mathdrill-progress: a.txt: named more than once, read once\n"
            "mathdrill-progress: link.txt: the same file as a.txt, read once\n"
            "mathdrill-progress: b.txt: 2 tests read, 1 duplicate\n"
            "mathdrill-progress: b.csv: 2 answers read, 1 duplicate\n");
}

TEST_F(FileReadingTest, FailsOnAFileThatCannotBeOpenedOrRead) {
  files_.inputs["cut.txt"] = Block{.name = "Ann"}.text();
  files_.read_errors["cut.txt"] = "Input/output error";
  EXPECT_FALSE(read({"missing.txt"}));
  EXPECT_FALSE(read({"cut.txt"}));
  EXPECT_EQ(notes_.tests, (std::vector<std::string>{"Ann"}));
  EXPECT_NE(errors_.bytes().find("missing.txt: "), std::string::npos);
  EXPECT_NE(errors_.bytes().find("cut.txt: Input/output error"), std::string::npos);
}

// A file of more than a few of the largest pieces is read ahead by a
// second thread once a read fills a piece: every test and answer comes all
// the same, in order, and a read error at its end is still told. The file
// after starts small again.
TEST_F(FileReadingTest, ReadsALargeFileAheadAsASmallOne) {
  std::string log;
  std::vector<std::string> names;
  for (int i = 0; log.size() < 3'500'000; ++i) {
    names.push_back("Kid" + std::to_string(i));
    log += Block{.name = names.back()}.text();
  }
  std::string answers = testing_support::answers_header();
  std::vector<std::int32_t> problems;
  while (answers.size() < 3'500'000) {
    problems.push_back(static_cast<std::int32_t>(problems.size() % 20 + 1));
    answers += Line{.problem = problems.back()}.text();
  }
  files_.inputs["big.txt"] = log;
  files_.inputs["big.csv"] = answers;
  files_.inputs["cut.csv"] = answers;
  files_.read_errors["cut.csv"] = "Input/output error";
  files_.inputs["small.txt"] = Block{.name = "Ann"}.text();
  files_.chunk = std::size_t{1} << 30;  // each read fills the piece it is given

  EXPECT_TRUE(read({"big.txt", "big.csv", "small.txt"}));
  names.push_back("Ann");
  EXPECT_EQ(notes_.tests, names);
  EXPECT_EQ(notes_.problems, problems);
  EXPECT_EQ(errors_.bytes(), "");

  notes_.problems.clear();
  EXPECT_FALSE(read({"cut.csv"}));
  EXPECT_EQ(notes_.problems, problems);
  EXPECT_EQ(errors_.bytes(), "mathdrill-progress: cut.csv: Input/output error\n");
}

// Notes each answer handed over with its test's start and name; the
// answers of a large file's later half, read apart, are noted apart and
// then after the others.
class NotesInHalves : public Taker {
 public:
  void take_test(const records::LoggedTest&) override {}
  void take_answer(const records::Answer& answer) override { note(answer, &answers); }
  std::unique_ptr<AnswersApart> answers_apart() override {
    class Apart : public AnswersApart {
     public:
      explicit Apart(NotesInHalves& notes) : notes_(notes) {}
      void take_answer(const records::Answer& answer) override { note(answer, &apart_); }
      void join() override {
        notes_.answers.insert(notes_.answers.end(), apart_.begin(), apart_.end());
        notes_.apart += apart_.size();
      }

     private:
      NotesInHalves& notes_;
      std::vector<std::string> apart_;
    };
    return std::make_unique<Apart>(*this);
  }

  std::vector<std::string> answers;
  std::size_t apart = 0;  // answers read apart

 private:
  static void note(const records::Answer& answer, std::vector<std::string>* into) {
    into->push_back(std::string(answer.started) + ' ' + std::string(answer.name) + ' ' +
                    std::to_string(answer.problem));
  }
};

// A large answers file is read in two halves at once, the later from the
// first line past the middle: its answers come as when it is read in
// order, the answers of the later half after the others, and so do the
// message about its skipped lines, numbered on across the seam, and a read
// error at its end. Stretches of damaged lines lie around the middle, and
// the middle falls at each byte of them in turn.
TEST_F(FileReadingTest, ReadsALargeAnswersFileInTwoHalvesAsInOrder) {
  std::string before = testing_support::answers_header();
  for (int test = 0; before.size() < 2'150'000; ++test) {
    for (std::int32_t problem = 1; problem <= 20; ++problem) {
      before += Line{.started = "2026-12-08T10:" + std::to_string(10 + test / 50 % 50) + ":" +
                                std::to_string(10 + test % 50),
                     .name = test % 2 == 0 ? "Zoë" : "Kid",
                     .problem = problem}
                    .text();
    }
  }
  const std::string damage = "x\r\n" + Line{.problem = 3}.text() + "yy\r\nzzz\n";
  const std::string line = Line{.name = "Bo"}.text();
  std::string after;
  while (after.size() + line.size() + damage.size() + 200 < before.size()) after += line;
  // The middle falls at the damage's first byte, on its bytes, and past
  // it: a last line, damaged, of `padding` bytes puts it there.
  for (const std::size_t shift : {0, 1, 2, 5, 9, 14, 20, 27, 60}) {
    const std::string padding(before.size() - damage.size() + 2 * shift - 2 - after.size(), 'p');
    const std::string answers = before + damage + after + padding + "\r\n";
    ASSERT_EQ(answers.size() / 2, before.size() + shift);
    files_.inputs = {{"halves.csv", answers}, {"order.csv", answers}};
    files_.in_order = {"order.csv"};
    files_.chunk = std::size_t{1} << 20;
    NotesInHalves halves;
    NotesInHalves order;
    testing_support::StringSink halves_errors;
    testing_support::StringSink order_errors;
    for (auto [name, notes, errors] : {std::tuple{"halves.csv", &halves, &halves_errors},
                                       std::tuple{"order.csv", &order, &order_errors}}) {
      Messages messages(*errors);
      FileReading reading(files_, messages, false);
      EXPECT_TRUE(reading.read(name, *notes));
    }
    EXPECT_GT(halves.apart, 0u);
    EXPECT_EQ(order.apart, 0u);
    ASSERT_EQ(halves.answers, order.answers) << "shift " << shift;
    const std::string said = order_errors.bytes();
    EXPECT_NE(said.find("skipped"), std::string::npos);
    EXPECT_EQ(halves_errors.bytes(),
              "mathdrill-progress: halves.csv" + said.substr(said.find(':', 20)))
        << "shift " << shift;
  }

  files_.read_errors["halves.csv"] = "Input/output error";
  NotesInHalves cut;
  Messages messages(errors_);
  FileReading reading(files_, messages, false);
  EXPECT_FALSE(reading.read("halves.csv", cut));
  EXPECT_GT(cut.apart, 0u);
  EXPECT_NE(errors_.bytes().find("halves.csv: Input/output error\n"), std::string::npos);
}

}  // namespace
}  // namespace progress
