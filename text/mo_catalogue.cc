#include "text/mo_catalogue.h"

#include <initializer_list>

namespace text {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;
// The magic number, the revision, the count and the two tables' offsets
// (the hash table that follows is not needed: lookups search the sorted
// originals instead).
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kEntrySize = 8;

std::uint32_t little_endian_word(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

std::uint32_t swap_bytes(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

// A message's key: the text before the first NUL byte (a message with
// plural forms holds its plural after it).
std::string_view key_of(std::string_view original) {
  return original.substr(0, original.find('\0'));
}

// `text` compared with the pieces put together, byte by byte as unsigned
// numbers, as strcmp and msgfmt's order do.
int compare_with_pieces(std::string_view text, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    const std::size_t common = text.size() < piece.size() ? text.size() : piece.size();
    for (std::size_t i = 0; i < common; ++i) {
      const auto left = static_cast<unsigned char>(text[i]);
      const auto right = static_cast<unsigned char>(piece[i]);
      if (left != right) return left < right ? -1 : 1;
    }
    if (piece.size() > common) return -1;
    text.remove_prefix(common);
  }
  return text.empty() ? 0 : 1;
}

}  // namespace

std::optional<MoCatalogue> MoCatalogue::read(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  const std::uint32_t magic = little_endian_word(bytes, 0);
  if (magic != kMagic && magic != kMagicSwapped) return std::nullopt;
  MoCatalogue catalogue(bytes, magic == kMagicSwapped, 0, 0, 0);
  // A new minor revision adds tables that this reader does not need; a new
  // major one changes the format.
  if (catalogue.word(4) >> 16 != 0) return std::nullopt;
  const std::uint64_t count = catalogue.word(8);
  for (std::size_t table_at : {12, 16}) {
    const std::uint64_t table = catalogue.word(table_at);
    if (table > bytes.size() || count > (bytes.size() - table) / kEntrySize) return std::nullopt;
  }
  catalogue.count_ = static_cast<std::size_t>(count);
  catalogue.originals_ = catalogue.word(12);
  catalogue.translations_ = catalogue.word(16);

  // Every string lies within the bytes and ends with a NUL byte.
  for (std::size_t table : {catalogue.originals_, catalogue.translations_}) {
    for (std::size_t i = 0; i < catalogue.count_; ++i) {
      const std::uint64_t length = catalogue.word(table + i * kEntrySize);
      const std::uint64_t offset = catalogue.word(table + i * kEntrySize + 4);
      if (offset >= bytes.size() || length >= bytes.size() - offset ||
          bytes[offset + length] != '\0') {
        return std::nullopt;
      }
    }
  }

  catalogue.sorted_ = true;
  for (std::size_t i = 1; i < catalogue.count_ && catalogue.sorted_; ++i) {
    catalogue.sorted_ =
        compare_with_pieces(key_of(catalogue.original(i - 1)), {key_of(catalogue.original(i))}) < 0;
  }
  if (const char* header = catalogue.find("")) {
    catalogue.plural_rule_ = PluralRule::from_header(header);
  }
  return catalogue;
}

const char* MoCatalogue::find(std::string_view key) const {
  const std::size_t index = index_of({}, key);
  return index < count_ ? translation(index).data() : nullptr;
}

const char* MoCatalogue::find_in_context(std::string_view context, std::string_view message) const {
  const std::size_t index = index_of(context, message);
  return index < count_ ? translation(index).data() : nullptr;
}

const char* MoCatalogue::find_plural(std::string_view one, std::uint64_t count) const {
  const std::size_t index = index_of({}, one);
  if (index >= count_) return nullptr;
  const std::string_view forms = translation(index);
  std::size_t start = 0;
  for (std::uint64_t form = plural_rule_.form(count); form > 0; --form) {
    const std::size_t end = forms.find('\0', start);
    // Past the last form: GNU gettext gives the first.
    if (end == std::string_view::npos || end + 1 >= forms.size()) return forms.data();
    start = end + 1;
  }
  return forms.data() + start;
}

std::size_t MoCatalogue::index_of(std::string_view context, std::string_view key) const {
  if (!sorted_) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (compare_key(i, context, key) == 0) return i;
    }
    return count_;
  }
  std::size_t low = 0;
  std::size_t high = count_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = compare_key(middle, context, key);
    if (order == 0) return middle;
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return count_;
}

// The order of message `index` against the key: `key` alone when `context`
// is a default view (find and find_plural), else "context\4key", so that
// an empty context is still a context.
int MoCatalogue::compare_key(std::size_t index, std::string_view context,
                             std::string_view key) const {
  const std::string_view original = key_of(this->original(index));
  if (context.data() == nullptr) return compare_with_pieces(original, {key});
  return compare_with_pieces(original, {context, "\4", key});
}

std::uint32_t MoCatalogue::word(std::size_t offset) const {
  const std::uint32_t value = little_endian_word(bytes_, offset);
  return swapped_ ? swap_bytes(value) : value;
}

std::string_view MoCatalogue::entry(std::size_t table, std::size_t index) const {
  const std::size_t length = word(table + index * kEntrySize);
  const std::size_t offset = word(table + index * kEntrySize + 4);
  return bytes_.substr(offset, length);
}

}  // namespace text
