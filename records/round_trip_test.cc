// The block writer and the block reader side by side: every block the drill
// can write is read back with the facts it was written from.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "records/block_reader.h"
#include "records/block_writer.h"

namespace records {
namespace {

// 2026-12-08, a Tuesday, at the given time of day.
text::CivilTime december_8(std::uint8_t hour, std::uint8_t minute, std::uint8_t second) {
  // Weekday 2 is Tuesday, counting Sunday as 0; read_timestamp refuses a weekday that does not
  // fall on the date, so it must match 2026-12-08.
  return {.year = 2026,
          .month = 12,
          .day = 8,
          .hour = hour,
          .minute = minute,
          .second = second,
          .weekday = 2};
}

TEST(RoundTrip, EveryWrittenBlockReadsBackWithItsFacts) {
  struct Case {
    FinishedTest test;
    // The text the block logs for the elapsed value, which need not be its plain integer: 1234567
    // is logged as "1.23457e+06".
    std::string_view elapsed;  // as the block logs it
  };
  const std::string longest(255, 'z');
  // The cases cover the edges: a 255-byte name, the lowest and highest 32-bit limits (the lowest
  // written as -2147483647 - 1, since 2147483648 does not fit an int), no start or end, an end
  // before its start with a negative elapsed value, and a review of multiplication only.
  const Case cases[] = {
      {.test = {.name = "Ann",
                .addend_limit = 10,
                .right_count = 18,
                .elapsed = 240,
                .start = december_8(10, 0, 0),
                .end = december_8(10, 4, 0)},
       .elapsed = "240"},
      {.test = {.name = longest,
                .addend_limit = -2147483647 - 1,
                .right_count = 0,
                .elapsed = 1234567,
                .start = december_8(0, 0, 0),
                .end = december_8(23, 59, 59)},
       .elapsed = "1.23457e+06"},
      {.test = {.name = "Zo\xc3\xab",
                .addend_limit = 2147483647,
                .right_count = 20,
                .elapsed = 0,
                .start = std::nullopt,
                .end = std::nullopt},
       .elapsed = "0"},
      {.test = {.name = "Bo",
                .addend_limit = 0,
                .right_count = 11,
                .elapsed = -5,
                .start = december_8(9, 0, 5),
                .end = december_8(9, 0, 0)},
       .elapsed = "-5"},
      {.test = {.name = "Ann",
                .operations = Operations::only(Operation::multiplication),
                .addend_limit = 9,
                .review = true,
                .right_count = 17,
                .elapsed = 71,
                .start = december_8(10, 0, 0),
                .end = december_8(10, 1, 11)},
       .elapsed = "71"},
  };
  for (const Case& c : cases) {
    const TestFacts facts = test_facts(c.test);
    const BlockText block = write_block(facts);
    BlockReader reader;
    reader.add(block.view());
    const LoggedTest* read = reader.next();
    // ASSERT ends this test at the first case that gives no test, and prints the block that caused
    // it.
    ASSERT_NE(read, nullptr) << block.view();
    EXPECT_EQ(read->site, kSite);
    EXPECT_EQ(read->name, facts.name);
    EXPECT_EQ(read->elapsed, c.elapsed);
    EXPECT_EQ(read->operations, facts.operations);
    EXPECT_EQ(read->review, c.test.review);
    EXPECT_EQ(read->addend_limit, facts.addend_limit);
    EXPECT_EQ(read->right, facts.right_count);
    EXPECT_EQ(read->percent, facts.percent);
    EXPECT_EQ(read->rating, facts.score);
    // A case with no start is written as the unknown-time placeholder, which reads back as a time
    // that is not known.
    EXPECT_EQ(read->start.known(), c.test.start.has_value());
    if (c.test.start) {
      EXPECT_EQ(read->start.hour, c.test.start->hour);
      EXPECT_EQ(read->end.second, c.test.end->second);
      EXPECT_EQ(read->end.year, 2026);
    }
    // Each block yields exactly one test, so a second call finds nothing.
    EXPECT_EQ(reader.next(), nullptr);
    const ReadCounts& counts = reader.finish();
    EXPECT_EQ(counts.tests, 1u);
    // No skipped lines means the reader took every line the writer produced.
    EXPECT_EQ(counts.skipped_lines, 0u);
  }
}

}  // namespace
}  // namespace records
