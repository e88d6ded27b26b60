#include "progress/csv_rows.h"

#include <array>
#include <string_view>

#include "progress/output_text.h"
#include "records/answers_format.h"
#include "records/format.h"
#include "records/operations.h"
#include "records/timestamp.h"
#include "text/number_format.h"
#include "text/safe_text.h"
#include "text/text_buffer.h"

namespace progress {

namespace {

bool is_plain_name(std::string_view name);
bool starts_formula(char c);
bool is_printable_ascii(std::string_view text);
bool needs_quotes(std::string_view field);
void append_field(std::string_view field, std::string* out);

}  // namespace

void append_csv_header(std::string* out) {
  out->append(
      "started,ended,name,addend_limit,right,out_of,percent,grade,seconds,score,operations,"
      "review\r\n");
}

// The fields before the name and after it are each put together in a
// buffer of their own and appended at once.
void append_csv_row(const records::LoggedTest& test, std::string* out) {
  char times[2 * records::kIsoDateTimeRoom + 2];
  char* at = records::put_iso_date_time(test.start, 'T', times);
  *at++ = ',';
  at = records::put_iso_date_time(test.end, 'T', at);
  *at++ = ',';
  out->append(times, at);
  append_csv_name(test.name, out);
  // Five numbers of at most 20 bytes each, a grade, an elapsed time as the
  // block reader reads it, the operations' names and the separators: room
  // to spare.
  text::TextBuffer<256> rest;
  rest << ',' << text::format_integer(test.addend_limit).view() << ','
       << text::format_integer(test.right).view() << ','
       << text::format_integer(records::kProblemCount).view() << ','
       << text::format_integer(test.percent).view() << ',' << records::letter_grade(test.percent)
       << ',' << test.elapsed << ',' << text::format_integer(test.rating).view() << ','
       << records::names(test.operations).view() << ',' << (test.review ? "1" : "0") << "\r\n";
  out->append(rest.view());
}

// A spreadsheet that splits the line on ';' sees quotes only at the start
// of its own fields, so each part of a name after a ';' that a formula could
// start with gets its quote too: "x;=1+2" is written "x;'=1+2".
void append_csv_name(std::string_view name, std::string* out) {
  if (is_plain_name(name)) {
    out->append(name);
    return;
  }
  std::string guarded;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const bool part_starts = at == 0 || name[at - 1] == ';';
    if (part_starts && starts_formula(name[at])) {
      if (guarded.empty()) guarded.assign(name.substr(0, at));
      guarded.push_back('\'');
    }
    if (!guarded.empty()) guarded.push_back(name[at]);
  }
  const std::string_view safe = guarded.empty() ? name : std::string_view(guarded);
  // Printable ASCII shows as it is; any other text as a terminal shows it,
  // in place. Quoted when the text shown asks for quotes (a name such as
  // "Zoë" does not).
  if (is_printable_ascii(safe)) {
    append_field(safe, out);
    return;
  }
  const std::size_t start = out->size();
  text::append_terminal_text(safe, out);
  if (!needs_quotes(std::string_view(*out).substr(start))) return;
  const std::string shown = out->substr(start);
  out->resize(start);
  append_field(shown, out);
}

namespace {

// Whether the name is written as it stands, as most names are: printable
// ASCII without a space, a quote or a field separator of either kind, and
// no formula start at its front, so that it needs no guard, no quotes and
// no character shown in its stead. One table look-up a byte.
bool is_plain_name(std::string_view name) {
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = '!'; c <= '~'; ++c) plain[static_cast<std::size_t>(c)] = true;
    plain[','] = plain[';'] = plain['"'] = false;
    return plain;
  }();
  if (!name.empty() && starts_formula(name.front())) return false;
  for (const char c : name) {
    if (!kPlain[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// Whether a spreadsheet takes a cell that starts with `c` for a formula.
bool starts_formula(char c) {
  return records::kProgressCsvGuardedStarts.find(c) != std::string_view::npos;
}

// Whether every byte of `text` is printable ASCII, space to '~'.
bool is_printable_ascii(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// Whether the field holds a byte that a field of this CSV is quoted for.
bool needs_quotes(std::string_view field) {
  return field.find_first_of(records::kProgressCsvQuotedBytes) != std::string_view::npos;
}

// The field, in quotes when RFC 4180 asks for them.
void append_field(std::string_view field, std::string* out) {
  if (!needs_quotes(field)) {
    out->append(field);
    return;
  }
  out->push_back('"');
  for (char c : field) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

}  // namespace

}  // namespace progress
