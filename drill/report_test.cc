/*
 * Runs write_report() with in-memory appenders and a fake clock, and compares the console text and
 * the appended block with the tests' model report. The fixture's log appender copies what the
 * console held at its append, so the order of screen and file can be checked. Other tests journal
 * which file is appended first, refuse either file, drop the clock readings, or use a
 * 255-character name.
 */
#include "drill/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fakes.h"
#include "tests/support/transcript.h"

namespace drill {
namespace {

// Runs the report for a test and keeps what reached the console by the time
// the block was appended, to check the interleaved order.
class ReportTest : public ::testing::Test {
 protected:
  // An appender for records.txt that copies the console's bytes on every append, then either
  // refuses with a fixed reason and keeps nothing, or keeps the block.
  class WatchingLog : public files::Appender {
   public:
    WatchingLog(const testing_support::StringSink& console, bool usable)
        : console_(console), usable_(usable) {}
    files::Status append(std::string_view block, files::LockWait*) override {
      // Appended to, not assigned, so a second append within one report would show as a doubled
      // copy.
      console_at_append += console_.bytes();
      if (!usable_) return files::Status::failed("Permission denied");
      contents.append(block);
      return {};
    }
    std::string_view name() const override { return "records.txt"; }
    std::string contents;
    std::string console_at_append;

   private:
    const testing_support::StringSink& console_;
    bool usable_;
  };

  void report(std::int32_t right, console::CalendarTime start, console::CalendarTime end,
              bool log_usable = true, std::string_view name = "Ann") {
    WatchingLog log(sink_, log_usable);
    // An empty refusal means the answers file takes every append.
    testing_support::MemoryAppender answers({}, "answers.csv");
    {
      console::ConsoleOutput out(sink_);
      TestRecord record{.name = name,
                        .addend_limit = 10,
                        .right_count = right,
                        .start_time = start,
                        .end_time = end};
      // Only the block's status is kept here; AppendsTheAnswersBeforeTheBlockAndEachAlone checks
      // the status of the answers file.
      result_ = write_report(record, out, clock_, {.answers = answers, .log = log, .wait = nullptr})
                    .block;
    }
    log_ = log.contents;
    console_at_append_ = log.console_at_append;
  }

