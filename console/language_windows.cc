// The language on Windows: for now, English only.
#include "console/language.h"

namespace console {

void choose_language() {}

const char* translate(const char* message) { return message; }

const char* translate_in_context(const char*, const char* message) { return message; }

const char* translate_plural(const char* one, const char* many, std::uint64_t count) {
  return count == 1 ? one : many;
}

}  // namespace console
