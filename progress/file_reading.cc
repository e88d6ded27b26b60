#include "progress/file_reading.h"

#include <algorithm>
#include <cstdint>

#include "files/worker_thread.h"
#include "records/answers_format.h"
#include "records/format.h"
#include "records/operations.h"

namespace progress {

namespace {

// A file is read in pieces of at most kLargestPiece bytes. The buffer
// starts at kFirstPiece and grows while reads fill it; it is kept for the
// files after.
constexpr std::size_t kFirstPiece = 4096;
constexpr std::size_t kLargestPiece = 1024 * 1024;
// An answers file of this many bytes or more is read in two halves at once
// where it can be.
constexpr std::uint64_t kHalvesFrom = 4 * kLargestPiece;

void read_later_half(const Input& input, std::uint64_t middle, records::AnswersReader& reader,
                     AnswersApart& apart, files::Status* status);

records::Fingerprint answers_test_fingerprint(const records::Answer& answer,
                                              records::FingerprintKey key);

}  // namespace

// The answers read, handed to a Taker unless their test was read before.
class FileReading::AnswerTaking {
 public:
  AnswerTaking(SeenTests* seen, records::FingerprintKey key, Taker& taker)
      : seen_(seen), key_(key), taker_(taker) {}
  void take(const records::Answer& answer);
  std::uint64_t duplicates() const { return duplicates_; }

