// The language on Linux and other POSIX systems: the C library's gettext.
#include <langinfo.h>
#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/language.h"

namespace console {

namespace {

constexpr const char* kDomain = "mathdrill";

// Set once a catalogue is bound; until then every text stays as given, and
// no call reaches the C library.
bool translating = false;

bool names_a_language();
std::string catalogue_folder();

}  // namespace

void choose_language() {
  if (!names_a_language()) return;
  if (setlocale(LC_CTYPE, "") == nullptr) return;
  // The catalogues and the names are UTF-8; a terminal set up for another
  // character set gets English, which it can show.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8" || setlocale(LC_MESSAGES, "") == nullptr) {
    setlocale(LC_CTYPE, "C");
    return;
  }
  const std::string folder = catalogue_folder();
  if (folder.empty()) return;
  if (bindtextdomain(kDomain, folder.c_str()) == nullptr ||
      bind_textdomain_codeset(kDomain, "UTF-8") == nullptr) {
    return;
  }
  translating = true;
}

const char* translate(const char* message) {
  return translating ? dgettext(kDomain, message) : message;
}

const char* translate_in_context(const char* context, const char* message) {
  if (!translating) return message;
  // gettext keys a message in a context as the context, byte 4, the message.
  char key[512];
  const std::size_t context_size = std::strlen(context);
  const std::size_t message_size = std::strlen(message);
  if (context_size + 1 + message_size + 1 > sizeof key) return message;
  std::memcpy(key, context, context_size);
  key[context_size] = '\004';
  std::memcpy(key + context_size + 1, message, message_size + 1);
  const char* found = dgettext(kDomain, key);
  return found == key ? message : found;
}

const char* translate_plural(const char* one, const char* many, std::uint64_t count) {
  if (!translating) return count == 1 ? one : many;
  return dngettext(kDomain, one, many, static_cast<unsigned long>(count));
}

namespace {

// Whether the variables name a locale other than C: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, as the C library takes
// them. LANGUAGE alone does not count: the C library ignores it in the C
// locale.
bool names_a_language() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale(value);
    return !(locale == "C" || locale == "POSIX" || locale.starts_with("C."));
  }
  return false;
}

bool is_folder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Where the catalogues are: locale/ beside the executable in a build tree,
// ../share/locale from it when installed. Empty when the executable's path
// cannot be read or neither folder is there.
std::string catalogue_folder() {
  char path[4096];
  const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return {};
  std::string folder(path, static_cast<std::size_t>(size));
  folder.erase(folder.rfind('/') + 1);
  for (const char* below : {"locale", "../share/locale"}) {
    if (std::string candidate = folder + below; is_folder(candidate)) return candidate;
  }
  return {};
}

}  // namespace

}  // namespace console
