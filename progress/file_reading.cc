#include "progress/file_reading.h"

#include <algorithm>
#include <cstdint>

#include "console/language.h"
#include "records/answers_format.h"
#include "records/format.h"
#include "text/placeholders.h"

namespace progress {

namespace {

// A file is read in pieces of at most kLargestPiece bytes. The buffer
// starts at kFirstPiece and grows while reads fill it; it is kept for the
// files after.
constexpr std::size_t kFirstPiece = 4096;
constexpr std::size_t kLargestPiece = 1024 * 1024;

}  // namespace

FileReading::FileReading(Files& files, Messages& messages, bool find_duplicates)
    : files_(files),
      messages_(messages),
      buffer_(new char[kFirstPiece]),
      buffer_size_(kFirstPiece) {
  if (find_duplicates) {
    seen_.emplace();
    seen_answers_.emplace();
    fingerprint_key_ = records::random_fingerprint_key();
  }
}

bool FileReading::read(const std::string& name, Taker& taker) {
  if (names_read_.contains(name)) {
    // TRANSLATORS: after a file's name on the command line that was named
    // before, as in "records.txt: named more than once, read once".
    messages_.about_file(name, console::translate("named more than once, read once"));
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
      // TRANSLATORS: after a file's name, as in "b.txt: the same file as
      // a.txt, read once"; {1} is the other name of that file.
      messages_.about_file(name, text::filled(console::translate("the same file as {1}, read once"),
                                              {std::string_view(safe_file_name(first->second))}));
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
  if (records::is_answers_header(first_line)) {
    read_answers(name, head, *input, taker);
  } else {
    read_blocks(name, head, *input, taker);
  }
  // The next file starts as a small one.
  last_read_ = 0;
  if (const files::Status read = input->read_status(); !read.ok()) {
    messages_.about_file(name, read.reason());
    return false;
  }
  return true;
}

// The next piece of `input` in the buffer; empty at its end. The pieces
// before it have been read through, so the buffer may grow first.
std::string_view FileReading::next_piece(Input& input) {
  if (last_read_ == buffer_size_ && buffer_size_ < kLargestPiece) {
    buffer_size_ = std::min(buffer_size_ * 4, kLargestPiece);
    buffer_.reset(new char[buffer_size_]);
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

// Reads an answers file through, `head` first, handing its answers over
// unless their test was read before: each test is looked up once, with
// the fingerprint of all its lines.
void FileReading::read_answers(std::string_view name, std::string_view head, Input& input,
                               Taker& taker) {
  records::AnswersReader reader;
  if (seen_answers_) reader.make_fingerprints(fingerprint_key_);
  std::uint64_t duplicates = 0;
  const auto take = [&](const records::TestAnswers& test) {
    if (seen_answers_ && seen_answers_->repeated(test.fingerprint)) {
      ++duplicates;
      return;
    }
    for (const records::Answer& answer : test.answers) taker.take_answer(answer);
  };
  for (std::string_view piece = head; !piece.empty(); piece = next_piece(input)) {
    reader.add(piece);
    while (const records::TestAnswers* test = reader.next()) take(*test);
  }
  const records::ReadCounts& counts = reader.finish();
  while (const records::TestAnswers* test = reader.next()) take(*test);
  messages_.about_skipped(name, counts, duplicates, Messages::Counted::answers);
}

}  // namespace progress
