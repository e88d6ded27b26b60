// Reading records.txt back: the blocks of a log (format.h), handed out one
// test at a time. The file comes in pieces of any size; the reader cuts
// them into whole lines, reads each line's fields once, and a small state
// machine puts the lines into blocks. Anything that is not part of a
// whole, sound block (a cut block, foreign text, binary bytes, a line
// longer than any block line, a block whose percent or grade contradicts
// its answers, an elapsed time beyond what the drill's clock can give) is
// skipped, and reading picks up again at the next separator line, wherever
// it stands. Lines may end in CR LF or LF alone, and a UTF-8 byte-order
// mark at the start of the file (a log saved by a Windows editor), or
// before a separator line (two such logs joined), is passed over. The
// reader counts what it skipped by line numbers, for the message about
// each file. Asked to, it gives each test the fingerprint of its block's
// lines, so that a test read twice can be told. Memory is one test and at
// most one line of the file, whatever the log holds.
// mathdrill-progress and its fuzz target use it.
#ifndef RECORDS_BLOCK_READER_H_
#define RECORDS_BLOCK_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/fingerprint.h"
#include "records/log_lines.h"
#include "records/operations.h"
#include "records/timestamp.h"
#include "text/civil_time.h"

namespace records {

// The largest elapsed time a block may hold, in size: 2^63 seconds, beyond
// any difference of the drill's clock readings.
inline constexpr double kMaxElapsedSeconds = 9223372036854775808.0;
// The longest elapsed time a block may hold: "%g" of a negative one below
// kMaxElapsedSeconds in size, "-1.23457e+18".
inline constexpr std::size_t kMaxElapsedLength = 12;

// One test as its block logs it. Its texts are the reader's own copies:
// they stay valid as long as the test does (until the next call to
// BlockReader::next()).
struct LoggedTest {
  std::string_view site;  // the web-site name in the separator line
  std::string_view name;  // the bytes logged: no whitespace, no NUL
  text::CivilTime end;
  text::CivilTime start;
  std::string_view elapsed;  // as logged: "95", "1e+06"
  double elapsed_seconds = 0;
  Operations operations = Operations::mixed_addition_subtraction();
  bool review = false;            // a review of the operations' facts
  std::int32_t addend_limit = 0;  // the largest number
  std::int32_t right = 0;         // 0..kProblemCount
  std::int32_t percent = 0;       // right * 100 / kProblemCount
  std::int32_t rating = 0;
  std::uint64_t first_line = 0;  // of the separator line, counted from 1
  // A keyed hash of the block's fields, the same for blocks identical in
  // every line (up to their line ends); zero unless the reader makes them.
  Fingerprint fingerprint;
};

// Reads the blocks of one file. Give it the file piece by piece with add(),
// taking the tests with next() after each piece, and call finish() at the
// end of the file.
class BlockReader {
 public:
  // Gives each test read from now on its fingerprint under `key`.
  void make_fingerprints(FingerprintKey key) {
    fingerprints_ = true;
    fingerprint_key_ = key;
  }

  // Takes the next piece of the file. The bytes must stay valid until
  // next() has returned null.
  void add(std::string_view bytes) { lines_.add(bytes); }

  // The next test whose block ends in the pieces given so far, or null when
  // they are used up. The test stays valid until the next call.
  const LoggedTest* next();

  // Ends the file: a last line without a line end, and a block still open,
  // are skipped. Returns the counts, now complete.
  const ReadCounts& finish();

 private:
  bool read_line(std::string_view line);
  void take_other_line(std::string_view line);
  bool read_separator(std::string_view line);
  void skip(std::uint64_t first, std::uint64_t last);

  LineSplitter lines_;
  LoggedTest test_;
  // The texts of the block being read, copied from their lines, which may
  // go away with their pieces before the block ends.
  std::string site_;
  std::string name_;
  std::string elapsed_;
  TimestampReader times_;
  int index_ = 0;  // the line of a block expected next; 0 outside one
  bool fingerprints_ = false;
  FingerprintKey fingerprint_key_;
  std::uint64_t block_first_line_ = 0;
  LineRange open_range_;  // the skipped stretch not counted yet; empty if last == 0
  ReadCounts counts_;
};

}  // namespace records

#endif  // RECORDS_BLOCK_READER_H_
