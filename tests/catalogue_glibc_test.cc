// text::MoCatalogue, which reads the catalogues on Windows, against the C
// library's gettext on Linux, on the same files: every message of every
// catalogue the build compiled, and of a fixture with contexts and plural
// forms, each plural message at every count from 0 to 1000, in a real
// locale made without root (tests/support/locales.h).
#include <gtest/gtest.h>
#include <libintl.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/locales.h"
#include "text/mo_catalogue.h"

namespace testing_support {
namespace {

constexpr std::uint64_t kLastCount = 1000;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The C library's messages in `language` from the catalogues in `folder`,
// for the test's length; then the C locale again, for the tests after it in
// the same process.
class CLibraryLanguage {
 public:
  CLibraryLanguage(const char* domain, const std::string& folder, const std::string& language) {
    setenv("LOCPATH", locale_folder().c_str(), 1);
    setenv("LANGUAGE", language.c_str(), 1);
    const std::string locale = locale_for(language);
    // Setting the locale also forgets the translations the C library
    // looked up before, in another language.
    set_ = !locale.empty() && setlocale(LC_CTYPE, locale.c_str()) != nullptr &&
           setlocale(LC_MESSAGES, locale.c_str()) != nullptr &&
           bindtextdomain(domain, folder.c_str()) != nullptr &&
           bind_textdomain_codeset(domain, "UTF-8") != nullptr;
  }
  ~CLibraryLanguage() {
    setlocale(LC_ALL, "C");
    unsetenv("LANGUAGE");
    unsetenv("LOCPATH");
  }
  bool set() const { return set_; }

 private:
  bool set_ = false;
};

struct Compared {
  int messages = 0;
  int plurals = 0;
  int contexts = 0;
};

// Compares every message of the catalogue `domain`.mo for `language` in
// `folder` as the C library and text::MoCatalogue read it, counting them
// in `compared`.
void compare_catalogue(const char* domain, const std::string& folder, const std::string& language,
                       Compared* compared) {
  const std::string bytes = read_file(folder + "/" + language + "/LC_MESSAGES/" + domain + ".mo");
  const std::optional<text::MoCatalogue> catalogue = text::MoCatalogue::read(bytes);
  EXPECT_TRUE(catalogue) << language << " does not read";
  if (!catalogue) return;
  const CLibraryLanguage in_language(domain, folder, language);
  EXPECT_TRUE(in_language.set()) << "no locale for " << language;
  if (!in_language.set()) return;

  for (std::size_t i = 0; i < catalogue->size(); ++i) {
    const std::string original(catalogue->original(i));
    const std::size_t nul = original.find('\0');
    const std::string key = original.substr(0, nul);
    const std::size_t context_end = key.find('\4');
    ++compared->messages;
    if (context_end != std::string::npos) {
      ++compared->contexts;
      const char* in_context =
          catalogue->find_in_context(std::string_view(key).substr(0, context_end),
                                     std::string_view(key).substr(context_end + 1));
      ASSERT_NE(in_context, nullptr) << key;
      EXPECT_STREQ(in_context, dgettext(domain, key.c_str())) << key;
    }
    const char* found = catalogue->find(key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_STREQ(found, dgettext(domain, key.c_str())) << language << ": " << key;
    if (nul == std::string::npos) continue;
    ++compared->plurals;
    const std::string many = original.substr(nul + 1);
    for (std::uint64_t count = 0; count <= kLastCount; ++count) {
      const char* form = catalogue->find_plural(key, count);
      ASSERT_NE(form, nullptr) << key;
      ASSERT_STREQ(form, dngettext(domain, key.c_str(), many.c_str(), count))
          << language << ": " << key << " at " << count;
    }
  }
  // A message the catalogue lacks: the C library gives it back, the reader
  // nothing.
  const char* missing = "Not in any catalogue";
  EXPECT_EQ(dgettext(domain, missing), missing);
  EXPECT_EQ(catalogue->find(missing), nullptr);
}

TEST(CatalogueGlibcTest, EveryBuiltCatalogueReadsAsTheCLibraryReadsIt) {
  if (std::string_view(DRILL_CATALOGUE_LANGUAGES).empty()) {
    GTEST_SKIP() << "the build compiled no catalogue (no msgfmt)";
  }
  if (locale_folder().empty()) GTEST_SKIP() << "localedef could not make the test locales";
  std::stringstream languages(DRILL_CATALOGUE_LANGUAGES);
  int catalogues = 0;
  for (std::string language; std::getline(languages, language, ':');) {
    SCOPED_TRACE(language);
    Compared compared;
    compare_catalogue("mathdrill", DRILL_LOCALE_FOLDER, language, &compared);
    // At least the header.
    EXPECT_GE(compared.messages, 1);
    ++catalogues;
  }
  EXPECT_EQ(catalogues, 4);
}

TEST(CatalogueGlibcTest, AFixtureWithContextsAndPluralsReadsAsTheCLibraryReadsIt) {
  if (std::string_view(FIXTURE_LOCALE_FOLDER).empty()) {
    GTEST_SKIP() << "the fixture catalogue was not compiled (no msgfmt)";
  }
  if (locale_folder().empty()) GTEST_SKIP() << "localedef could not make the test locales";
  Compared compared;
  compare_catalogue("mathdrill_fixture", FIXTURE_LOCALE_FOLDER, "de", &compared);
  // The header and ten messages, three in contexts (one of them with
  // plural forms) and three with plural forms; the untranslated one is
  // left out.
  EXPECT_EQ(compared.messages, 11);
  EXPECT_EQ(compared.contexts, 3);
  EXPECT_EQ(compared.plurals, 3);
}

}  // namespace
}  // namespace testing_support
