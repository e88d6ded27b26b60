#include "drill/yes.h"

#include <gtest/gtest.h>

namespace drill {
namespace {

TEST(SaysYes, TakesYOrTheLanguagesLetterInEitherCase) {
  struct Case {
    std::string_view answer;
    std::string_view yes_letter;
    bool yes;
  };
  const Case cases[] = {
      // English, as the drill always took it.
      {.answer = "y", .yes_letter = "y", .yes = true},
      {.answer = "Yes", .yes_letter = "y", .yes = true},
      {.answer = "n", .yes_letter = "y", .yes = false},
      {.answer = "", .yes_letter = "y", .yes = false},
      {.answer = "ja", .yes_letter = "y", .yes = false},
      // German: j or J, and y still.
      {.answer = "ja", .yes_letter = "j", .yes = true},
      {.answer = "Jawohl", .yes_letter = "j", .yes = true},
      {.answer = "yes", .yes_letter = "j", .yes = true},
      {.answer = "nein", .yes_letter = "j", .yes = false},
      // French o; Spanish and Portuguese s, given in upper case.
      {.answer = "Oui", .yes_letter = "o", .yes = true},
      {.answer = "non", .yes_letter = "o", .yes = false},
      {.answer = "si", .yes_letter = "S", .yes = true},
      {.answer = "Sim", .yes_letter = "s", .yes = true},
      // A letter beyond ASCII, as written; an empty one adds nothing.
      {.answer = "\xc3\xa4ja", .yes_letter = "\xc3\xa4", .yes = true},
      {.answer = "\xc3\x84ja", .yes_letter = "\xc3\xa4", .yes = false},
      {.answer = "ok", .yes_letter = "", .yes = false},
      {.answer = "", .yes_letter = "", .yes = false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(says_yes(c.answer, c.yes_letter), c.yes) << c.answer << " / " << c.yes_letter;
  }
}

}  // namespace
}  // namespace drill
