#include "progress/page_file.h"

#include <optional>

#include "console/language.h"
#include "files/links.h"
#include "progress/html_page.h"
#include "progress/messages.h"
#include "text/placeholders.h"

namespace progress {

namespace {

// What a blank line, or the end of a line, holds.
constexpr std::string_view kBlanks = " \t\r\n";

void keep_last(std::string_view bytes, std::size_t size, std::string* kept);

}  // namespace

std::string page_refusal(const std::string& page, const std::vector<std::string>& inputs,
                         Files& files) {
  const std::optional<files::FoundFile> target = files.find(page);
  for (const std::string& input : inputs) {
    bool same = input == page;
    if (!same && target) {
      const std::optional<files::FoundFile> found = files.find(input);
      same = found && found->identity == target->identity;
    }
    if (same) {
      return text::filled(
          // TRANSLATORS: {1} is the file named to --html, which is also one of
          // the files to read.
          console::translate("refusing to write the page over {1}, one of the files read"),
          {std::string_view(safe_file_name(input))});
    }
  }
  // A link that another user planted, or one that leads to nothing (where
  // the page would make a file), is no page of this user's.
  const files::LinkCheck link = files::check_links(page.c_str());
  const bool foreign = link == files::LinkCheck::refused || link == files::LinkCheck::dangling;
  if (foreign || (target && (!target->regular || !holds_a_page(page, files)))) {
    return text::filled(
        // TRANSLATORS: {1} is the file named to --html, which holds something
        // other than a page this program wrote.
        console::translate("refusing to write the page over {1}, which is not a page"),
        {std::string_view(safe_file_name(page))});
  }
  if (target && !target->writable) {
    return text::filled(
        // TRANSLATORS: {1} is the file named to --html, which the user may not
        // change.
        console::translate("refusing to write the page over {1}, which may not be written"),
        {std::string_view(safe_file_name(page))});
  }
  return {};
}

bool holds_a_page(const std::string& page, Files& files) {
  std::unique_ptr<Input> input;
  if (!files.open(page, &input).ok()) return false;
  // The first line, and the last with the line end before it, kept while
  // the whole file is read. Lines may end in LF or CR LF; the last line may
  // lack its line end, or be followed by blank lines (an editor's doing).
  const std::string first = std::string(kPageFirstLine);
  std::string last = "\n";
  last += kPageLastLine;
  const std::size_t keep_head = first.size() + 2;
  std::string head;
  // The file's last bytes up to its last one that is not blank, and the
  // blanks read after them.
  std::string tail;
  std::string blanks;
  char buffer[64 * 1024];
  while (const std::size_t n = input->read(buffer, sizeof buffer)) {
    const std::string_view piece(buffer, n);
    if (head.size() < keep_head) head.append(piece.substr(0, keep_head - head.size()));
    const std::size_t end = piece.find_last_not_of(kBlanks);
    if (end == std::string_view::npos) {
      keep_last(piece, last.size(), &blanks);
      continue;
    }
    keep_last(blanks, last.size(), &tail);
    keep_last(piece.substr(0, end + 1), last.size(), &tail);
    blanks.assign(piece.substr(end + 1));
  }
  if (!input->read_status().ok()) return false;
  const bool starts = head.starts_with(first + "\n") || head.starts_with(first + "\r\n");
  return starts && tail.ends_with(last);
}

namespace {

// Appends `bytes` to `*kept` and keeps only its last `size` bytes.
void keep_last(std::string_view bytes, std::size_t size, std::string* kept) {
  kept->append(bytes.substr(bytes.size() > size ? bytes.size() - size : 0));
  if (kept->size() > size) kept->erase(0, kept->size() - size);
}

}  // namespace

}  // namespace progress
