/*
 * Decides whether a typed answer means yes by comparing its first letter with Y and with the
 * language's own letter.
 */
#include "drill/yes.h"

#include "console/console_input.h"

namespace drill {

bool says_yes(std::string_view answer, std::string_view yes_letter) {
  if (answer.empty()) return false;
  const int first = console::to_upper(static_cast<unsigned char>(answer[0]));
  if (first == 'Y') return true;
  // A one-byte letter is compared in either case; a longer one must begin the answer byte for
  // byte.
  if (yes_letter.size() == 1) {
    return first == console::to_upper(static_cast<unsigned char>(yes_letter[0]));
  }
  return !yes_letter.empty() && answer.starts_with(yes_letter);
}

}  // namespace drill
