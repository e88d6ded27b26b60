/*
 * Splits a pattern at its placeholders for fill(), and fills into a std::string through a small
 * adapter.
 */
#include "text/placeholders.h"

namespace text {

Piece next_piece(std::string_view pattern, std::size_t* at) {
  const std::size_t start = *at;
  for (std::size_t i = pattern.find('{', start); i != std::string_view::npos;
       i = pattern.find('{', i + 1)) {
    // The i + 2 bound keeps the '}' inside the pattern; "a {3} b" from 0 gives the literal "a ",
    // value 2 and *at = 5.
    if (i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
        pattern[i + 2] == '}') {
      *at = i + 3;
      return {.literal = pattern.substr(start, i - start), .value = pattern[i + 1] - '1'};
    }
  }
  *at = pattern.size();
  return {.literal = pattern.substr(start), .value = -1};
}

namespace {

// Lets fill() write into a std::string.
struct StringOut {
  std::string* text;
  StringOut& operator<<(std::string_view piece) {
    text->append(piece);
    return *this;
  }
};

}  // namespace

std::string filled(std::string_view pattern, std::initializer_list<Value> values) {
  std::string text;
  StringOut out{&text};
  fill(out, pattern, values);
  return text;
}

}  // namespace text
