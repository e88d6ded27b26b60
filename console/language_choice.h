// Which catalogue a person's settings choose, by the C library's rules, for
// the platforms whose C library has no gettext (console/language_windows.cc):
// the locale is the first of LC_ALL, LC_MESSAGES and LANG that is set; "C",
// "POSIX" or a character set other than UTF-8 means English; otherwise
// LANGUAGE, a list separated by colons, names the languages to try in
// place of the locale's. Each name "de_DE.UTF-8@euro" is tried as "de_DE",
// then "de". Pure text: the environment is read by the caller.
#ifndef CONSOLE_LANGUAGE_CHOICE_H_
#define CONSOLE_LANGUAGE_CHOICE_H_

#include <cstdlib>
#include <string_view>

namespace console {

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty;
// empty when none is.
inline std::string_view first_locale_variable() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

namespace language_choice_detail {

inline bool is_english(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// Whether the locale's character set, when it names one, is UTF-8.
inline bool shows_utf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return true;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  for (std::string_view utf8 : {"UTF-8", "utf-8", "UTF8", "utf8"}) {
    if (codeset == utf8) return true;
  }
  return false;
}

}  // namespace language_choice_detail

// Calls `try_language` with each language name to try, in order, for the
// locale `locale` and the list `language_list` (LANGUAGE; empty when not
// set), until it returns true. Returns whether it did; false (English)
// when the locale is C or not UTF-8, or no name is taken. An entry "C" of
// the list ends the search, as in the C library.
template <typename TryLanguage>
bool try_languages(std::string_view locale, std::string_view language_list,
                   TryLanguage try_language) {
  using namespace language_choice_detail;
  if (is_english(locale) || !shows_utf8(locale)) return false;
  std::string_view names = language_list.empty() ? locale : language_list;
  while (!names.empty()) {
    const std::size_t colon = names.find(':');
    std::string_view name = names.substr(0, colon);
    names = colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1);
    if (name == "C" || name == "POSIX") return false;
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty()) continue;
    if (try_language(name)) return true;
    const std::size_t underscore = name.find('_');
    if (underscore != std::string_view::npos && underscore > 0 &&
        try_language(name.substr(0, underscore))) {
      return true;
    }
  }
  return false;
}

}  // namespace console

#endif  // CONSOLE_LANGUAGE_CHOICE_H_
