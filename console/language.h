// The language a person reads: both programs translate every text meant for
// a screen or a page through these functions, from the catalogue "mathdrill"
// (po/), and fill its placeholders with text::fill. Nothing written to
// records.txt, answers.csv or a CSV goes through them.
//
// choose_language() runs once at start (main). With no language set, the C
// locale or a locale that is not UTF-8, it opens no catalogue and every
// function below returns the English text it was given, so that the
// program's bytes are those it always wrote. A missing catalogue, or a
// message it lacks, also gives the English text.
//
// On Linux the catalogues are GNU gettext's, as the C library reads them,
// found in locale/ beside the executable (a build tree) or in
// ../share/locale from it (installed). On Windows the same catalogues are
// built into the executable and read by text::MoCatalogue.
#ifndef CONSOLE_LANGUAGE_H_
#define CONSOLE_LANGUAGE_H_

#include <cstdint>
#include <string_view>

namespace console {

// Chooses the language from the environment, as the C library does:
// LANGUAGE, then LC_ALL, LC_MESSAGES and LANG (on Windows, then the
// user's display language). Only the character type and the messages follow
// the environment; numbers and times stay in the C locale. Failure of any
// kind leaves the program in English.
void choose_language();

// The translation of `message`, or `message` itself.
const char* translate(const char* message);

// The translation of `message` in `context`, which tells apart two messages
// of the same English text ("May" the month, abbreviated or not), or
// `message` itself.
const char* translate_in_context(const char* context, const char* message);

// The form of a message for the count `count`: `one` or `many` as English
// has it, and the catalogue's plural forms in a translated language. A count
// that is not a whole number is passed as 2.
const char* translate_plural(const char* one, const char* many, std::uint64_t count);

// Marks `message` for the catalogue where it is defined (a constant), to be
// translated where it is shown with translate().
constexpr const char* to_translate(const char* message) { return message; }

}  // namespace console

#endif  // CONSOLE_LANGUAGE_H_
