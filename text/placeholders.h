// The one writer of a message's numbered placeholders. Every sentence a
// person reads is one message of the language catalogue, with "{1}", "{2}"
// ... where a name, a number or a file goes, so that a translation can put
// them in its own order ("{2} von {1}"). Both programs fill every message
// through fill() or filled(), on every platform; nothing builds a sentence
// from translated pieces or hands a translated text to printf.
//
// A placeholder is '{', one digit from 1 to 9 and '}'. One whose number has
// no value, and any other brace, is written as it stands, so that a faulty
// translation shows its fault rather than losing text.
#ifndef TEXT_PLACEHOLDERS_H_
#define TEXT_PLACEHOLDERS_H_

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "text/number_format.h"

namespace text {

// One value for a placeholder: a text, or a whole number, written in ASCII
// digits without grouping in every language (1234, never 1.234).
class Value {
 public:
  Value(std::string_view text) : text_(text) {}
  Value(const char* text) : text_(text) {}
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) Value(Number number)
      : number_(format_integer(static_cast<std::int64_t>(number))) {}

  std::string_view view() const { return is_number() ? number_.view() : text_; }

 private:
  bool is_number() const { return number_.size != 0; }

  std::string_view text_;
  NumberText number_;
};

// The next piece of a pattern from `*at`: the literal text up to the next
// placeholder, then that placeholder's value index (0 for "{1}"), or -1 at
// the end. Advances `*at` past both.
struct Piece {
  std::string_view literal;
  int value = -1;
};
Piece next_piece(std::string_view pattern, std::size_t* at);

// Writes `pattern` to `out` (anything with operator<<(std::string_view)),
// each placeholder replaced by its value.
template <typename Out>
void fill(Out& out, std::string_view pattern, std::initializer_list<Value> values) {
  std::size_t at = 0;
  while (at < pattern.size()) {
    const Piece piece = next_piece(pattern, &at);
    out << piece.literal;
    if (piece.value >= 0) {
      if (static_cast<std::size_t>(piece.value) < values.size()) {
        out << values.begin()[piece.value].view();
      } else {
        const char unknown[] = {'{', static_cast<char>('1' + piece.value), '}'};
        out << std::string_view(unknown, sizeof unknown);
      }
    }
  }
}

// The text of `pattern` with its placeholders filled, on the heap (for
// mathdrill-progress; the drill fills into its fixed buffers).
std::string filled(std::string_view pattern, std::initializer_list<Value> values);

}  // namespace text

#endif  // TEXT_PLACEHOLDERS_H_