  // The fake clock breaks times down in UTC, which the LocalTimestamp test below relies on.
  testing_support::FakeClock clock_{{}};
  testing_support::StringSink sink_;
  std::string log_;
  std::string console_at_append_;
  files::Status result_;
};

constexpr console::CalendarTime kTen = 1796724000;  // 2026-12-08 10:00:00 UTC

TEST_F(ReportTest, AnnsExampleOnConsoleAndInLog) {
  // 240 seconds with 18 of 20 right; the model derives the percentage, grade and score from these
  // same numbers.
  report(18, kTen, kTen + 240);
  EXPECT_TRUE(result_.ok());
  const testing_support::Report ann = testing_support::make_report("Ann", 10, 18, kTen, kTen + 240);
  EXPECT_EQ(sink_.bytes(), testing_support::console_report(ann));
  EXPECT_EQ(log_, testing_support::log_block(ann));
  // The block is appended once the console part of the report is complete.
  EXPECT_EQ(console_at_append_, sink_.bytes());
}

TEST_F(ReportTest, UnusableLogLeavesConsoleReportWholeAndGivesTheReason) {
  // A refused log keeps no part of the block, and the console report is still written whole.
  report(20, kTen, kTen + 100, /*log_usable=*/false);
  EXPECT_FALSE(result_.ok());
  EXPECT_EQ(result_.reason(), "Permission denied");
  EXPECT_EQ(log_, "");
  EXPECT_EQ(sink_.bytes(), testing_support::console_report(
                               testing_support::make_report("Ann", 10, 20, kTen, kTen + 100)));
}

// The whole report and block, against the tests' model, for elapsed times
// of every form "%g" gives them.
TEST_F(ReportTest, ElapsedTimeFormsOnConsoleAndInLog) {
  struct Case {
    console::CalendarTime elapsed = 0;
    const char* text = "";
  };
  const Case cases[] = {
      {.elapsed = 0, .text = "0"},
      {.elapsed = 488, .text = "488"},
      {.elapsed = 999999, .text = "999999"},
      {.elapsed = 1000000, .text = "1e+06"},
      {.elapsed = 1234567, .text = "1.23457e+06"},
      {.elapsed = -5, .text = "-5"},
  };
  for (const Case& c : cases) {
    // The sink is reset for each case, so each comparison sees only one report.
    sink_ = testing_support::StringSink();
    report(12, kTen, kTen + c.elapsed);
    testing_support::Report expected =
        testing_support::make_report("Ann", 10, 12, kTen, kTen + c.elapsed);
    // Only the elapsed text differs from the model's default. 1000000 seconds shows as "1e+06" and
    // 1234567 as "1.23457e+06", both on screen and in the block, and -5 stays "-5".
    expected.elapsed = c.text;
    EXPECT_EQ(sink_.bytes(), testing_support::console_report(expected)) << c.text;
    EXPECT_EQ(log_, testing_support::log_block(expected)) << c.text;
  }
}

// Every right count that twenty problems can give, against the model.
TEST_F(ReportTest, GradesThatTwentyProblemsCanGive) {
  // Each count from 0 to 20 runs once, with a fresh console and 60 seconds elapsed.
  for (std::int32_t right = 0; right <= 20; ++right) {
    sink_ = testing_support::StringSink();
    report(right, kTen, kTen + 60);
    const testing_support::Report expected =
        testing_support::make_report("Ann", 10, right, kTen, kTen + 60);
    EXPECT_EQ(sink_.bytes(), testing_support::console_report(expected)) << right;
    EXPECT_EQ(log_, testing_support::log_block(expected)) << right;
  }
}

// The answers go first, then the block; a file that refuses does not stop
// the other, and each failure comes back on its own.
TEST_F(ReportTest, AppendsTheAnswersBeforeTheBlockAndEachAlone) {
  struct Case {
    const char* what;
    std::string_view answers_refusal;
    std::string_view log_refusal;
  };
  const Case cases[] = {
      {.what = "both stored", .answers_refusal = {}, .log_refusal = {}},
      {.what = "answers refused", .answers_refusal = "No space left on device", .log_refusal = {}},
      {.what = "block refused", .answers_refusal = {}, .log_refusal = "Permission denied"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> journal;
    testing_support::MemoryAppender answers(c.answers_refusal, "answers.csv");
    testing_support::MemoryAppender log(c.log_refusal, "records.txt");
    // Both appenders record their names in one journal, which shows the order of the two appends
    // whatever either one returns.
    answers.journal = &journal;
    log.journal = &journal;
    console::ConsoleOutput out(sink_);
    const Stored stored = write_report(
        TestRecord{.name = "Ann", .addend_limit = 10, .start_time = kTen, .end_time = kTen}, out,
        clock_, {.answers = answers, .log = log, .wait = nullptr});
    EXPECT_EQ(journal, (std::vector<std::string>{"answers.csv", "records.txt"})) << c.what;
    EXPECT_EQ(stored.answers.reason(), c.answers_refusal) << c.what;
    EXPECT_EQ(stored.block.reason(), c.log_refusal) << c.what;
    // A refusing file keeps no block, while the other file still takes its single block.
    EXPECT_EQ(answers.blocks(), c.answers_refusal.empty() ? 1 : 0) << c.what;
    EXPECT_EQ(log.blocks(), c.log_refusal.empty() ? 1 : 0) << c.what;
  }
}

TEST_F(ReportTest, MissingClockReadingsShowPlaceholderAndZeroElapsed) {
  WatchingLog log(sink_, true);
  testing_support::MemoryAppender answers({}, "answers.csv");
  {
    console::ConsoleOutput out(sink_);
    write_report(TestRecord{.name = "Ann",
                            .addend_limit = 10,
                            .right_count = 20,
                            .start_time = std::nullopt,
                            .end_time = std::nullopt},
                 out, clock_, {.answers = answers, .log = log, .wait = nullptr});
  }
  // With no times the elapsed time is 0, and the model's score for 20 right in 0 seconds is 2000.
  testing_support::Report expected = testing_support::make_report("Ann", 10, 20, 0, 0);
  // Both dates show the placeholder, on screen and in the block alike.
  expected.starting = expected.ending = testing_support::kNoTime;
  EXPECT_EQ(sink_.bytes(), testing_support::console_report(expected));
  EXPECT_EQ(log.contents, testing_support::log_block(expected));
  EXPECT_EQ(expected.score, 2000);
}

TEST_F(ReportTest, LongestNameFitsTheBlockWhole) {
  // A 255-character name goes into the block whole, not cut.
  std::string name(255, 'z');
  report(20, kTen, kTen + 100, true, name);
  EXPECT_EQ(log_, testing_support::log_block(
                      testing_support::make_report(name, 10, 20, kTen, kTen + 100)));
}

// A time in the clock's local time (the fake clock's is UTC), or the
// placeholder when there is no time or no breakdown of it.
TEST(LocalTimestamp, ShowsLocalTimeOrThePlaceholder) {
  testing_support::FakeClock clock{{}};
  EXPECT_EQ(local_timestamp(clock, kTen).view(), "Tue Dec 08 10:00:00 2026");
  EXPECT_EQ(local_timestamp(clock, std::nullopt).view(), testing_support::kNoTime);
  // A time of 2^62 seconds has no breakdown, so it gives the placeholder, as a missing time does.
  EXPECT_EQ(local_timestamp(clock, console::CalendarTime{1} << 62).view(),
            testing_support::kNoTime);
}

}  // namespace
}  // namespace drill
