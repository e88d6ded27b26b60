#include "tests/support/locales.h"

#include <gnu/libc-version.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/child_process.h"

namespace testing_support {

namespace {

// Each locale made, by its source in the C library's locale definitions.
constexpr const char* kLocales[] = {"de_DE", "fr_FR", "es_ES", "pt_BR", "it_IT"};

std::string make_locales();
bool make_locale(const std::string& localedef, const std::string& folder, const char* source);
std::string program_on_path(const char* name);

}  // namespace

const std::string& locale_folder() {
  static const std::string folder = make_locales();
  return folder;
}

std::string locale_for(std::string_view language) {
  for (std::string_view locale : kLocales) {
    // "de" is "de_DE"'s language; "pt_BR" is the whole name.
    if (locale == language || locale.substr(0, locale.find('_')) == language) {
      return std::string(locale) + ".UTF-8";
    }
  }
  return {};
}

namespace {

// The locales in the build tree's folder for this C library's version (a
// compiled locale belongs to the C library that made it), made where they
// are missing.
std::string make_locales() {
  const std::string localedef = program_on_path("localedef");
  if (localedef.empty()) return {};
  const std::string folder = std::string(TEST_LOCALE_FOLDER) + "/" + gnu_get_libc_version();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return {};
  for (const char* source : kLocales) {
    if (!make_locale(localedef, folder, source)) return {};
  }
  return folder;
}

// Makes folder/source.UTF-8 unless it is there. Made under a name of this
// process's own and then renamed, so that test processes running at once
// never see half a locale.
bool make_locale(const std::string& localedef, const std::string& folder, const char* source) {
  const std::string locale = folder + "/" + source + ".UTF-8";
  struct stat status;
  if (stat((locale + "/LC_CTYPE").c_str(), &status) == 0) return true;
  const std::string partial = locale + ".partial." + std::to_string(getpid());
  std::string output;
  std::string errors;
  // localedef reports warnings about the definitions with status 1 and
  // still writes the locale: whether its files are there decides.
  ChildOptions options;
  options.argv = {localedef, "-i", source, "-f", "UTF-8", partial};
  run_to_end(options, "", &output, &errors, Millis(120000));
  std::error_code error;
  if (stat((partial + "/LC_CTYPE").c_str(), &status) != 0) {
    std::filesystem::remove_all(partial, error);
    return false;
  }
  if (std::rename(partial.c_str(), locale.c_str()) != 0) {
    // Another process was first.
    std::filesystem::remove_all(partial, error);
  }
  return stat((locale + "/LC_CTYPE").c_str(), &status) == 0;
}

// The path of a program found on PATH; empty when it is not there.
std::string program_on_path(const char* name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string candidate = std::string(folders.substr(0, colon)) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
  }
  return {};
}

}  // namespace

}  // namespace testing_support
