// A review test (`mathdrill --review`): 20 problems chosen from the
// child's own answers in answers.csv so that the facts the child misses come
// back soon and again at later sittings, a few at a time among facts the
// child already knows. The driver asks choose_review() for the facts when a
// test starts, lays them out with arrange_review(), and draws the places
// left over as new problems from its random stream. The facts' status and
// the most-missed order are records/fact_status.h's, the same rule that
// mathdrill-progress --facts shows.
//
// A review reads a file and allocates; a session without --review uses
// nothing here.
//
// The choice, for this child's answers of the test's operations that the
// test could draw at its limit:
// - targets, at most kMostTargets: first up to kMostMissedTargets missed
//   facts, then learning facts, each group in the most-missed order;
// - fillers for the other places: fluent facts, the one whose last try is
//   oldest first, then learning facts not among the targets, then new
//   problems drawn as a normal test draws them;
// - target i of T stands at problem floor(i * 20 / T) + 1, so no two stand
//   side by side.
#ifndef DRILL_REVIEW_H_
#define DRILL_REVIEW_H_

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "console/byte_stream.h"
#include "console/console_output.h"
#include "records/fact_status.h"
#include "records/format.h"
#include "records/operations.h"

namespace drill {

// Opens files for reading by name: main() opens them on the disk
// (files::InputFile), the tests hand out bytes from memory.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // The bytes of the file `name`, or null when it cannot be opened. A read
  // error shows as the end of the file.
  virtual std::unique_ptr<console::ByteSource> open(std::string_view name) = 0;
};

inline constexpr int kMostTargets = 8;
inline constexpr int kMostMissedTargets = 4;

// The facts a review practises, and those it must not draw as new problems.
struct ReviewChoice {
  std::vector<records::FactKey> targets;       // the missed ones first, then learning
  int missed = 0;                              // how many targets are missed facts
  std::vector<records::FactKey> fillers;       // fluent, then learning; at most 20 - targets
  std::vector<records::FactKey> missed_facts;  // every missed fact, sorted
};

// A child's facts with what is kept of their tries, in the facts' order.
using FactTable = std::map<records::FactKey, records::FactTries>;

// The facts of the child `name` (as the drill stores it: an answer counts
// when its name reads back to exactly these bytes) in `answers`, a whole
// answers.csv, that a test of `operations` at `limit` could show. Damaged
// lines are passed over as mathdrill-progress passes them over; a read
// error ends the file there.
FactTable read_facts(console::ByteSource& answers, std::string_view name,
                     records::Operations operations, std::int32_t limit);

// Chooses a review from the child's facts, their status at
// records::kDefaultFluentMilliseconds, as the module's opening says. No
// facts, or every fact fluent, gives no targets.
ReviewChoice choose_review(const FactTable& facts);

// Whether a normal test of `operations` at `limit` could show the fact:
// its numbers lie in the range the problem generator draws from.
bool could_draw(const records::FactKey& fact, records::Operations operations, std::int32_t limit);

// The problems of a review in order: the targets at their places, the
// fillers in the places between, in their order; nothing where a new
// problem is to be drawn.
using ReviewPlan = std::array<std::optional<records::FactKey>, records::kProblemCount>;
ReviewPlan arrange_review(const ReviewChoice& choice);

// Whether a drawn fact must be drawn again: it is already in `plan` (the
// places filled so far) or it is missed. After kMostPassedDraws draws in a
// row passed over, the next is taken as it is (a small limit may not hold
// 20 different facts).
inline constexpr int kMostPassedDraws = 100;
bool pass_over(const records::FactKey& drawn, const ReviewPlan& plan, const ReviewChoice& choice);

// Writes the line that opens a review on the screen, and the empty line
// after it: what it practises, or that there is nothing to review yet and
// the test is of new problems.
void say_review(const ReviewChoice& choice, std::string_view name, console::ConsoleOutput& out);

}  // namespace drill

#endif  // DRILL_REVIEW_H_
