/*
 * Tests read_signs() and the text tables through the public functions. Typed signs in any order,
 * with '*' for 'x', must give the canonical set, while empty, unknown and repeated signs must be
 * refused with the right fault and the offending byte. The descriptions, names, review
 * descriptions and limit heads must list operations in canonical order. read_description() and
 * read_names() must read back every one of the 15 non-empty sets and refuse near misses.
 */
#include "records/operations.h"

#include <gtest/gtest.h>

#include <string>

namespace records {
namespace {

using Fault = SignsRead::Fault;

// The canonical signs of the set read from `typed`, or "" when read_signs() refuses it; no set's
// signs are empty, so a refusal shows as a mismatch.
std::string signs_of(std::string_view typed) {
  const SignsRead read = read_signs(typed);
  return read.operations ? std::string(signs(*read.operations).view()) : "";
}

TEST(ReadSigns, TakesEachOperationOnceInAnyOrder) {
  struct Case {
    std::string_view typed;
    std::string_view canonical;
  };
  const Case cases[] = {
      {.typed = "+-", .canonical = "+-"},   {.typed = "-+", .canonical = "+-"},
      {.typed = "x", .canonical = "x"},     {.typed = "*", .canonical = "x"},
      {.typed = "/x", .canonical = "x/"},   {.typed = "/*-+", .canonical = "+-x/"},
      {.typed = "-", .canonical = "-"},     {.typed = "+/", .canonical = "+/"},
      {.typed = "x-/", .canonical = "-x/"}, {.typed = "+-x/", .canonical = "+-x/"},
  };
  // Streaming the typed text names the failing case in the message.
  for (const Case& c : cases) EXPECT_EQ(signs_of(c.typed), c.canonical) << c.typed;
}

TEST(SignAndName, EachOperationReadsBackFromItsSignAndItsNameJoinsTheNames) {
  for (int index = 0; index < kOperationKinds; ++index) {
    const auto operation = static_cast<Operation>(index);
    // Each sign, as a one-byte text, must read back as the set of its operation alone, and that
    // set's names() must be the operation's name.
    const SignsRead read = read_signs(std::string(1, sign(operation)));
    ASSERT_TRUE(read.operations) << index;
    EXPECT_EQ(*read.operations, Operations::only(operation));
    EXPECT_EQ(names(Operations::only(operation)).view(), name(operation));
  }
  EXPECT_EQ(name(Operation::division), "division");
  EXPECT_EQ(sign(Operation::multiplication), 'x');
}

TEST(ReadSigns, RefusesEmptyUnknownAndRepeated) {
  struct Case {
    std::string_view typed;
    Fault fault;
    char sign;
  };
  // Uppercase "X" is unknown; "+ -" reports the space; "x*" reports '*' as a repeat because '*' is
  // read as 'x'; "/-/" reports the second '/'.
  const Case cases[] = {
      {.typed = "", .fault = Fault::empty, .sign = 0},
      {.typed = "+a", .fault = Fault::unknown_sign, .sign = 'a'},
      {.typed = "X", .fault = Fault::unknown_sign, .sign = 'X'},
      {.typed = "+ -", .fault = Fault::unknown_sign, .sign = ' '},
      {.typed = "++", .fault = Fault::repeated, .sign = '+'},
      {.typed = "x*", .fault = Fault::repeated, .sign = '*'},
      {.typed = "/-/", .fault = Fault::repeated, .sign = '/'},
  };
  for (const Case& c : cases) {
    const SignsRead read = read_signs(c.typed);
    // A refused text gives no set at all, not a partial one.
    EXPECT_FALSE(read.operations.has_value()) << c.typed;
    EXPECT_EQ(read.fault, c.fault) << c.typed;
    EXPECT_EQ(read.sign, c.sign) << c.typed;
  }
}

TEST(Description, NamesTheOperationsInCanonicalOrder) {
  struct Case {
    std::string_view typed;
    std::string_view description;
    std::string_view names;
    std::string_view limit_head;
  };
  // The limit head depends only on the set: "-" and "+-" give the addend head since neither
  // multiplies, "x" starts at 0, and any set with '/' starts at 1.
  const Case cases[] = {
      {.typed = "x",
       .description = "multiplication only",
       .names = "multiplication",
       .limit_head = "Number limits 0 through "},
      {.typed = "-",
       .description = "subtraction only",
       .names = "subtraction",
       .limit_head = "Addend limits 0 through "},
      {.typed = "+-",
       .description = "mixed addition/subtraction (random 50/50)",
       .names = "addition/subtraction",
       .limit_head = "Addend limits 0 through "},
      {.typed = "/x",
       .description = "mixed multiplication/division (random 50/50)",
       .names = "multiplication/division",
       .limit_head = "Number limits 1 through "},
      {.typed = "/+-",
       .description = "mixed addition/subtraction/division (random 1/3 each)",
       .names = "addition/subtraction/division",
       .limit_head = "Number limits 1 through "},
      {.typed = "x/-+",
       .description = "mixed addition/subtraction/multiplication/division (random 1/4 each)",
       .names = "addition/subtraction/multiplication/division",
       .limit_head = "Number limits 1 through "},
  };
  for (const Case& c : cases) {
    // Every typed text here is valid, so the set is present to dereference.
    const Operations operations = *read_signs(c.typed).operations;
    EXPECT_EQ(description(operations).view(), c.description) << c.typed;
    EXPECT_EQ(names(operations).view(), c.names) << c.typed;
    EXPECT_EQ(limit_head(operations), c.limit_head) << c.typed;
  }
}

TEST(Description, ReadsBackEverySetAndNothingElse) {
  // All 15 non-empty sets: four of one operation, six of two, four of three and one of four.
  const std::string_view all_signs[] = {"+",  "-",  "x",   "/",   "+-",  "+x",  "+/",  "-x",
                                        "-/", "x/", "+-x", "+-/", "+x/", "-x/", "+-x/"};
  for (std::string_view typed : all_signs) {
    const Operations operations = *read_signs(typed).operations;
    const auto read = read_description(description(operations).view());
    ASSERT_TRUE(read) << typed;
    EXPECT_EQ(read->operations, operations) << typed;
    EXPECT_FALSE(read->review) << typed;
    // The review description of the same set must read back as the same set with the review flag
    // set.
    const auto review = read_description(review_description(operations).view());
    ASSERT_TRUE(review) << typed;
    EXPECT_EQ(review->operations, operations) << typed;
    EXPECT_TRUE(review->review) << typed;
  }
  // Near misses of real descriptions: the share missing or wrong for the count, names out of
  // canonical order, "only" after two names, a trailing space, and a review with no names or with
  // a whole description inside.
  const std::string_view foreign[] = {"",
                                      "mixed addition/subtraction",
                                      "mixed addition/subtraction (random 1/3 each)",
                                      "mixed subtraction/addition (random 50/50)",
                                      "addition/subtraction only",
                                      "mixed multiplication only",
                                      "multiplication only ",
                                      "review of addition facts ",
                                      "review of subtraction/addition facts",
                                      "review of facts",
                                      "review of mixed addition/subtraction (random 50/50) facts"};
  for (std::string_view text : foreign) EXPECT_FALSE(read_description(text)) << text;
}

TEST(Names, ReadBackEverySetInCanonicalOrderAndNothingElse) {
  const std::string_view all_signs[] = {"+",  "-",  "x",   "/",   "+-",  "+x",  "+/",  "-x",
                                        "-/", "x/", "+-x", "+-/", "+x/", "-x/", "+-x/"};
  for (std::string_view typed : all_signs) {
    const Operations operations = *read_signs(typed).operations;
    EXPECT_EQ(read_names(names(operations).view()), operations) << typed;
  }
  // Matching is exact and case-sensitive: order, a repeated name, a stray '/', a trailing space
  // and a capital letter each fail.
  const std::string_view foreign[] = {
      "",          "subtraction/addition",  "addition/addition", "addition/",
      "/addition", "addition/subtraction ", "Addition"};
  for (std::string_view text : foreign) EXPECT_FALSE(read_names(text)) << text;
}

TEST(Description, NamesAReviewByItsOperationsInCanonicalOrder) {
  // The review description lists operations in canonical order whatever order they were typed in.
  EXPECT_EQ(review_description(*read_signs("-+").operations).view(),
            "review of addition/subtraction facts");
  EXPECT_EQ(review_description(*read_signs("x").operations).view(),
            "review of multiplication facts");
  EXPECT_EQ(review_description(*read_signs("/x-+").operations).view(),
            "review of addition/subtraction/multiplication/division facts");
}

TEST(Operations, IndexAndCountFollowCanonicalOrder) {
  // "/-" yields subtraction at index 0 and division at index 1; division makes low() 1, while the
  // default addition/subtraction set has low() 0 and does not multiply.
  const Operations operations = *read_signs("/-").operations;
  EXPECT_EQ(operations.count(), 2);
  EXPECT_EQ(operations.at(0), Operation::subtraction);
  EXPECT_EQ(operations.at(1), Operation::division);
  EXPECT_EQ(operations.low(), 1);
  EXPECT_EQ(Operations::mixed_addition_subtraction().low(), 0);
  EXPECT_FALSE(Operations::mixed_addition_subtraction().multiplies());
}

}  // namespace
}  // namespace records
