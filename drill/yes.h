// The answer to "Do you want to go again?": the driver asks whether the
// word the child typed says yes, in English or in the language the drill
// speaks.
#ifndef DRILL_YES_H_
#define DRILL_YES_H_

#include <string_view>

namespace drill {

// Whether `answer` says yes: it begins with y or Y, or with `yes_letter`,
// the first letter of yes in the person's language ("j" in German), in
// either case. A letter beyond ASCII counts only as it is written. Anything
// else, an empty answer or an empty letter included, is no.
bool says_yes(std::string_view answer, std::string_view yes_letter);

}  // namespace drill

#endif  // DRILL_YES_H_
