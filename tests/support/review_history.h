// answers.csv files for the tests of reviews (mathdrill --review): a
// child's history of facts tried, built try by try so that each fact ends
// missed, learning or fluent by the status rule, and the facts a session
// showed, read back from its screen.
#ifndef TESTS_SUPPORT_REVIEW_HISTORY_H_
#define TESTS_SUPPORT_REVIEW_HISTORY_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "records/fact_status.h"

namespace records {
// A fact as a test's failure shows it: "7 x 8".
void PrintTo(const FactKey& fact, std::ostream* out);
}  // namespace records

namespace testing_support {

using records::FactKey;

// A fact by its sign and the two numbers its prompt shows.
FactKey fact(char sign, std::int64_t first, std::int64_t second);

// An answers.csv in the making, header first. Every try is a test of its
// own, one second after the one before, so the tries stand in the order
// they are added.
class History {
 public:
  // Tries of `fact` by `name`, each right or wrong in turn, each taking
  // `milliseconds`.
  History& tries(const FactKey& fact, const std::vector<bool>& rights,
                 std::uint32_t milliseconds = 1000, std::string_view name = "Ann");
  // A fact with `wrongs` wrong tries and none right: missed.
  History& missed(const FactKey& fact, int wrongs = 1, std::string_view name = "Ann");
  // `wrongs` wrong tries, then one right: learning.
  History& learning(const FactKey& fact, int wrongs = 0, std::string_view name = "Ann");
  // Two quick right tries: fluent.
  History& fluent(const FactKey& fact, std::string_view name = "Ann");
  // Bytes as they are, a damaged line or a cut one.
  History& raw(std::string_view bytes);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int seconds_ = 0;
};

// The facts a screen showed, problem by problem.
std::vector<FactKey> shown_facts(std::string_view console);

}  // namespace testing_support

#endif  // TESTS_SUPPORT_REVIEW_HISTORY_H_
