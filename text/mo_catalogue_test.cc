/*
 * Builds .mo files in memory with mo_file(), reads them back through MoCatalogue::read and checks
 * what the catalogue answers. The lookup cases in expect_finds run against three builds of one
 * message list: little-endian, big-endian and reversed (unsorted). Both byte orders and both
 * searches must therefore give the same answers. The refusal cases each change one word or byte of
 * a good file, so each one proves a single check in read.
 */
#include "text/mo_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace text {
namespace {

using namespace std::string_literals;

// Both strings are std::string so that plural keys and translations keep the NUL bytes between
// their forms.
struct Message {
  std::string original;
  std::string translation;
};

// A .mo file as msgfmt lays it out, in the given order of messages (msgfmt
// sorts them) and byte order, with an empty hash table.
std::string mo_file(const std::vector<Message>& messages, bool big_endian = false) {
  std::string bytes;
  // Appends `word` as four bytes, lowest first unless big_endian; every word, the magic number
  // included, follows that order.
  auto put = [&](std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      const int shift = big_endian ? 24 - 8 * i : 8 * i;
      bytes += static_cast<char>(word >> shift & 0xff);
    }
  };
  const auto count = static_cast<std::uint32_t>(messages.size());
  // The header is seven words, 28 bytes; each table takes 8 bytes per message, so for kGerman's 7
  // messages the translations' table starts at 84 and the strings at 140.
  const std::uint32_t originals = 28;
  const std::uint32_t translations = originals + 8 * count;
  std::uint32_t strings = translations + 8 * count;
  put(0x950412de);
  put(0);
  put(count);
  put(originals);
  put(translations);
  // A hash table of size 0, whose offset word is given the strings' start.
  put(0);
  put(strings);
  std::string text;
  // First every original's (length, offset) pair, then every translation's; each length leaves out
  // the NUL byte that follows its string.
  for (std::string Message::*field : {&Message::original, &Message::translation}) {
    for (const Message& message : messages) {
      put(static_cast<std::uint32_t>((message.*field).size()));
      put(strings + static_cast<std::uint32_t>(text.size()));
      text += message.*field;
      text += '\0';
    }
  }
  return bytes + text;
}

// Listed in byte order, as msgfmt sorts: "" first, capitals before the lowercase context keys, and
// '{' after every letter, so the unreversed build is sorted.
const std::vector<Message> kGerman = {
    {.original = "",
     .translation = "Content-Type: text/plain; charset=UTF-8\n"
                    "Plural-Forms: nplurals=2; plural=(n != 1);\n"},
    {.original = "Good job!", .translation = "Gut gemacht!"},
    {.original = "May", .translation = "Mai"},
    {.original = "What is your name?", .translation = "Wie heißt du?"},
    {.original = "month\4May", .translation = "Mai (Monat)"},
    {.original = "short month\4May", .translation = "Mai."},
    {.original = "{1} seconds.\0{1} seconds."s, .translation = "{1} Sekunde.\0{1} Sekunden."s},
};

struct FindCase {
  const char* context;  // nullptr: none
  std::string key;
  const char* expected;  // nullptr: missing
};

void expect_finds(const MoCatalogue& catalogue) {
  // The misses sit next to real keys: a prefix, a longer key, one that sorts between two
  // originals, and the plural key given whole. The last two are a context that is absent or empty,
  // whose key "\4May" is in no entry.
  const FindCase cases[] = {
      {.context = nullptr, .key = "Good job!", .expected = "Gut gemacht!"},
      {.context = nullptr, .key = "What is your name?", .expected = "Wie heißt du?"},
      {.context = nullptr, .key = "May", .expected = "Mai"},
      {.context = "month", .key = "May", .expected = "Mai (Monat)"},
      {.context = "short month", .key = "May", .expected = "Mai."},
      {.context = nullptr, .key = "month\4May", .expected = "Mai (Monat)"},
      // A message with plural forms gives its first form.
      {.context = nullptr, .key = "{1} seconds.", .expected = "{1} Sekunde."},
      {.context = nullptr, .key = "Good job", .expected = nullptr},
      {.context = nullptr, .key = "Good job!!", .expected = nullptr},
      {.context = nullptr, .key = "Zzz", .expected = nullptr},
      {.context = nullptr, .key = "{1} seconds.\0{1} seconds."s, .expected = nullptr},
      {.context = "day", .key = "May", .expected = nullptr},
      {.context = "", .key = "May", .expected = nullptr},
  };
  for (const FindCase& c : cases) {
    const char* found =
        c.context == nullptr ? catalogue.find(c.key) : catalogue.find_in_context(c.context, c.key);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr) << c.key;
    } else {
      // ASSERT ends the test before EXPECT_STREQ could be handed a null pointer.
      ASSERT_NE(found, nullptr) << c.key;
      EXPECT_STREQ(found, c.expected);
    }
  }
}

TEST(MoCatalogueTest, FindsEachMessageSortedOrNotInEitherByteOrder) {
  // Reversed, the originals are out of order, so read must not use the binary search for them.
  std::vector<Message> reversed(kGerman.rbegin(), kGerman.rend());
  for (const auto& [messages, big_endian] :
       {std::pair{kGerman, false}, std::pair{kGerman, true}, std::pair{reversed, false}}) {
    const std::string bytes = mo_file(messages, big_endian);
    const std::optional<MoCatalogue> catalogue = MoCatalogue::read(bytes);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->size(), messages.size());
    expect_finds(*catalogue);
  }
}

