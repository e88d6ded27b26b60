/*
 * Tests try_languages by recording every name its callback is offered. The first test gives each
 * locale and LANGUAGE pair a callback that takes nothing, so the whole order of names shows, along
 * with the cases that try none: an English locale or a character set other than UTF-8. The second
 * test has the callback take one name and checks that the search stops there and returns true.
 */
#include "console/language_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

struct ChoiceCase {
  const char* locale;
  const char* language_list;
  // The names in the order they were offered; empty when the case means English.
  std::vector<std::string> tried;  // every name tried, none taken
};

TEST(LanguageChoiceTest, TriesTheNamesTheCLibraryTries) {
  // "de_DE.UTF-8@euro" is cut at its first '.' or '@' to "de_DE", then at '_' to "de"; in "::fr"
  // the empty entries are skipped; in "fr:C:es" the entry "C" ends the search before "es".
  const ChoiceCase cases[] = {
      {.locale = "de_DE.UTF-8", .language_list = "", .tried = {"de_DE", "de"}},
      {.locale = "de_DE.UTF-8@euro", .language_list = "", .tried = {"de_DE", "de"}},
      {.locale = "pt_BR.utf8", .language_list = "", .tried = {"pt_BR", "pt"}},
      {.locale = "fr", .language_list = "", .tried = {"fr"}},
      {.locale = "fr_FR", .language_list = "", .tried = {"fr_FR", "fr"}},
      // LANGUAGE takes the place of the locale's language, each entry tried.
      {.locale = "de_DE.UTF-8", .language_list = "fr:es_ES.UTF-8", .tried = {"fr", "es_ES", "es"}},
      {.locale = "de_DE.UTF-8", .language_list = "::fr", .tried = {"fr"}},
      {.locale = "de_DE.UTF-8", .language_list = "fr:C:es", .tried = {"fr"}},
      // English: the C locale (LANGUAGE then counts for nothing), another
      // character set.
      {.locale = "C", .language_list = "de", .tried = {}},
      {.locale = "POSIX", .language_list = "", .tried = {}},
      {.locale = "C.UTF-8", .language_list = "de", .tried = {}},
      {.locale = "", .language_list = "de", .tried = {}},
      {.locale = "de_DE.ISO-8859-1", .language_list = "", .tried = {}},
      {.locale = "de_DE@euro", .language_list = "", .tried = {"de_DE", "de"}},
  };
  for (const ChoiceCase& c : cases) {
    std::vector<std::string> tried;
    // A callback that always refuses makes try_languages offer every name and return false.
    EXPECT_FALSE(try_languages(c.locale, c.language_list, [&](std::string_view name) {
      tried.emplace_back(name);
      return false;
    }));
    // Naming the locale and the list tells which case of the loop failed.
    EXPECT_EQ(tried, c.tried) << c.locale << " / " << c.language_list;
  }
}

TEST(LanguageChoiceTest, StopsAtTheFirstNameTaken) {
  std::vector<std::string> tried;
  // "it" has no '_' to shorten, so "pt_BR" comes next and is taken; "pt" and "de" are never
  // offered.
  EXPECT_TRUE(try_languages("pt_BR.UTF-8", "it:pt_BR:de", [&](std::string_view name) {
    tried.emplace_back(name);
    return name == "pt_BR";
  }));
  EXPECT_EQ(tried, (std::vector<std::string>{"it", "pt_BR"}));
}

}  // namespace
}  // namespace console
