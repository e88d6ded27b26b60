/*
 * Tests PluralRule through its public calls. A table of expressions and counts checks each
 * operator, C's precedence and grouping, unsigned wrap, division by zero and the fall back to form
 * 0. Malformed and overly nested expressions must be refused, and headers must yield their own
 * rule or English's n != 1 with two forms.
 */
#include "text/plural_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace text {
namespace {

// Polish: one, few (2-4 but not 12-14), many.
constexpr const char* kPolish =
    "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";

struct FormCase {
  const char* expression;
  std::uint64_t forms;
  std::uint64_t count;
  std::uint64_t expected;
};

TEST(PluralRuleTest, EvaluatesEachOperatorInCsPrecedence) {
  // Some traced: 1 + n * 2 at 3 is 1 + 6 = 7; n / 2 * 2 at 5 is 2 * 2 = 4; !n == 0 at 5 is (!5) ==
  // 0, so 1. For Polish, 22 ends in 2 outside the teens and takes form 1, while 13 and 95 take
  // form 2.
  const FormCase cases[] = {
      {.expression = "(n != 1)", .forms = 2, .count = 1, .expected = 0},
      {.expression = "(n != 1)", .forms = 2, .count = 0, .expected = 1},
      {.expression = "n>1", .forms = 2, .count = 1, .expected = 0},
      {.expression = "n>1", .forms = 2, .count = 2, .expected = 1},
      {.expression = "0", .forms = 1, .count = 7, .expected = 0},
      {.expression = kPolish, .forms = 3, .count = 1, .expected = 0},
      {.expression = kPolish, .forms = 3, .count = 3, .expected = 1},
      {.expression = kPolish, .forms = 3, .count = 13, .expected = 2},
      {.expression = kPolish, .forms = 3, .count = 22, .expected = 1},
      {.expression = kPolish, .forms = 3, .count = 95, .expected = 2},
      // * before +, + before <, < before ==, == before &&, && before ||.
      {.expression = "1 + n * 2", .forms = 9, .count = 3, .expected = 7},
      {.expression = "(1 + n) * 2", .forms = 9, .count = 3, .expected = 8},
      {.expression = "n - 1 - 1", .forms = 9, .count = 5, .expected = 3},
      {.expression = "n / 2 * 2", .forms = 9, .count = 5, .expected = 4},
      {.expression = "1 < 2 == 1", .forms = 2, .count = 0, .expected = 1},
      {.expression = "1 || 0 && 0", .forms = 2, .count = 0, .expected = 1},
      {.expression = "n <= 2 ? n >= 1 : 0", .forms = 2, .count = 2, .expected = 1},
      {.expression = "!n", .forms = 2, .count = 0, .expected = 1},
      {.expression = "!!n", .forms = 2, .count = 5, .expected = 1},
      {.expression = "!n == 0", .forms = 2, .count = 5, .expected = 1},
      // ?: groups to the right.
      {.expression = "n==1 ? 0 : n==2 ? 1 : 2", .forms = 3, .count = 2, .expected = 1},
      // Unsigned: 0 - 1 is the largest number, past the last form.
      {.expression = "n - 1 > 5", .forms = 2, .count = 0, .expected = 1},
      // Division and remainder by zero give 0, not a crash.
      {.expression = "n / 0 + 1", .forms = 2, .count = 5, .expected = 1},
      {.expression = "1 + n % (n - n)", .forms = 2, .count = 5, .expected = 1},
      // An index past the last form is form 0.
      {.expression = "n", .forms = 3, .count = 3, .expected = 0},
      {.expression = "n", .forms = 3, .count = 2, .expected = 2},
      // The expression ends at ';' or a line end.
      {.expression = "n != 1;\nnot read", .forms = 2, .count = 2, .expected = 1},
  };
  for (const FormCase& c : cases) {
    const std::optional<PluralRule> rule = PluralRule::parse(c.expression, c.forms);
    ASSERT_TRUE(rule) << c.expression;
    EXPECT_EQ(rule->form(c.count), c.expected) << c.expression << " at " << c.count;
  }
}

TEST(PluralRuleTest, RefusesMalformedExpressions) {
  // Each lacks something the grammar needs: =, & and | are not operators and there is no unary
  // minus. "!=" cannot open an operand, a ?: needs its :, and text after a complete expression,
  // such as the trailing 3, is refused.
  for (const char* expression : {"", "n +", "(n", "n)", "n ? 1", "n = 1", "n & 1", "n | 1", "-n",
                                 "x", "n n", "1 2", "!= n", "n ? 1 : 2 3", "( )"}) {
    EXPECT_FALSE(PluralRule::parse(expression, 2)) << '"' << expression << '"';
  }
}

TEST(PluralRuleTest, RefusesNestingTooDeepWithoutExhaustingTheStack) {
  // Parentheses, ! and the false branch of ?: each nest another call of the evaluator, so 100000
  // of any of them must hit its depth limit rather than the stack.
  std::string deep(100000, '(');
  deep += 'n';
  deep += std::string(100000, ')');
  EXPECT_FALSE(PluralRule::parse(deep, 2));
  EXPECT_FALSE(PluralRule::parse(std::string(100000, '!') + "n", 2));
  std::string ternaries;
  for (int i = 0; i < 100000; ++i) ternaries += "n ? 1 : ";
  ternaries += "0";
  EXPECT_FALSE(PluralRule::parse(ternaries, 2));

  // Each parenthesis costs two levels, conditional and unary, so 20 reach depth 42, under the
  // limit of 64; 32 would pass it.
  std::string shallow = std::string(20, '(') + "n" + std::string(20, ')');
  EXPECT_TRUE(PluralRule::parse(shallow, 2));
}

struct HeaderCase {
  const char* header;
  std::uint64_t forms;
  std::uint64_t form_of_2;
  std::uint64_t form_of_5;
};

TEST(PluralRuleTest, ReadsTheRuleOfAHeaderOrFallsBackToEnglish) {
  // find("plural=") skips "nplurals=", where "plural" is followed by 's', and the space in
  // "nplurals= 2" is skipped as strtoul would. The last three headers lack nplurals or a readable
  // expression, so 2 and 5 both take English's form 1.
  const HeaderCase cases[] = {
      {.header = "Content-Type: text/plain; charset=UTF-8\n"
                 "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 ? 1 : 2);\n",
       .forms = 3,
       .form_of_2 = 1,
       .form_of_5 = 2},
      {.header = "Plural-Forms: nplurals=1; plural=0;\n",
       .forms = 1,
       .form_of_2 = 0,
       .form_of_5 = 0},
      {.header = "Plural-Forms: nplurals= 2; plural=n>4;",
       .forms = 2,
       .form_of_2 = 0,
       .form_of_5 = 1},
      // English's n != 1 with two forms when anything is missing or wrong.
      {.header = "", .forms = 2, .form_of_2 = 1, .form_of_5 = 1},
      {.header = "Plural-Forms: plural=0;\n", .forms = 2, .form_of_2 = 1, .form_of_5 = 1},
      {.header = "Plural-Forms: nplurals=x; plural=0;\n",
       .forms = 2,
       .form_of_2 = 1,
       .form_of_5 = 1},
      {.header = "Plural-Forms: nplurals=3; plural=n +;\n",
       .forms = 2,
       .form_of_2 = 1,
       .form_of_5 = 1},
  };
  for (const HeaderCase& c : cases) {
    const PluralRule rule = PluralRule::from_header(c.header);
    EXPECT_EQ(rule.forms(), c.forms) << c.header;
    EXPECT_EQ(rule.form(2), c.form_of_2) << c.header;
    EXPECT_EQ(rule.form(5), c.form_of_5) << c.header;
  }
  // A default rule is English's: 1 takes form 0, 0 takes form 1.
  const PluralRule english;
  EXPECT_EQ(english.form(1), 0u);
  EXPECT_EQ(english.form(0), 1u);
}

}  // namespace
}  // namespace text
