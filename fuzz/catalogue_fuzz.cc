// Fuzz target for the reading of language catalogues (text::MoCatalogue, on
// Windows) and of plural rules (text::PluralRule). The data is a .mo file,
// in a buffer of its exact size so that a read past it shows. When it reads
// as a catalogue, every message of it must be found again by its key (in
// its context, and in each plural form, the form within the translation);
// and the data read as a plural expression must give a form below the
// count of forms whatever the count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "text/mo_catalogue.h"
#include "text/plural_rule.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// Whether `found` points into `translation`, at its start or after a NUL.
bool is_form_of(const char* found, std::string_view translation) {
  if (found < translation.data() || found > translation.data() + translation.size()) return false;
  return found == translation.data() || found[-1] == '\0';
}

void check_catalogue(const text::MoCatalogue& catalogue) {
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const std::string_view original = catalogue.original(i);
    const std::string_view key = original.substr(0, original.find('\0'));
    const char* found = catalogue.find(key);
    check(found != nullptr);
    if (const std::size_t separator = key.find('\4'); separator != std::string_view::npos) {
      check(catalogue.find_in_context(key.substr(0, separator), key.substr(separator + 1)) ==
            found);
    }
    // A key given twice finds one of its messages; each form of the one
    // found lies within its translation.
    if (found != catalogue.translation(i).data()) continue;
    for (std::uint64_t count : {0, 1, 2, 5, 22, 101}) {
      check(is_form_of(catalogue.find_plural(key, count), catalogue.translation(i)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<char[]> exact(new char[size]);
  if (size > 0) std::memcpy(exact.get(), data, size);
  const std::string_view bytes(exact.get(), size);

  if (const std::optional<text::MoCatalogue> catalogue = text::MoCatalogue::read(bytes)) {
    check_catalogue(*catalogue);
  }
  if (const std::optional<text::PluralRule> rule = text::PluralRule::parse(bytes, 4)) {
    for (std::uint64_t count : {0ULL, 1ULL, 7ULL, 1000ULL, ~0ULL}) check(rule->form(count) < 4);
  }
  return 0;
}
