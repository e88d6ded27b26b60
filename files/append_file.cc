// The platform-free part of FileAppender (append_file.h): the seam's rule.
#include "files/append_file.h"

#include "text/utf8.h"

namespace files {

bool needs_header_first(std::string_view tail, bool whole_file) {
  return whole_file && (tail.empty() || tail == text::kByteOrderMark);
}

bool needs_line_end_first(std::string_view tail, bool whole_file) {
  if (tail.empty() || tail.back() == '\n') return false;
  // A whole file that holds only a byte-order mark counts as empty, so no line end goes before the
  // block.
  return !(whole_file && tail == text::kByteOrderMark);
}

// The first call sets began_, so the minute is counted from the first refused try; said_ keeps
// say_waiting() to a single call.
bool LockPatience::keep_waiting(std::uint64_t now) {
  if (first_) {
    began_ = now;
    first_ = false;
  }
  const std::uint64_t waited = now - began_;
  if (waited >= kLockWaitMilliseconds) return false;
  if (!said_ && waited >= kSayWaitingAfterMilliseconds && wait_ != nullptr) {
    wait_->say_waiting();
    said_ = true;
  }
  return true;
}

}  // namespace files
