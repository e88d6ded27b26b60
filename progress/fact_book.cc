/*
 * Gathers each child's facts from answers one at a time, then hands them back in sorted order. For
 * each answer, add finds the child through a cached pointer to the last child or a lower_bound
 * search of the ordered map. It then widens that child's drawn numbers for the operation and adds
 * the try to the fact's tries in a hash table keyed by FactKeyHash. OrderedFacts copies pointers
 * to a child's entries and sorts them by key, so of() can cut out one operation's run with a
 * binary search.
 */
#include "progress/fact_book.h"

#include <algorithm>
#include <utility>

#include "records/fingerprint.h"

namespace progress {

namespace {

// Two overloads let the single comparator in of() compare an operation with an entry in either
// order, as equal_range needs.
records::Operation operation_of(records::Operation operation);
records::Operation operation_of(const FactEntry* fact);

}  // namespace

// The source's last_child_ is left null. The map's nodes keep their addresses when a std::map is
// moved, so the pointer taken over still points into children_.
FactBook::FactBook(FactBook&& other) noexcept
    : children_(std::move(other.children_)),
      last_child_(std::exchange(other.last_child_, nullptr)) {}

FactBook& FactBook::operator=(FactBook&& other) noexcept {
  children_ = std::move(other.children_);
  last_child_ = std::exchange(other.last_child_, nullptr);
  return *this;
}

void FactBook::add(const records::Answer& answer) {
  // The cached child is used only when its name matches. Otherwise lower_bound both tells whether
  // the name is present and gives the hint for emplace, so a new name costs one search. Pointers
  // to map nodes stay valid as other children are added.
  if (last_child_ == nullptr || last_child_->first != answer.name) {
    auto found = children_.lower_bound(answer.name);
    if (found == children_.end() || found->first != answer.name) {
      found = children_.emplace_hint(found, std::string(answer.name), ChildFacts{});
    }
    last_child_ = &*found;
  }
  ChildFacts& child = last_child_->second;
  DrawnNumbers& drawn = child.drawn[static_cast<int>(answer.operation)];
  // `low` only falls and `limit` only rises, so the range covers every test that had this
  // operation: one test whose low() is 0 keeps low at 0.
  drawn.low = std::min(drawn.low, answer.operations.low());
  drawn.limit = std::max(drawn.limit, answer.limit);
  // operator[] creates empty tries for a fact seen for the first time, so the first answer of a
  // fact needs no separate insert.
  child
      .facts[records::FactKey{
          .operation = answer.operation, .first = answer.first, .second = answer.second}]
      .add(records::Try{.place = records::try_place(answer.started_key, answer.problem),
                        .milliseconds = answer.milliseconds,
                        .right = answer.right});
}

const ChildFacts* FactBook::child(std::string_view name) const {
  const auto found = children_.find(name);
  return found == children_.end() ? nullptr : &found->second;
}

OrderedFacts::OrderedFacts(const ChildFacts& child) : child_(child) {
  // These are pointers to the hash table's elements. They stay valid as other facts are added, but
  // facts added later are not in sorted_. The child is held by reference.
  sorted_.reserve(child.facts.size());
  for (const FactEntry& fact : child.facts) sorted_.push_back(&fact);
  // The sort uses FactKey's own `<` on the whole key, which gives the order that all() and of()
  // return.
  std::sort(sorted_.begin(), sorted_.end(),
            [](const FactEntry* a, const FactEntry* b) { return a->first < b->first; });
}

OperationFacts OrderedFacts::of(records::Operation operation) const {
  // An operation that has no facts gives an empty span, but its drawn numbers are still returned;
  // if none were recorded, they are the defaults, low 1 and limit 0.
  const auto [begin, end] = std::equal_range(
      sorted_.begin(), sorted_.end(), operation,
      [](const auto& a, const auto& b) { return operation_of(a) < operation_of(b); });
  return {.facts = {begin, end}, .drawn = child_.drawn[static_cast<int>(operation)]};
}

std::size_t FactKeyHash::operator()(const records::FactKey& fact) const noexcept {
  // An odd multiplier drawn once in each run; each number is mixed in by a
  // multiply, whose high bits are folded down.
  static const std::uint64_t kKey = records::random_fingerprint_key().first | 1;
  // Because the hash starts from the operation, facts with the same numbers under different
  // operations hash apart. The odd key makes each multiply one-to-one on 64 bits, and the fold is
  // one-to-one too. Negative numbers enter as their two's-complement bits.
  std::uint64_t hash = static_cast<std::uint64_t>(fact.operation);
  for (const std::int64_t number : {fact.first, fact.second}) {
    hash = (hash ^ static_cast<std::uint64_t>(number)) * kKey;
    hash ^= hash >> 32;
  }
  return static_cast<std::size_t>(hash);
}

namespace {

records::Operation operation_of(records::Operation operation) { return operation; }
records::Operation operation_of(const FactEntry* fact) { return fact->first.operation; }

}  // namespace

}  // namespace progress
