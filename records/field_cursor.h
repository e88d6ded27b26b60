// Compares of the short texts that the CSV rows and the fact book match
// for every test or answer read (a child's name against the last one's).
#ifndef RECORDS_FIELD_CURSOR_H_
#define RECORDS_FIELD_CURSOR_H_

#include <string_view>

namespace records {

// Whether the texts `a` and `b` are the same.
inline bool same_text(std::string_view a, std::string_view b) { return a == b; }

}  // namespace records

#endif  // RECORDS_FIELD_CURSOR_H_
