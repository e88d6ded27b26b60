// A language catalogue in GNU gettext's compiled form (a .mo file), read
// from bytes in memory: mathdrill.exe and mathdrill-progress.exe on Windows
// hold their catalogues built in (console/language_windows.cc), since the
// MinGW toolchain has no gettext. On Linux the C library reads the same
// files; a test compares the two on every message.
//
// The format: the number 0x950412de in the file's byte order, the revision
// (major 0), the count of messages, and the offsets of two tables of
// (length, offset) pairs, the originals and their translations, each string
// ending with a NUL byte. The translation of "" is the header, which holds
// the plural rule. A message in a context is keyed "context\4message"; a
// message with plural forms is keyed "one\0many" and its translation holds
// the forms one after another, each ending with a NUL byte.
//
// Reading checks every table entry once, so a lookup never reads past the
// bytes; a malformed file is no catalogue. Nothing is allocated: the
// catalogue keeps a view of the bytes, which must outlive it. Lookups take
// a binary search when the originals are in order, as msgfmt writes them,
// and a linear one otherwise.
#ifndef TEXT_MO_CATALOGUE_H_
#define TEXT_MO_CATALOGUE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/plural_rule.h"

namespace text {

class MoCatalogue {
 public:
  // The catalogue in `bytes`; nothing when they are short, have the wrong
  // number or revision, or a table or string lies past their end or a
  // string does not end with a NUL byte.
  static std::optional<MoCatalogue> read(std::string_view bytes);

  // The translation of `key` (a message, or "context\4message"), ending
  // with a NUL byte; nullptr when the catalogue lacks it. A message with
  // plural forms gives its first form, as GNU gettext does.
  const char* find(std::string_view key) const;

  // The translation of `message` in `context`; nullptr when missing.
  const char* find_in_context(std::string_view context, std::string_view message) const;

  // The form for `count` of the message whose English singular is `one`,
  // chosen by the catalogue's plural rule; the first form when the
  // translation has fewer forms than the rule names (as GNU gettext does),
  // nullptr when the catalogue lacks the message.
  const char* find_plural(std::string_view one, std::uint64_t count) const;

  // The messages, in the file's order, for tests that go through them all:
  // an original's whole key (with the plural and the context) and its
  // whole translation (every form), without the last NUL byte.
  std::size_t size() const { return count_; }
  std::string_view original(std::size_t index) const { return entry(originals_, index); }
  std::string_view translation(std::size_t index) const { return entry(translations_, index); }

  const PluralRule& plural_rule() const { return plural_rule_; }

 private:
  MoCatalogue(std::string_view bytes, bool swapped, std::size_t count, std::size_t originals,
              std::size_t translations)
      : bytes_(bytes),
        swapped_(swapped),
        count_(count),
        originals_(originals),
        translations_(translations) {}

  // The index of the message keyed by `key`'s parts put together; count_
  // when there is none.
  std::size_t index_of(std::string_view context, std::string_view key) const;
  int compare_key(std::size_t index, std::string_view context, std::string_view key) const;
  std::uint32_t word(std::size_t offset) const;
  std::string_view entry(std::size_t table, std::size_t index) const;

  std::string_view bytes_;
  bool swapped_;
  std::size_t count_;
  std::size_t originals_;
  std::size_t translations_;
  bool sorted_ = false;
  PluralRule plural_rule_;
};

}  // namespace text

#endif  // TEXT_MO_CATALOGUE_H_
