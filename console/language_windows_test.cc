#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "console/embedded_catalogues.h"
#include "console/language.h"

namespace console {
namespace {

struct ChoiceCase {
  const char* language_list;  // LANGUAGE
  const char* lang;           // LANG
  const char* header;         // what the chosen catalogue's header names; "": none chosen
};

// The variables that choose the language, set as the case says (empty is
// unset: the C runtime removes a variable set to ""), then all unset.
void set_variables(const ChoiceCase& c) {
  _putenv_s("LC_ALL", "");
  _putenv_s("LC_MESSAGES", "");
  _putenv_s("LANGUAGE", c.language_list);
  _putenv_s("LANG", c.lang);
}

// The translation of "" is a catalogue's header, which names its language:
// the one way to see which catalogue is chosen while they hold no other
// message.
TEST(LanguageWindowsTest, ChoosesTheCatalogueTheVariablesName) {
  if (embedded_catalogues().empty()) GTEST_SKIP() << "no catalogue built in: no msgfmt";
  const ChoiceCase cases[] = {
      {.language_list = "", .lang = "de_DE.UTF-8", .header = "Language: de\n"},
      {.language_list = "", .lang = "pt_BR.utf8", .header = "Language: pt_BR\n"},
      {.language_list = "", .lang = "fr_CA.UTF-8@x", .header = "Language: fr\n"},
      {.language_list = "it:es", .lang = "de_DE.UTF-8", .header = "Language: es\n"},
      {.language_list = "", .lang = "it_IT.UTF-8", .header = ""},
      {.language_list = "de", .lang = "C", .header = ""},
      {.language_list = "", .lang = "de_DE.ISO-8859-1", .header = ""},
  };
  for (const ChoiceCase& c : cases) {
    set_variables(c);
    choose_language();
    const std::string header = translate("");
    if (*c.header == '\0') {
      EXPECT_EQ(header, "") << c.lang;
      EXPECT_STREQ(translate_plural("one", "many", 1), "one");
      EXPECT_STREQ(translate_plural("one", "many", 5), "many");
    } else {
      EXPECT_NE(header.find(c.header), std::string::npos) << c.lang << " gave " << header;
    }
    // A message the catalogue lacks is the English text.
    const char* missing = "Not in any catalogue";
    EXPECT_EQ(translate(missing), missing);
    EXPECT_EQ(translate_in_context("context", missing), missing);
  }
  set_variables({.language_list = "", .lang = "", .header = ""});
  choose_language();
}

}  // namespace
}  // namespace console