 private:
  SeenTests* const seen_;  // null when one file is named
  const records::FingerprintKey key_;
  Taker& taker_;
  std::optional<std::uint64_t> test_;  // the fingerprint of the last answer's test
  bool repeated_ = false;
  std::uint64_t duplicates_ = 0;
};

FileReading::FileReading(Files& files, Messages& messages, bool several_files)
    : files_(files),
      messages_(messages),
      buffer_(new char[kFirstPiece]),
      buffer_size_(kFirstPiece) {
  if (several_files) {
    seen_.emplace();
    seen_answers_.emplace();
    fingerprint_key_ = records::random_fingerprint_key();
  }
}

bool FileReading::read(const std::string& name, Taker& taker) {
  if (names_read_.contains(name)) {
    messages_.about_file(name, "named more than once, read once");
    return true;
  }
  std::unique_ptr<Input> input;
  if (const files::Status opened = files_.open(name, &input); !opened.ok()) {
    messages_.about_file(name, opened.reason());
    return false;
  }
  if (const std::optional<files::FileIdentity> identity = input->identity()) {
    const auto [first, added] = files_read_.try_emplace(*identity, name);
    if (!added) {
      messages_.about_file(name,
                           "the same file as " + safe_file_name(first->second) + ", read once");
      return true;
    }
  }
  names_read_.insert(name);
  // A file whose first line is the answers header holds answers.
  const std::string head = read_head(*input);
  std::string_view first_line = std::string_view(head).substr(0, head.find('\n'));
  if (first_line.starts_with(records::kByteOrderMark)) {
    first_line.remove_prefix(records::kByteOrderMark.size());
  }
  if (first_line.ends_with('\r')) first_line.remove_suffix(1);
  // A read error of a part of the file read apart, if any.
  files::Status apart_read;
  if (records::is_answers_header(first_line)) {
    apart_read = read_answers(name, head, *input, taker);
  } else {
    read_blocks(name, head, *input, taker);
  }
  // The thread reading ahead, if any, ends with the file, before its
  // status is asked; the next file starts as a small one.
  ahead_.reset();
  last_read_ = 0;
  if (!apart_read.ok()) {
    messages_.about_file(name, apart_read.reason());
    return false;
  }
  if (const files::Status read = input->read_status(); !read.ok()) {
    messages_.about_file(name, read.reason());
    return false;
  }
  return true;
}

// The next piece of `input` in the buffer; empty at its end. The pieces
// before it have been read through, so the buffer may grow first. Once a
// read has filled the largest piece, the file is large: unless `ahead` is
// false, the pieces after are read ahead, by a second thread, into the
// buffer's halves.
std::string_view FileReading::next_piece(Input& input, bool ahead) {
  if (ahead_) return ahead_->next();
  if (last_read_ == buffer_size_) {
    if (buffer_size_ < kLargestPiece) {
      buffer_size_ = std::min(buffer_size_ * 4, kLargestPiece);
      buffer_.reset(new char[buffer_size_]);
    } else if (ahead && (ahead_ = files::ReadAhead::start(input, buffer_.get(), buffer_size_))) {
      return ahead_->next();
    }
  }
  last_read_ = input.read(buffer_.get(), buffer_size_);
  return {buffer_.get(), last_read_};
}

// The first bytes of `input`: up to its first line end, or enough to tell
// that its first line is not the answers header, or all of it when
// shorter. Copied, as the buffer is read into again.
std::string FileReading::read_head(Input& input) {
  constexpr std::size_t kEnough =
      records::kByteOrderMark.size() + records::kAnswersHeader.size() + 2;
  std::string head;
  while (head.find('\n') == std::string::npos && head.size() < kEnough) {
    const std::string_view piece = next_piece(input);
    if (piece.empty()) break;
    head.append(piece);
  }
  return head;
}

// Reads a records log through, `head` first, handing its tests over.
void FileReading::read_blocks(std::string_view name, std::string_view head, Input& input,
                              Taker& taker) {
  records::BlockReader reader;
  if (seen_) reader.make_fingerprints(fingerprint_key_);
  std::uint64_t duplicates = 0;
  for (std::string_view piece = head; !piece.empty(); piece = next_piece(input)) {
    reader.add(piece);
    while (const records::LoggedTest* test = reader.next()) {
      if (seen_ && seen_->repeated(test->fingerprint)) {
        ++duplicates;
      } else {
        taker.take_test(*test);
      }
    }
  }
  messages_.about_skipped(name, reader.finish(), duplicates);
}

// Reads an answers file through, `head` first, handing its answers over.
// A large file whose answers the taker can take apart is read in two
// halves at once. Returns the read error of the later half, if any.
files::Status FileReading::read_answers(std::string_view name, std::string_view head, Input& input,
                                        Taker& taker) {
  records::AnswersReader reader;
  AnswerTaking taking(seen_answers_ ? &*seen_answers_ : nullptr, fingerprint_key_, taker);
  files::Status later_read;
  const std::optional<records::ReadCounts> later =
      seen_answers_ ? std::nullopt
                    : read_answers_in_halves(head, input, reader, taking, taker, &later_read);
  if (!later) {
    for (std::string_view piece = head; !piece.empty(); piece = next_piece(input)) {
      reader.add(piece);
      while (const records::Answer* answer = reader.next()) taking.take(*answer);
    }
  }
  records::ReadCounts counts = reader.finish();
  if (later) records::add_later_counts(*later, &counts);
  messages_.about_skipped(name, counts, taking.duplicates(), "answer");
  return later_read;
}

// Reads a large answers file in two halves at once: the later, from the
// first line that starts past the middle, on a second thread into the
// taker's AnswersApart; the earlier, up to that line, here into `reader`
// and `taking`, in order, `head` first. The later half's answers are then
// joined to the taker's, and the counts of its lines returned, its read
// error in `*later_read`. Nothing, having read nothing, for a file read in
// order only or not large, a taker that takes answers in order only, or
// when no thread can be started: the caller then reads the file in order.
// Tests read twice are not looked for here: the caller reads in order
// when it must.
std::optional<records::ReadCounts> FileReading::read_answers_in_halves(
    std::string_view head, Input& input, records::AnswersReader& reader, AnswerTaking& taking,
    Taker& taker, files::Status* later_read) {
  const std::optional<std::uint64_t> size = input.size();
  if (!size || *size < kHalvesFrom) return std::nullopt;
  const std::unique_ptr<AnswersApart> apart = taker.answers_apart();
  if (apart == nullptr) return std::nullopt;
  const std::uint64_t middle = *size / 2;
  records::AnswersReader later_reader(records::AnswersReader::Start::line);
  std::unique_ptr<files::WorkerThread> later =
      files::WorkerThread::start([&input, &later_reader, &apart, middle, later_read] {
        read_later_half(input, middle, later_reader, *apart, later_read);
      });
  if (later == nullptr) return std::nullopt;
  // The earlier half ends with the first line end at or past the middle,
  // where the later half starts, in pieces read in order (none ahead: the
  // second thread is busy).
  std::uint64_t offset = 0;  // of the piece in the file
  bool at_seam = false;
  for (std::string_view piece = head; !piece.empty() && !at_seam;
       piece = next_piece(input, /*ahead=*/false)) {
    std::string_view part = piece;
    if (offset + piece.size() > middle) {
      const std::size_t line_end = piece.find('\n', middle > offset ? middle - offset : 0);
      if (line_end != std::string_view::npos) {
        part = piece.substr(0, line_end + 1);
        at_seam = true;
      }
    }
    reader.add(part);
    while (const records::Answer* answer = reader.next()) taking.take(*answer);
    offset += piece.size();
  }
  later.reset();  // waits for the later half
  apart->join();
  return later_reader.finish();
}

// Hands an answer over unless its test was read before. A test's lines
// follow each other, so each test is looked up among those read before
// once, at its first line.
void FileReading::AnswerTaking::take(const records::Answer& answer) {
  if (test_ != answer.fingerprint) {
    test_ = answer.fingerprint;
    repeated_ = seen_ != nullptr && seen_->repeated(answers_test_fingerprint(answer, key_));
    if (repeated_) ++duplicates_;
  }
  if (!repeated_) taker_.take_answer(answer);
}

namespace {

// The later half of a file read in two halves (read_answers_in_halves()),
// on the second thread: from the first line that starts past the first
// line end at or past `middle`, to the end, into `reader` and `apart`,
// with positioned reads in a buffer of its own. A read error goes in
// `*status`.
void read_later_half(const Input& input, std::uint64_t middle, records::AnswersReader& reader,
                     AnswersApart& apart, files::Status* status) {
  const std::unique_ptr<char[]> buffer(new char[kLargestPiece]);
  std::uint64_t offset = middle;
  bool at_seam = false;
  while (const std::size_t read = input.read_at(offset, buffer.get(), kLargestPiece, status)) {
    std::string_view piece(buffer.get(), read);
    offset += read;
    if (!at_seam) {
      const std::size_t line_end = piece.find('\n');
      if (line_end == std::string_view::npos) continue;
      piece.remove_prefix(line_end + 1);
      at_seam = true;
    }
    reader.add(piece);
    while (const records::Answer* answer = reader.next()) apart.take_answer(*answer);
  }
}

// The keyed fingerprint of the test an answer belongs to: of the fields that
// all of a test's lines repeat (its start, name, operations and limit), so
// that a test read before, in this file or another, counts once.
records::Fingerprint answers_test_fingerprint(const records::Answer& answer,
                                              records::FingerprintKey key) {
  records::FingerprintHasher hasher(key);
  const auto add_text = [&hasher](std::string_view text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    hasher.add(std::string_view(reinterpret_cast<const char*>(&size), sizeof size));
    hasher.add(text);
  };
  add_text(answer.started);
  add_text(answer.name);
  add_text(records::signs(answer.operations).view());
  hasher.add(std::string_view(reinterpret_cast<const char*>(&answer.limit), sizeof answer.limit));
  return hasher.finish();
}

}  // namespace

}  // namespace progress