TEST(MoCatalogueTest, ChoosesPluralFormsByTheHeadersRule) {
  const std::string bytes = mo_file({
      {.original = "",
       .translation = "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : "
                      "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"},
      {.original = "{1} apple\0{1} apples"s, .translation = "{1} jabłko\0{1} jabłka\0{1} jabłek"s},
      // Fewer forms than the rule names: the first, as GNU gettext gives.
      {.original = "{1} pear\0{1} pears"s, .translation = "{1} gruszka\0{1} gruszki"s},
      {.original = "{1} plum", .translation = "{1} śliwka"},
  });
  const std::optional<MoCatalogue> catalogue = MoCatalogue::read(bytes);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->plural_rule().forms(), 3u);
  struct {
    const char* one;
    std::uint64_t count;
    const char* expected;
  } const cases[] = {
      {.one = "{1} apple", .count = 1, .expected = "{1} jabłko"},
      {.one = "{1} apple", .count = 3, .expected = "{1} jabłka"},
      {.one = "{1} apple", .count = 12, .expected = "{1} jabłek"},
      {.one = "{1} apple", .count = 0, .expected = "{1} jabłek"},
      {.one = "{1} pear", .count = 3, .expected = "{1} gruszki"},
      {.one = "{1} pear", .count = 5, .expected = "{1} gruszka"},
      {.one = "{1} plum", .count = 5, .expected = "{1} śliwka"},
  };
  for (const auto& c : cases) {
    const char* found = catalogue->find_plural(c.one, c.count);
    ASSERT_NE(found, nullptr) << c.one;
    EXPECT_STREQ(found, c.expected) << c.one << " at " << c.count;
  }
  EXPECT_EQ(catalogue->find_plural("{1} cherry", 1), nullptr);
}

TEST(MoCatalogueTest, WithoutAHeaderPluralsFollowEnglish) {
  const std::string bytes =
      mo_file({{.original = "{1} day\0{1} days"s, .translation = "{1} Tag\0{1} Tage"s}});
  const std::optional<MoCatalogue> catalogue = MoCatalogue::read(bytes);
  ASSERT_TRUE(catalogue);
  // With no "" entry the rule stays English's: 1 takes form 0 and 0 takes form 1.
  EXPECT_STREQ(catalogue->find_plural("{1} day", 1), "{1} Tag");
  EXPECT_STREQ(catalogue->find_plural("{1} day", 0), "{1} Tage");
}

// Overwrites the little-endian word at `offset`.
std::string with_word(std::string bytes, std::size_t offset, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(word >> (8 * i) & 0xff);
  return bytes;
}

TEST(MoCatalogueTest, RefusesEveryMalformedFile) {
  const std::string good = mo_file(kGerman);
  ASSERT_TRUE(MoCatalogue::read(good));
  const std::size_t count = kGerman.size();
  const std::size_t first_original = 28;
  // With 7 messages the first translation's pair sits at 28 + 56 = 84.
  const std::size_t first_translation = 28 + 8 * count;
  const auto size = static_cast<std::uint32_t>(good.size());
  // The last translation's NUL byte, replaced.
  std::string unterminated = good;
  unterminated.back() = 'x';
  // After the empty and cut files come a wrong magic number and revision 0x00010000, whose major
  // part is 1. Then counts whose tables run past the end, and tables starting at, near, or just
  // below 2^32 past the end. Last, strings broken one word at a time: setting the second
  // translation's length to 3 leaves "Gut" followed by a space, not a NUL.
  const std::string cases[] = {
      "",
      good.substr(0, 19),
      with_word(good, 0, 0x950412df),
      with_word(good, 4, 0x00010000),
      with_word(good, 8, 0xffffffff),
      with_word(good, 8, static_cast<std::uint32_t>(count + 1000)),
      with_word(good, 12, size),
      with_word(good, 16, size - 4),
      with_word(good, 16, 0xfffffff8),
      // A string's length or offset past the end, or ending not at a NUL.
      with_word(good, first_original + 8, 0xffffffff),
      with_word(good, first_original + 12, size),
      with_word(good, first_translation + 4, 0xffffffff),
      with_word(good, first_translation + 8, 3),
      good.substr(0, good.size() - 1),
      unterminated,
  };
  for (const std::string& bytes : cases) {
    // Copied into a buffer of its own size, so that a read past it shows
    // under the sanitizers.
    const std::vector<char> exact(bytes.begin(), bytes.end());
    EXPECT_FALSE(MoCatalogue::read(std::string_view(exact.data(), exact.size())))
        << testing::PrintToString(bytes.substr(0, 32));
  }
}

// With no messages there is no header either, so nothing is found, not even "".
TEST(MoCatalogueTest, AnEmptyCatalogueFindsNothing) {
  const std::string bytes = mo_file({});
  const std::optional<MoCatalogue> catalogue = MoCatalogue::read(bytes);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->find(""), nullptr);
  EXPECT_EQ(catalogue->find_plural("a", 2), nullptr);
}

}  // namespace
}  // namespace text
