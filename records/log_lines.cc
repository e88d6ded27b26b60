#include "records/log_lines.h"

#include <algorithm>

#include "text/utf8.h"

namespace records {

// Puts the start of a line kept from the pieces before in front of its
// end, `*line`, which then views the whole line.
void LineSplitter::join_partial(std::string_view* line) {
  keep_partial(*line);
  line_.swap(partial_);
  partial_.clear();
  *line = line_;
}

// Keeps the part of a line that a piece ends in, up to two bytes more than
// the longest line read (its CR, and one to tell it is longer) and a
// byte-order mark before it: enough to tell that a longer line is too
// long, however long it is.
void LineSplitter::keep_partial(std::string_view part) {
  constexpr std::size_t kKept = kMaxLineLength + 2 + text::kByteOrderMark.size();
  const std::size_t room = kKept - std::min(partial_.size(), kKept);
  partial_.append(part.substr(0, std::min(room, part.size())));
}

void count_skipped(std::uint64_t first, std::uint64_t last, LineRange* open, ReadCounts* counts) {
  counts->skipped_lines += last - first + 1;
  if (open->last != 0 && open->last + 1 == first) {
    open->last = last;
    return;
  }
  close_skipped(open, counts);
  *open = {.first = first, .last = last};
}

void close_skipped(LineRange* open, ReadCounts* counts) {
  if (open->last == 0) return;
  if (counts->skipped_ranges < ReadCounts::kRangesKept) {
    counts->first_ranges[counts->skipped_ranges] = *open;
  }
  ++counts->skipped_ranges;
  counts->last_range = *open;
  *open = {};
}

}  // namespace records
