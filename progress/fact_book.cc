#include "progress/fact_book.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace progress {

FactBook::FactBook(FactBook&& other) noexcept
    : children_(std::move(other.children_)),
      last_child_(std::exchange(other.last_child_, nullptr)) {}

FactBook& FactBook::operator=(FactBook&& other) noexcept {
  children_ = std::move(other.children_);
  last_child_ = std::exchange(other.last_child_, nullptr);
  return *this;
}

void FactBook::add(const records::Answer& answer) {
  if (last_child_ == nullptr || last_child_->first != answer.name) {
    auto found = children_.lower_bound(answer.name);
    if (found == children_.end() || found->first != answer.name) {
      found = children_.emplace_hint(found, std::string(answer.name), ChildFacts{});
    }
    last_child_ = &*found;
  }
  ChildFacts& child = last_child_->second;
  DrawnNumbers& drawn = child.drawn[static_cast<int>(answer.operation)];
  drawn.low = std::min(drawn.low, answer.operations.low());
  drawn.limit = std::max(drawn.limit, answer.limit);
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

std::ranges::subrange<FactMap::const_iterator> ChildFacts::facts_of(
    records::Operation operation) const {
  // The first key of an operation: every fact of it is at or after it.
  const auto first_of = [](int kind) {
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    return records::FactKey{
        .operation = static_cast<records::Operation>(kind), .first = kLeast, .second = kLeast};
  };
  const int kind = static_cast<int>(operation);
  return {facts.lower_bound(first_of(kind)), kind + 1 < records::kOperationKinds
                                                 ? facts.lower_bound(first_of(kind + 1))
                                                 : facts.end()};
}

}  // namespace progress
