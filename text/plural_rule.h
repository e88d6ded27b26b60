// The plural rule of a language catalogue: which of a message's plural forms
// a count takes, from the header's "Plural-Forms: nplurals=3; plural=...;".
// text::MoCatalogue reads it for mathdrill.exe and mathdrill-progress.exe on
// Windows, where GNU gettext is not at hand; on Linux the C library reads
// the same header, and a test compares the two for every count to 1000.
//
// The expression is C's, as GNU gettext takes it: n, decimal numbers,
// parentheses, ! * / % + - < <= > >= == != && || and ?:, in C's precedence,
// on unsigned 64-bit numbers (Linux's unsigned long). Division or remainder
// by zero gives 0. Nesting is limited, so that no header can exhaust the
// stack. Nothing is allocated: the rule keeps a view of the expression,
// which it reads again at each count.
#ifndef TEXT_PLURAL_RULE_H_
#define TEXT_PLURAL_RULE_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace text {

class PluralRule {
 public:
  // English's rule, as GNU gettext uses it when a catalogue gives none: two
  // forms, the first for 1 only.
  PluralRule();

  // The rule of a catalogue's header (the translation of ""): its
  // "nplurals=" and "plural=", found where GNU gettext finds them. A header
  // without them, or with an expression that does not parse, gives
  // English's rule. The header must outlive the rule.
  static PluralRule from_header(std::string_view header);

  // The rule of an expression, which ends at the view's end, ';' or a line
  // end, with `forms` forms. Nothing when the expression is malformed or
  // nested too deep. The expression must outlive the rule.
  static std::optional<PluralRule> parse(std::string_view expression, std::uint64_t forms);

  // The index of the form that `count` takes; 0 when the expression gives
  // an index past the last form.
  std::uint64_t form(std::uint64_t count) const;

  std::uint64_t forms() const { return forms_; }

 private:
  PluralRule(std::string_view expression, std::uint64_t forms)
      : expression_(expression), forms_(forms) {}

  std::string_view expression_;
  std::uint64_t forms_;
};

}  // namespace text

#endif  // TEXT_PLURAL_RULE_H_
