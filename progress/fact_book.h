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
// and the facts asked, one map node each, never with the answers.
#ifndef PROGRESS_FACT_BOOK_H_
#define PROGRESS_FACT_BOOK_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <ranges>
#include <string>
#include <string_view>

#include "records/answers_reader.h"
#include "records/fact_status.h"
#include "records/operations.h"

namespace progress {

// A child's facts, in the order of their keys: by operation in canonical
// order, then by first and second number.
using FactMap = std::map<records::FactKey, records::FactTries>;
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

  // The facts of `operation`, in order of their numbers.
  std::ranges::subrange<FactMap::const_iterator> facts_of(records::Operation operation) const;
  bool practised(records::Operation operation) const { return !facts_of(operation).empty(); }
  const DrawnNumbers& drawn_for(records::Operation operation) const {
    return drawn[static_cast<int>(operation)];
  }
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

}  // namespace progress

#endif  // PROGRESS_FACT_BOOK_H_
