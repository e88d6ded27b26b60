#include "progress/messages.h"

#include <cstdlib>
#include <new>

#include "console/language.h"
#include "console/system.h"
#include "progress/output_text.h"
#include "text/placeholders.h"
#include "text/safe_text.h"

namespace progress {

namespace {

using console::translate;
using console::translate_plural;

std::string read_text(std::uint64_t tests, Messages::Counted counted);
void append_skipped(const records::ReadCounts& counts, std::string* text);
std::string ranges_text(const records::ReadCounts& counts);

// The message for memory that cannot be had, translated while memory still
// can be had.
const char* out_of_memory_text = "out of memory";

}  // namespace

void Messages::about_file(std::string_view file, std::string_view text) {
  say(safe_file_name(file) + ": " + std::string(text));
}

void Messages::say(std::string_view text) {
  std::string line(kProgram);
  line.append(": ");
  line.append(text);
  line.push_back('\n');
  errors_.write(line.data(), line.size());
}

// The parts of the message are counts of different things, each one
// message with its plural forms, listed with ", " between them.
void Messages::about_skipped(std::string_view file, const records::ReadCounts& counts,
                             std::uint64_t duplicates, Counted counted) {
  if (counts.skipped_ranges == 0 && duplicates == 0) return;
  std::string text = read_text(counts.tests, counted);
  if (duplicates > 0) {
    text.append(", ");
    // TRANSLATORS: a part of a message about a file read, as in "12 tests
    // read, 3 duplicates, 2 skipped (lines 19-25, 40)": {1} is how many
    // tests had already been read from another file.
    text.append(text::filled(translate_plural("{1} duplicate", "{1} duplicates", duplicates),
                             {duplicates}));
  }
  if (counts.skipped_ranges > 0) append_skipped(counts, &text);
  about_file(file, text);
}

int Messages::usage_error(std::string_view error) {
  std::string text(kProgram);
  text.append(": ");
  // The error quotes what was typed, which may be a file's name from a
  // shared folder (mathdrill-progress *.txt).
  text.append(text::message_text(error));
  text.push_back('\n');
  // TRANSLATORS: after a wrong command line; {1} is the program's name,
  // mathdrill-progress, and --help the option, both as they are typed.
  text.append(text::filled(translate("Try '{1} --help' for more information."), {kProgram}));
  text.push_back('\n');
  errors_.write(text.data(), text.size());
  return 2;
}

void end_when_out_of_memory() {
  // TRANSLATORS: the message when the computer has no more memory to give.
  out_of_memory_text = translate("out of memory");
  std::set_new_handler([] {
    // Nothing may be allocated here.
    const std::string_view message = out_of_memory_text;
    console::FdSink errors(2);
    errors.write(kProgram.data(), kProgram.size());
    errors.write(": ", 2);
    errors.write(message.data(), message.size());
    errors.write("\n", 1);
    std::_Exit(1);
  });
}

std::string safe_file_name(std::string_view name) {
  // TRANSLATORS: shown in place of a file's name for "-", the standard
  // input, as in "standard input: 4 tests read, 1 duplicate".
  return name == "-" ? translate("standard input") : text::message_text(name);
}

namespace {

// "12 tests read", or "12 answers read".
std::string read_text(std::uint64_t tests, Messages::Counted counted) {
  if (counted == Messages::Counted::answers) {
    // TRANSLATORS: the first part of a message about an answers file, as in
    // "120 answers read, 2 skipped (lines 19-25, 40)": {1} is the count.
    return text::filled(translate_plural("{1} answer read", "{1} answers read", tests), {tests});
  }
  // TRANSLATORS: the first part of a message about a records file, as in
  // "12 tests read, 2 skipped (lines 19-25, 40)": {1} is the count.
  return text::filled(translate_plural("{1} test read", "{1} tests read", tests), {tests});
}

// ", 2 skipped (lines 19-25, 40)": the count of skipped stretches and the
// first few of them.
void append_skipped(const records::ReadCounts& counts, std::string* text) {
  text->append(", ");
  const records::LineRange& only = counts.first_ranges[0];
  if (counts.skipped_ranges == 1 && only.first == only.last) {
    // TRANSLATORS: the last part of a message about a file read, as in "12
    // tests read, 1 skipped (line 40)": {1} is how many stretches of text
    // that are no test were skipped (always 1 here), {2} the line's number.
    text->append(text::filled(translate("{1} skipped (line {2})"),
                              {counts.skipped_ranges, std::string_view(ranges_text(counts))}));
    return;
  }
  text->append(text::filled(
      // TRANSLATORS: the last part of a message about a file read, as in "12
      // tests read, 2 skipped (lines 19-25, 40)": {1} is how many stretches of
      // text that are no test were skipped, {2} the list of their lines.
      translate_plural("{1} skipped (lines {2})", "{1} skipped (lines {2})", counts.skipped_ranges),
      {counts.skipped_ranges, std::string_view(ranges_text(counts))}));
}

// "19-25, 40": the first few skipped stretches, with ", ..." when there
// are more.
std::string ranges_text(const records::ReadCounts& counts) {
  std::string text;
  const std::size_t shown = counts.skipped_ranges < records::ReadCounts::kRangesKept
                                ? static_cast<std::size_t>(counts.skipped_ranges)
                                : records::ReadCounts::kRangesKept;
  for (std::size_t i = 0; i < shown; ++i) {
    const records::LineRange& range = counts.first_ranges[i];
    if (i > 0) text.append(", ");
    append_integer(static_cast<std::int64_t>(range.first), &text);
    if (range.last != range.first) {
      text.push_back('-');
      append_integer(static_cast<std::int64_t>(range.last), &text);
    }
  }
  if (counts.skipped_ranges > shown) text.append(", ...");
  return text;
}

}  // namespace

}  // namespace progress
