#include "text/plural_rule.h"

#include <cstddef>

namespace text {

namespace {

constexpr std::string_view kEnglish = "n != 1";

// Deeper nesting than any language's rule (Arabic's has six levels) but
// shallow enough for any stack.
constexpr int kMaxDepth = 64;

// Evaluates an expression while it parses it, by recursive descent, one
// function for each level of C's precedence. Every operand is evaluated,
// including the branch of ?: not taken: nothing has side effects, and a
// division by zero gives 0, so the value is the same as C's. A fault sets
// `failed`; the value is then meaningless.
class Evaluator {
 public:
  Evaluator(std::string_view text, std::uint64_t n) : text_(text), n_(n) {}

  // The value of the whole expression, or nothing when it is malformed or
  // anything but its end follows it.
  std::optional<std::uint64_t> evaluate() {
    const std::uint64_t value = conditional();
    if (failed_ || !at_end()) return std::nullopt;
    return value;
  }

 private:
  // a ? b : c, right to left.
  std::uint64_t conditional() {
    if (!enter()) return 0;
    const std::uint64_t condition = logical_or();
    std::uint64_t value = condition;
    if (take("?")) {
      const std::uint64_t if_true = conditional();
      if (!take(":")) fail();
      const std::uint64_t if_false = conditional();
      value = condition != 0 ? if_true : if_false;
    }
    leave();
    return value;
  }

  std::uint64_t logical_or() {
    std::uint64_t value = logical_and();
    while (take("||")) {
      const std::uint64_t right = logical_and();
      value = (value != 0 || right != 0) ? 1 : 0;
    }
    return value;
  }

  std::uint64_t logical_and() {
    std::uint64_t value = equality();
    while (take("&&")) {
      const std::uint64_t right = equality();
      value = (value != 0 && right != 0) ? 1 : 0;
    }
    return value;
  }

  std::uint64_t equality() {
    std::uint64_t value = comparison();
    for (;;) {
      if (take("==")) {
        value = value == comparison() ? 1 : 0;
      } else if (take("!=")) {
        value = value != comparison() ? 1 : 0;
      } else {
        return value;
      }
    }
  }

  std::uint64_t comparison() {
    std::uint64_t value = additive();
    for (;;) {
      if (take("<=")) {
        value = value <= additive() ? 1 : 0;
      } else if (take(">=")) {
        value = value >= additive() ? 1 : 0;
      } else if (take("<")) {
        value = value < additive() ? 1 : 0;
      } else if (take(">")) {
        value = value > additive() ? 1 : 0;
      } else {
        return value;
      }
    }
  }

  std::uint64_t additive() {
    std::uint64_t value = multiplicative();
    for (;;) {
      if (take("+")) {
        value += multiplicative();
      } else if (take("-")) {
        value -= multiplicative();
      } else {
        return value;
      }
    }
  }

  std::uint64_t multiplicative() {
    std::uint64_t value = unary();
    for (;;) {
      if (take("*")) {
        value *= unary();
      } else if (take("/")) {
        const std::uint64_t divisor = unary();
        value = divisor == 0 ? 0 : value / divisor;
      } else if (take("%")) {
        const std::uint64_t divisor = unary();
        value = divisor == 0 ? 0 : value % divisor;
      } else {
        return value;
      }
    }
  }

  // ! a (but not the != of a comparison), n, a number, or ( a ).
  std::uint64_t unary() {
    if (!enter()) return 0;
    std::uint64_t value = 0;
    skip_spaces();
    if (text_.starts_with("!") && !text_.starts_with("!=")) {
      text_.remove_prefix(1);
      value = unary() == 0 ? 1 : 0;
    } else if (take("n")) {
      value = n_;
    } else if (!text_.empty() && text_.front() >= '0' && text_.front() <= '9') {
      // Wraps as GNU gettext's reading does.
      while (!text_.empty() && text_.front() >= '0' && text_.front() <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(text_.front() - '0');
        text_.remove_prefix(1);
      }
    } else if (take("(")) {
      value = conditional();
      if (!take(")")) fail();
    } else {
      fail();
    }
    leave();
    return value;
  }

  // Takes `token` after any spaces when it comes next; '<' and '>' are not
  // taken from "<=" and ">=", which are tried first.
  bool take(std::string_view token) {
    skip_spaces();
    if (failed_ || !text_.starts_with(token)) return false;
    text_.remove_prefix(token.size());
    return true;
  }

  void skip_spaces() {
    while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t')) {
      text_.remove_prefix(1);
    }
  }

  // The expression ends with its text, a ';', a line end or a NUL byte.
  bool at_end() {
    skip_spaces();
    return text_.empty() || text_.front() == ';' || text_.front() == '\n' || text_.front() == '\0';
  }

  bool enter() {
    if (failed_ || ++depth_ > kMaxDepth) {
      fail();
      return false;
    }
    return true;
  }

  void leave() { --depth_; }

  void fail() {
    failed_ = true;
    // Stops every level at once: nothing more can be taken.
    text_ = {};
  }

  std::string_view text_;
  const std::uint64_t n_;
  int depth_ = 0;
  bool failed_ = false;
};

// The decimal number after `name` and any spaces in `header`, as the C
// library's strtoul reads it; nothing when `name` is missing or no digit
// follows.
std::optional<std::uint64_t> number_after(std::string_view header, std::string_view name) {
  const std::size_t at = header.find(name);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = header.substr(at + name.size());
  while (!rest.empty() && (rest.front() == ' ' || (rest.front() >= '\t' && rest.front() <= '\r'))) {
    rest.remove_prefix(1);
  }
  if (rest.empty() || rest.front() < '0' || rest.front() > '9') return std::nullopt;
  std::uint64_t value = 0;
  while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
    const std::uint64_t digit = static_cast<std::uint64_t>(rest.front() - '0');
    // strtoul saturates.
    value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
    rest.remove_prefix(1);
  }
  return value;
}

}  // namespace

PluralRule::PluralRule() : expression_(kEnglish), forms_(2) {}

PluralRule PluralRule::from_header(std::string_view header) {
  const std::size_t plural = header.find("plural=");
  const std::optional<std::uint64_t> forms = number_after(header, "nplurals=");
  if (plural == std::string_view::npos || !forms) return PluralRule();
  return parse(header.substr(plural + 7), *forms).value_or(PluralRule());
}

std::optional<PluralRule> PluralRule::parse(std::string_view expression, std::uint64_t forms) {
  if (!Evaluator(expression, 0).evaluate()) return std::nullopt;
  return PluralRule(expression, forms);
}

std::uint64_t PluralRule::form(std::uint64_t count) const {
  // The expression parsed once already, so it parses again.
  const std::uint64_t index = Evaluator(expression_, count).evaluate().value_or(0);
  return index < forms_ ? index : 0;
}

}  // namespace text
