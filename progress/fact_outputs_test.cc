/*
 * Exercises the --facts outputs end to end. book_of writes answer lines as answers.csv text, reads
 * them through records::AnswersReader and adds every answer to a FactBook. Each test then compares
 * the exact text of the CSV, a child's grids and lists, fact_text, or the table. product builds
 * multiplication lines whose right or wrong answer and time decide a fact's status.
 */
#include "progress/fact_outputs.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "records/answers_reader.h"
#include "tests/support/answers_lines.h"

namespace progress {
namespace {

using Line = testing_support::AnswerLine;

// A book of the answers in `lines`, read as answers.csv is read.
FactBook book_of(const std::vector<Line>& lines) {
  // The file is the header followed by each line's text.
  std::string file = testing_support::answers_header();
  for (const Line& line : lines) file += line.text();
  records::AnswersReader reader;
  reader.add(file);
  FactBook book;
  const auto add = [&book](const records::TestAnswers& test) {
    for (const records::Answer& answer : test.answers) book.add(answer);
  };
  while (const records::TestAnswers* test = reader.next()) add(*test);
  // Tests are drained both before and after finish(), so the book also gets any that next() yields
  // only once finish() has run.
  reader.finish();
  while (const records::TestAnswers* test = reader.next()) add(*test);
  return book;
}

// A product `first` x `second` answered in `milliseconds`, right or not,
// as problem `problem` of a test of multiplication to `limit`.
Line product(std::int64_t first, std::int64_t second, bool right, std::int32_t problem,
             std::uint32_t milliseconds = 1000, std::string name = "Ann", std::int32_t limit = 3) {
  // A wrong answer is the product plus one. The default limit of 3 gives a multiplication grid
  // from 0 to 3.
  return Line{.name = std::move(name),
              .operations = "multiplication",
              .limit = limit,
              .problem = problem,
              .operation = "multiplication",
              .first = first,
              .second = second,
              .correct = first * second,
              .answer = right ? first * second : first * second + 1,
              .milliseconds = milliseconds};
}

// Names sort as bytes, so "=Bo,1" comes before "Ann".
TEST(FactsCsvTest, OneRowPerFactSortedWithNamesMadeSafe) {
  // Line{.name = "Ann"} supplies subtraction 15 - 7. For "=Bo,1", 2 x 3 has three tries, two
  // right, with times 2000, 2150 and 2200.
  const FactBook book = book_of({
      product(10, 2, true, 1, 2000, "=Bo,1"), product(2, 3, true, 2, 2000, "=Bo,1"),
      product(2, 3, false, 3, 2150, "=Bo,1"), product(2, 3, true, 4, 2200, "=Bo,1"),
      product(3, 1, false, 5, 1000, "Ann"), Line{.name = "Ann"},  // subtraction 15 - 7
  });
  std::string out;
  append_facts_csv(book, records::kDefaultFluentMilliseconds, &out);
  // The median 2150 rounds as (2150 + 50) / 100 = 22 tenths, giving "2.2". The name is quoted for
  // its comma and prefixed with ' for its leading '='. Within a child, 2 x 3 precedes 10 x 2 by
  // first number.
  EXPECT_EQ(out,
            "name,operation,first,second,tries,right,median_seconds,status\r\n"
            "\"'=Bo,1\",multiplication,2,3,3,2,2.2,fluent\r\n"
            "\"'=Bo,1\",multiplication,10,2,1,1,2.0,learning\r\n"
            "Ann,subtraction,15,7,1,1,2.1,learning\r\n"
            "Ann,multiplication,3,1,1,0,1.0,missed\r\n");
}

TEST(FactsCsvTest, ATryReadFromAnotherFileLaterButTakenEarlierCountsInOrder) {
  // The test at 10:05 was right and quick twice; an older test read after
  // it, all wrong, must not decide the status.
  const FactBook book = book_of({
      Line{.started = "2026-12-08T10:05:00", .problem = 1},
      Line{.started = "2026-12-08T10:05:00", .problem = 2},
      Line{.started = "2026-12-08T10:06:00", .problem = 1},
      Line{.started = "2026-12-08T10:00:00", .problem = 1, .answer = 1},
  });
  // The four tries count in the order they were taken, not read, giving 4 tries, 3 right, fluent.
  std::string out;
  append_facts_csv(book, records::kDefaultFluentMilliseconds, &out);
  // The header is skipped by cutting after the first CR LF.
  EXPECT_EQ(out.substr(out.find("\r\n") + 2), "Ann,subtraction,15,7,4,3,2.1,fluent\r\n");
}

TEST(FactGridTest, DrawsEachStateWithItsSymbolAndTheRowAsTheAnswer) {
  // 25 x 2 lies past top 3, so it appears in the legend's counts and the list but in no cell.
  const FactBook book = book_of({
      product(1, 2, true, 1), product(1, 2, true, 2),  // fluent
      product(2, 2, true, 3, 5000),                    // learning
      product(3, 0, false, 4),                         // missed
      product(25, 2, false, 5),                        // beyond the grid: listed only
  });
  std::string out;
  append_fact_grids("Ann", *book.child("Ann"), FactStyle{}, &out);
  // Top is below 10, so no tens line is drawn. There are 16 cells with 3 facts inside, leaving 13
  // never asked. Missed is 2 because 25 x 2 counts. The fluent 1 x 2 is left out of the list, and
  // missed facts come before learning ones.
  EXPECT_EQ(out,
            "Ann: multiplication\n"
            "\n"
            "  0 1 2 3\n"
            "0 . . . .\n"
            "1 . . # .\n"
            "2 . . + .\n"
            "3 x . . .\n"
            "# fluent 1  + learning 1  x missed 2  . never asked 13\n"
            "\n"
            "Most missed  Tries  Right  Median s\n"
            "3 x 0            1      0       1.0\n"
            "25 x 2           1      0       1.0\n"
            "2 x 2            1      1       5.0\n");
}

TEST(FactTextTest, ShowsTheFactAsItsPromptDoes) {
  // A negative first number keeps its sign.
  EXPECT_EQ(fact_text({.operation = records::Operation::division, .first = 40, .second = 5}),
            "40 / 5");
  EXPECT_EQ(fact_text({.operation = records::Operation::subtraction, .first = -3, .second = 7}),
            "-3 - 7");
}

TEST(FactGridTest, ColourOnlyWhenAskedAndLargeGridsStopAtTwenty) {
  // A limit of 30 is clipped to 20, giving rows and columns 0 to 20: 441 cells, one asked, so 440
  // are never asked.
  const FactBook book = book_of({product(12, 20, false, 1, 1000, "Ann", 30)});
  std::string plain;
  append_fact_grids("Ann", *book.child("Ann"), FactStyle{}, &plain);
  // FactStyle{} has colour off, so no escape byte appears.
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  // The tens line puts a '1' or '2' over columns 10 to 20. Columns 0 to 9 are blank, and the line
  // is trimmed after its last digit.
  EXPECT_NE(plain.find("                     1 1 1 1 1 1 1 1 1 1 2\n"), std::string::npos);
  // Row 12 fills the two-wide label. 12 x 20 is the last cell of its row.
  EXPECT_NE(plain.find("12 . . . . . . . . . . . . . . . . . . . . x\n"), std::string::npos);
  EXPECT_NE(plain.find(". never asked 440\n"), std::string::npos);
  std::string coloured;
  append_fact_grids("Ann", *book.child("Ann"), FactStyle{.colour = true}, &coloured);
  // Red SGR and the reset wrap only the symbol; the '.' before it stays plain.
  EXPECT_NE(coloured.find(". \x1b[31mx\x1b[0m\n"), std::string::npos);
}

TEST(FactsTableTest, OneRowPerChildAndOperation) {
  // Zoë's 7 x 8 is wrong (missed) and 6 x 8 right once (learning), so she has no fluent fact.
  // Ann's single line has a wrong answer of 3.
  const FactBook book = book_of({
      product(7, 8, false, 1, 1000, "Zoë", 10),
      product(6, 8, true, 2, 1000, "Zoë", 10),
      Line{.name = "Ann", .answer = 3},
  });
  std::string out;
  append_facts_table(book, FactStyle{}, &out);
  // Never is each grid's cell count less the facts in it. "Zoë" lines up with "Ann" although ë
  // takes two bytes.
  EXPECT_EQ(out,
            "Name  Operation       Asked  Fluent  Learning  Missed  Never  Most missed\n"
            "Ann   subtraction         1       0         0       1    120  15 - 7\n"
            "Zoë   multiplication      2       0         1       1    119  7 x 8, 6 x 8\n");
}

}  // namespace
}  // namespace progress
