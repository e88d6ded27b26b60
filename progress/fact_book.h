// Which facts each child knows, gathered from the answers read from
// answers.csv, for mathdrill-progress's facts: the --facts table and its
// CSV, the grid of --facts --child and the page's grids are made from it.
// A fact of a child is an operation and two numbers (records::FactKey), and
// what is kept of its tries (records::FactTries, whose status and
// most-missed order are records/fact_status.h's).
//
// Answers come from several files merged by time: each try is placed among
// the kept ones by its test's start and its problem, so a try read later but
// taken earlier lands before the ones kept. Memory grows with the children
// and the facts asked, never with the answers.
//
// The children are found by name in an ordered map, the facts of a child in
// a hash table under a key drawn in each run: anyone may write an answers
// file, and neither many names nor many facts chosen to fall together can
// make a lookup slow. The outputs take a child's facts in order
// (OrderedFacts).
#ifndef PROGRESS_FACT_BOOK_H_
#define PROGRESS_FACT_BOOK_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/answers_reader.h"
#include "records/fact_status.h"
#include "records/operations.h"

namespace progress {

// The hash of a fact, under a key drawn at random once in each run.
struct FactKeyHash {
  std::size_t operator()(const records::FactKey& fact) const noexcept;
};

using FactMap = std::unordered_map<records::FactKey, records::FactTries, FactKeyHash>;
using FactEntry = FactMap::value_type;

// The numbers a child's tests could draw for one operation: from `low` (1
// when every test with it had division, else 0) to `limit`, the largest
// limit.
struct DrawnNumbers {
  std::int32_t low = 1;
  std::int32_t limit = 0;
};

struct ChildFacts {
  FactMap facts;
  std::array<DrawnNumbers, records::kOperationKinds> drawn{};
};

// The children by name, sorted as bytes.
using ChildMap = std::map<std::string, ChildFacts, std::less<>>;

class FactBook {
 public:
  FactBook() = default;
  // Moved, not copied: it keeps the place of its last child.
  FactBook(FactBook&& other) noexcept;
  FactBook& operator=(FactBook&& other) noexcept;
  FactBook(const FactBook&) = delete;
  FactBook& operator=(const FactBook&) = delete;

  // Counts `answer` as a try of its child's fact.
  void add(const records::Answer& answer);

  const ChildMap& children() const { return children_; }
  // The child of that name, or null when none was read.
  const ChildFacts* child(std::string_view name) const;

 private:
  ChildMap children_;
  // The child of the last answer added: a test's answers come together,
  // so the next answer's child is mostly this one. Null before the first.
  ChildMap::value_type* last_child_ = nullptr;
};

// The facts of one operation of a child, in order of their numbers, and
// the numbers its tests could draw.
struct OperationFacts {
  std::span<const FactEntry* const> facts;
  DrawnNumbers drawn;
};

// A child's facts in order: by operation in canonical order, then by first
// and second number.
class OrderedFacts {
 public:
  explicit OrderedFacts(const ChildFacts& child);
  // Every fact, in order.
  std::span<const FactEntry* const> all() const { return sorted_; }
  // The facts of `operation`: none when the child never practised it.
  OperationFacts of(records::Operation operation) const;

 private:
  const ChildFacts& child_;
  std::vector<const FactEntry*> sorted_;
};

}  // namespace progress

#endif  // PROGRESS_FACT_BOOK_H_
