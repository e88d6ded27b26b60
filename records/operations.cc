/*
 * Builds every text a set of operations has (its signs, its names joined by '/', its test
 * description and its review description) once, when compiling, in tables indexed by the set's
 * bits, so each public lookup is a single array read. The readers of names and descriptions go the
 * other way: they compare a text against the table entry of each of the 15 non-empty sets in turn.
 * read_signs turns typed signs into a set, and set_index and set_of convert between a set and its
 * 4-bit index. limit_head and result_of give the limit line's head and a problem's answer.
 */
#include "records/operations.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "records/format.h"

namespace records {

namespace {

// In canonical order, so a sign's position here is its Operation's value; sign() and read_signs()
// both rely on that.
constexpr char kSigns[kOperationKinds] = {'+', '-', 'x', '/'};
constexpr std::string_view kOnly = " only";
constexpr std::string_view kMixed = "mixed ";
constexpr std::string_view kReviewHead = "review of ";
constexpr std::string_view kReviewTail = " facts";
// The share of each operation, by how many there are (two to four).
constexpr std::string_view kShares[kOperationKinds + 1] = {
    "", "", " (random 50/50)", " (random 1/3 each)", " (random 1/4 each)"};

// The longest text built here, the four-operation description, is 68 bytes, within
// OperationsText's 80.
constexpr void append(OperationsText* text, std::string_view piece) {
  for (char c : piece) text->bytes[text->size++] = c;
}

// Index 0 to 3 in canonical order, matching the enum's values.
constexpr Operation operation_of(int index) { return static_cast<Operation>(index); }

// One byte per operation in canonical order: {division, subtraction} gives "-/".
constexpr OperationsText signs_of(Operations operations) {
  OperationsText text;
  for (int index = 0; index < operations.count(); ++index) {
    append(&text, std::string_view(&kSigns[static_cast<int>(operations.at(index))], 1));
  }
  return text;
}

constexpr OperationsText names_of(Operations operations) {
  OperationsText text;
  for (int index = 0; index < operations.count(); ++index) {
    if (index > 0) append(&text, "/");
    append(&text, name(operations.at(index)));
  }
  return text;
}

// One operation gives its name and " only"; two to four give "mixed ", the names and the share
// that kShares keeps at the index of the count, so its entries 0 and 1 stay empty and unused.
constexpr OperationsText description_of(Operations operations) {
  const int count = operations.count();
  OperationsText text;
  if (count == 1) {
    text = names_of(operations);
    append(&text, kOnly);
    return text;
  }
  append(&text, kMixed);
  append(&text, names_of(operations).view());
  append(&text, kShares[count]);
  return text;
}

constexpr OperationsText review_description_of(Operations operations) {
  OperationsText text;
  append(&text, kReviewHead);
  append(&text, names_of(operations).view());
  append(&text, kReviewTail);
  return text;
}

// The index of a set of operations in the tables below: its operations'
// bits in canonical order. The empty set, 0, has no texts.
constexpr int kSets = 1 << kOperationKinds;
// Addition is bit 0 and division bit 3: {subtraction, division} gives 2 | 8 = 10.
constexpr int set_index(Operations operations) {
  int index = 0;
  for (int kind = 0; kind < kOperationKinds; ++kind) {
    if (operations.has(operation_of(kind))) index |= 1 << kind;
  }
  return index;
}

// The set of operations whose bits, in canonical order, are `bits`
// (1 to kSets - 1): the inverse of set_index().
constexpr Operations set_of(int bits) {
  // Starts empty because Operations holds only non-empty sets; the first bit set makes only(),
  // later ones with(). Bits 10 give only(subtraction).with(division).
  std::optional<Operations> operations;
  for (int kind = 0; kind < kOperationKinds; ++kind) {
    if ((bits & (1 << kind)) == 0) continue;
    operations =
        operations ? operations->with(operation_of(kind)) : Operations::only(operation_of(kind));
  }
  return *operations;
}

// The text that `make` gives every set of operations, made at compile time,
// by set_index().
constexpr std::array<OperationsText, kSets> text_table(OperationsText (*make)(Operations)) {
  // Entry 0 keeps an empty text; set_index() of a non-empty set is never 0, so no lookup reads it.
  std::array<OperationsText, kSets> all{};
  for (int bits = 1; bits < kSets; ++bits) all[static_cast<std::size_t>(bits)] = make(set_of(bits));
  return all;
}

// Each table has 16 entries, built by the constexpr text_table().
constexpr std::array<OperationsText, kSets> kAllSigns = text_table(signs_of);
constexpr std::array<OperationsText, kSets> kAllNames = text_table(names_of);
constexpr std::array<OperationsText, kSets> kAllDescriptions = text_table(description_of);
constexpr std::array<OperationsText, kSets> kAllReviewDescriptions =
    text_table(review_description_of);

}  // namespace

char sign(Operation operation) { return kSigns[static_cast<int>(operation)]; }

SignsRead read_signs(std::string_view text) {
  SignsRead read;
  if (text.empty()) {
    read.fault = SignsRead::Fault::empty;
    return read;
  }
  std::optional<Operations> operations;
  for (char sign : text) {
    // '*' is read as 'x' before the lookup, but the byte reported on a fault stays as typed: "x*"
    // reports '*' repeated.
    const char canonical = sign == '*' ? 'x' : sign;
    const char* found = std::find(std::begin(kSigns), std::end(kSigns), canonical);
    if (found == std::end(kSigns)) {
      read.fault = SignsRead::Fault::unknown_sign;
      read.sign = sign;
      return read;
    }
    const Operation operation = operation_of(static_cast<int>(found - kSigns));
    // The set so far already holds this operation, so the sign repeats one read before.
    if (operations && operations->has(operation)) {
      read.fault = SignsRead::Fault::repeated;
      read.sign = sign;
      return read;
    }
    operations = operations ? operations->with(operation) : Operations::only(operation);
  }
  // On success the fault stays none and the sign stays 0.
  read.operations = operations;
  return read;
}

const OperationsText& signs(Operations operations) {
  return kAllSigns[static_cast<std::size_t>(set_index(operations))];
}

const OperationsText& names(Operations operations) {
  return kAllNames[static_cast<std::size_t>(set_index(operations))];
}

const OperationsText& description(Operations operations) {
  return kAllDescriptions[static_cast<std::size_t>(set_index(operations))];
}

// Only the exact bytes of a set's names() match: "subtraction/addition" or "Addition" match no
// entry.
std::optional<Operations> read_names(std::string_view text) {
  for (int bits = 1; bits < kSets; ++bits) {
    if (kAllNames[static_cast<std::size_t>(bits)].view() == text) return set_of(bits);
  }
  return std::nullopt;
}

const OperationsText& review_description(Operations operations) {
  return kAllReviewDescriptions[static_cast<std::size_t>(set_index(operations))];
}

// Each set is checked against both its plain and its review description; a match must be exact, so
// a trailing space fails.
std::optional<Description> read_description(std::string_view text) {
  for (int bits = 1; bits < kSets; ++bits) {
    const auto index = static_cast<std::size_t>(bits);
    if (kAllDescriptions[index].view() == text) return Description{.operations = set_of(bits)};
    if (kAllReviewDescriptions[index].view() == text) {
      return Description{.operations = set_of(bits), .review = true};
    }
  }
  return std::nullopt;
}

// {+, -} gives the addend head, {x} "Number limits 0 through " and any set with '/' "Number limits
// 1 through ", matching low().
std::string_view limit_head(Operations operations) {
  if (!operations.multiplies()) return kLimitHead;
  return operations.low() == 1 ? kDivisionLimitHead : kNumberLimitHead;
}

std::optional<std::int64_t> result_of(Operation operation, std::int64_t first,
                                      std::int64_t second) {
  switch (operation) {
    case Operation::addition:
      return first + second;
    case Operation::subtraction:
      return first - second;
    case Operation::multiplication:
      return first * second;
    case Operation::division:
      // The zero test comes first, so '%' never divides by 0: 7 / 2 gives nothing, 8 / 2 gives 4.
      if (second == 0 || first % second != 0) return std::nullopt;
      return first / second;
  }
  // Reached only for a value outside the enum's four.
  return std::nullopt;
}

}  // namespace records
