// Real locales for the tests that run in a language other than English,
// made without root: localedef writes de_DE.UTF-8, fr_FR.UTF-8,
// es_ES.UTF-8, pt_BR.UTF-8 and it_IT.UTF-8 (a language without a catalogue)
// into a folder of the build tree, which a test names in LOCPATH, for
// itself (setenv before setlocale) or for a child process. Made once, by
// the first test process that asks, and kept for the later ones, since
// localedef takes seconds a locale. POSIX only.
#ifndef TESTS_SUPPORT_LOCALES_H_
#define TESTS_SUPPORT_LOCALES_H_

#include <string>
#include <string_view>

namespace testing_support {

// The folder for LOCPATH that holds the five locales; empty when localedef
// is missing or fails (a test then skips with GTEST_SKIP, saying why).
const std::string& locale_folder();

// The locale whose language a catalogue is for: "de" gives "de_DE.UTF-8",
// "pt_BR" gives "pt_BR.UTF-8"; empty for a language without one above.
std::string locale_for(std::string_view language);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_LOCALES_H_
