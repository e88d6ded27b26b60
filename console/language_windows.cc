// The language on Windows: the catalogues built into the executable
// (console/embedded_catalogues.h), read by text::MoCatalogue, the language
// chosen from the same variables as the C library on Linux, in its order,
// and otherwise from the user's display language.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "console/embedded_catalogues.h"
#include "console/language.h"
#include "console/language_choice.h"
#include "text/mo_catalogue.h"

namespace console {

namespace {

// The chosen catalogue; none until one is found, so every text stays as
// given.
std::optional<text::MoCatalogue> chosen;

std::optional<text::MoCatalogue> catalogue_of(std::string_view language);
std::string_view display_language(char* buffer, std::size_t size);

}  // namespace

void choose_language() {
  chosen.reset();
  char buffer[LOCALE_NAME_MAX_LENGTH * 2];
  const std::string_view set = first_locale_variable();
  const std::string_view locale = set.empty() ? display_language(buffer, sizeof buffer) : set;
  const char* language_list = std::getenv("LANGUAGE");
  try_languages(locale, language_list != nullptr ? language_list : "",
                [](std::string_view language) {
                  chosen = catalogue_of(language);
                  return chosen.has_value();
                });
}

const char* translate(const char* message) {
  if (!chosen) return message;
  const char* found = chosen->find(message);
  return found != nullptr ? found : message;
}

const char* translate_in_context(const char* context, const char* message) {
  if (!chosen) return message;
  const char* found = chosen->find_in_context(context, message);
  return found != nullptr ? found : message;
}

const char* translate_plural(const char* one, const char* many, std::uint64_t count) {
  const char* found = chosen ? chosen->find_plural(one, count) : nullptr;
  if (found != nullptr) return found;
  return count == 1 ? one : many;
}

namespace {

// The catalogue built in for `language` ("de", "pt_BR"); nothing when none
// is, or it does not read.
std::optional<text::MoCatalogue> catalogue_of(std::string_view language) {
  for (const EmbeddedCatalogue& catalogue : embedded_catalogues()) {
    if (language == catalogue.language) return text::MoCatalogue::read(catalogue.view());
  }
  return std::nullopt;
}

// The user's display language as a locale name ("de_DE"), in `buffer`;
// empty when the system does not name it.
std::string_view display_language(char* buffer, std::size_t size) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  const int length = LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0);
  if (length <= 1) return {};
  // Locale names are ASCII: "de-DE", "pt-BR", "sr-Latn-RS".
  std::size_t used = 0;
  for (int i = 0; i + 1 < length && used < size; ++i) {
    if (name[i] > 0x7f) return {};
    buffer[used++] = name[i] == L'-' ? '_' : static_cast<char>(name[i]);
  }
  return {buffer, used};
}

}  // namespace

}  // namespace console
