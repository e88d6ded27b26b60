/*
 * Feeds answers into a FactBook and checks what comes back: the child and fact each try lands
 * under, the counts of tries and right, the drawn range and the order from OrderedFacts. answer_of
 * builds each answer with its right result computed from the two numbers, off by one when it is
 * meant to be wrong. Each answer gets its own started_key, so every try has a place of its own.
 * The larger tests send thousands of names or facts through twice, right in one round and wrong in
 * the other, so every key must end with two tries and one right.
 */
#include "progress/fact_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace progress {
namespace {

using records::FactKey;
using records::Operation;

// A sound answer: its right answer is the result of its two numbers.
records::Answer answer_of(std::string_view name, Operation operation, std::int64_t first,
                          std::int64_t second, bool right, std::int64_t started_key = 0) {
  // There is one result for each operation, picked by the operation's value, and a zero divisor
  // gives 0 instead of dividing.
  const std::int64_t results[] = {first + second, first - second, first * second,
                                  second == 0 ? 0 : first / second};
  // Operations::only makes a test of a single operation. The checks below show that low() is 0 for
  // multiplication and 1 for division.
  return records::Answer{.started = "2026-12-08T10:00:00",
                         .started_key = started_key,
                         .name = name,
                         .operations = records::Operations::only(operation),
                         .limit = 10,
                         .problem = 1,
                         .operation = operation,
                         .first = first,
                         .second = second,
                         .correct = results[static_cast<int>(operation)],
                         .answer = results[static_cast<int>(operation)] + (right ? 0 : 1),
                         .right = right,
                         .milliseconds = 1000,
                         .line = 1};
}

// 7 x 8 and 8 x 7 are separate facts. Bo's two tries on 7 x 8 count apart from Ann's. Ann is added
// after Bo yet comes first, because the map sorts names as bytes. Cy was never added, so child
// returns null.
TEST(FactBookTest, AFactIsAChildAnOperationAndTwoNumbers) {
  FactBook book;
  book.add(answer_of("Bo", Operation::multiplication, 7, 8, false, 1));
  book.add(answer_of("Ann", Operation::multiplication, 7, 8, true, 2));
  book.add(answer_of("Ann", Operation::multiplication, 8, 7, true, 3));
  book.add(answer_of("Ann", Operation::division, 56, 8, true, 4));
  book.add(answer_of("Bo", Operation::multiplication, 7, 8, true, 5));
  book.add(answer_of("Ann", Operation::multiplication, 7, 8, true, 6));
  ASSERT_EQ(book.children().size(), 2u);
  EXPECT_EQ(book.children().begin()->first, "Ann");
  const OrderedFacts ann(*book.child("Ann"));
  const OperationFacts products = ann.of(Operation::multiplication);
  // Ann's multiplication facts are 7 x 8, with tries at keys 2 and 6, and then 8 x 7.
  ASSERT_EQ(products.facts.size(), 2u);
  EXPECT_EQ(products.facts[0]->first,
            (FactKey{.operation = Operation::multiplication, .first = 7, .second = 8}));
  EXPECT_EQ(products.facts[0]->second.tries, 2u);
  EXPECT_EQ(products.facts[1]->first.first, 8);
  EXPECT_EQ(products.drawn.low, 0);
  EXPECT_EQ(ann.of(Operation::division).drawn.low, 1);
  EXPECT_EQ(ann.of(Operation::division).facts.size(), 1u);
  EXPECT_TRUE(ann.of(Operation::addition).facts.empty());
  EXPECT_EQ(ann.all().size(), 3u);
  const records::FactTries& bo =
      book.child("Bo")->facts.at({.operation = Operation::multiplication, .first = 7, .second = 8});
  EXPECT_EQ(bo.tries, 2u);
  EXPECT_EQ(bo.right, 1u);
  EXPECT_EQ(book.child("Cy"), nullptr);
}

// Children are found by name whatever the order of their answers: names
// alike but for their ends, and names that are prefixes of others, each
// keep their own facts, and the children come sorted as bytes.
TEST(FactBookTest, FindsEachChildAgainAmongManyAlikeNames) {
  constexpr int kChildren = 3000;
  const auto name_of = [](int child) {
    // Long names that differ only at their end, some a prefix of others.
    return std::string(200, 'a') + std::to_string(child);
  };
  FactBook book;
  for (int round = 0; round < 2; ++round) {
    for (int child = 0; child < kChildren; ++child) {
      // 7919 shares no factor with 3000, so the second round visits every child once, scattered so
      // the last-child cache misses. For example, child 1 gives 7919 % 3000 = 1919.
      const int turn = round == 0 ? child : (child * 7919) % kChildren;
      // All children share the same fact numbers, which shows that each child keeps its own table.
      book.add(answer_of(name_of(turn), Operation::addition, turn % 11, 1, round == 0,
                         round * kChildren + child));
      // The next line, of the same child, goes to the same child.
      book.add(
          answer_of(name_of(turn), Operation::addition, 20, 2, true, round * kChildren + child));
    }
  }
  ASSERT_EQ(book.children().size(), static_cast<std::size_t>(kChildren));
  std::string previous;
  // The names must rise strictly, which shows no child was stored twice and the map orders by
  // bytes.
  for (const auto& [name, child] : book.children()) {
    EXPECT_LT(previous, name);
    previous = name;
  }
  for (int child = 0; child < kChildren; ++child) {
    const ChildFacts* facts = book.child(name_of(child));
    ASSERT_NE(facts, nullptr) << child;
    ASSERT_EQ(facts->facts.size(), 2u) << child;
    // The try on this fact was right in round 0 and wrong in round 1, so it holds 2 tries with 1
    // right. The 20 + 2 fact is the child's second fact.
    const records::FactTries& tries =
        facts->facts.at({.operation = Operation::addition, .first = child % 11, .second = 1});
    EXPECT_EQ(tries.tries, 2u) << child;
    EXPECT_EQ(tries.right, 1u) << child;
  }
}

// Facts are found again however many there are, each with its own tries,
// in order of their numbers, negative ones too.
TEST(FactBookTest, FindsEveryFactAgainAmongMany) {
  // 60 rows by 60 columns make 3600 facts per operation, each added in both rounds.
  constexpr int kSide = 60;
  for (const Operation operation : {Operation::addition, Operation::subtraction,
                                    Operation::multiplication, Operation::division}) {
    // The fact of row `row` (from -kSide / 2) and column `column` (from 0,
    // or 1 for division).
    const auto numbers = [operation](int row, int column) {
      switch (operation) {
        case Operation::subtraction:
          return std::pair<std::int64_t, std::int64_t>{row + column, column};
        case Operation::division:
          return std::pair<std::int64_t, std::int64_t>{row * (column + 1), column + 1};
        default:
          return std::pair<std::int64_t, std::int64_t>{row, column};
      }
    };
    FactBook book;
    for (int round = 0; round < 2; ++round) {
      for (int row = -kSide / 2; row < kSide / 2; ++row) {
        for (int column = 0; column < kSide; ++column) {
          const auto [first, second] = numbers(row, column);
          // The started_key is unique across both rounds: round * 3600 plus the fact's index.
          book.add(answer_of("Ann", operation, first, second, round == 1,
                             round * kSide * kSide + (row + kSide / 2) * kSide + column));
        }
      }
    }
    const OrderedFacts ordered(*book.child("Ann"));
    const OperationFacts facts = ordered.of(operation);
    // There are 3600 entries, not 7200, because each second-round answer falls into the entry made
    // in the first round.
    ASSERT_EQ(facts.facts.size(), static_cast<std::size_t>(kSide * kSide));
    std::vector<std::pair<std::int64_t, std::int64_t>> expected;
    for (int row = -kSide / 2; row < kSide / 2; ++row) {
      for (int column = 0; column < kSide; ++column) expected.push_back(numbers(row, column));
    }
    // Sorting the pairs gives the order expected from of(): by first number, then by second.
    std::sort(expected.begin(), expected.end());
    std::size_t place = 0;
    for (const FactEntry* fact : facts.facts) {
      const auto& [key, tries] = *fact;
      EXPECT_EQ(key.first, expected[place].first) << place;
      EXPECT_EQ(key.second, expected[place].second) << place;
      EXPECT_EQ(tries.tries, 2u) << place;
      EXPECT_EQ(tries.right, 1u) << place;
      ++place;
    }
  }
}

}  // namespace
}  // namespace progress
