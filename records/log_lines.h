// The lines of a log read in pieces, shared by the two readers of the
// formats (block_reader.h, answers_reader.h): a LineSplitter cuts the
// pieces of a file into whole lines, carrying the start of a line that a
// piece cuts off to the next piece, and ReadCounts counts what a reader
// read and skipped, by line numbers, for the message about each file.
#ifndef RECORDS_LOG_LINES_H_
#define RECORDS_LOG_LINES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace records {

// Lines longer than this, without their line end, are never read: no line
// of either format is as long.
inline constexpr std::size_t kMaxLineLength = 4096;

// Cuts the pieces of a file into lines. Memory is at most one line, and a
// line longer than kMaxLineLength is kept only so far as to tell that it
// is too long.
class LineSplitter {
 public:
  // Takes the next piece of the file. The bytes must stay valid until
  // next() has returned false.
  void add(std::string_view bytes) { rest_ = bytes; }

  // The next whole line in `*line`, without its LF (a CR before it stays).
  // False when the pieces given are used up; the start of a line that goes
  // on in a later piece is then kept for it. The line stays valid until
  // the next call. Defined here: it runs once a line of every file read.
  bool next(std::string_view* line) {
    if (rest_.empty()) return false;
    const auto* end = static_cast<const char*>(std::memchr(rest_.data(), '\n', rest_.size()));
    if (end == nullptr) {
      keep_partial(rest_);
      rest_ = {};
      return false;
    }
    const auto size = static_cast<std::size_t>(end - rest_.data());
    *line = rest_.substr(0, size);
    rest_.remove_prefix(size + 1);
    if (!partial_.empty()) join_partial(line);
    return true;
  }

  // Whether the file read so far ends in a line without LF. finish() ends
  // it.
  bool has_unended_line() const { return !partial_.empty(); }
  void finish() { partial_.clear(); }

 private:
  void keep_partial(std::string_view part);
  void join_partial(std::string_view* line);

  std::string_view rest_;  // the bytes of the piece not cut yet
  std::string partial_;    // the start of a line that goes on in a later piece
  std::string line_;       // a line put together from pieces
};

// Lines first..last (counted from 1), skipped together.
struct LineRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;

  bool operator==(const LineRange&) const = default;
};

// What reading a file found. Complete once the reader's finish() has been
// called.
struct ReadCounts {
  static constexpr std::size_t kRangesKept = 5;

  std::uint64_t tests = 0;          // whole blocks, or answers, handed out
  std::uint64_t lines = 0;          // lines read, a last one without LF too
  std::uint64_t skipped_lines = 0;  // lines in no whole block, or no answer
  // Stretches of consecutive skipped lines, the first few of them, and the
  // last.
  std::uint64_t skipped_ranges = 0;
  std::array<LineRange, kRangesKept> first_ranges{};
  LineRange last_range{};
};

// Counts lines first..last as skipped in `counts`, joining them to the
// stretch `open` when they follow it directly; `open` is the stretch not
// counted yet (empty when its last is 0).
void count_skipped(std::uint64_t first, std::uint64_t last, LineRange* open, ReadCounts* counts);

// Counts the stretch `open`, if any, in `counts` and empties it.
void close_skipped(LineRange* open, ReadCounts* counts);

}  // namespace records

#endif  // RECORDS_LOG_LINES_H_
