#include "drill/options.h"

#include <cstring>

#include "console/language.h"
#include "drill/name.h"
#include "text/placeholders.h"
#include "text/safe_text.h"

namespace drill {

namespace {

using console::translate;

// The help, one message to translate whole; its option names stay as they
// are.
constexpr const char* kHelp = console::to_translate(
    // TRANSLATORS: the text of mathdrill --help. Keep the options (-o,
    // --operations=OPS, -r, --review, --help, --version), OPS, the signs
    // + - x * / and the files' names as they are, and the lines within 80
    // columns.
    "Usage: mathdrill [-r] [-o OPS]\n"
    "A timed arithmetic drill of 20 problems for a child. Every finished test\n"
    "is added to records.txt in the current folder, and its answers to\n"
    "answers.csv there.\n"
    "\n"
    "  -o, --operations=OPS  the kinds of problem: one or more of\n"
    "                          +  addition          -  subtraction\n"
    "                          x  multiplication    /  division\n"
    "                        in any order, * also for x (default: +-)\n"
    "  -r, --review          practise the facts missed: each test takes up to 4\n"
    "                        facts missed and the facts still being learnt, 8 at\n"
    "                        most, from the answers in answers.csv, and puts them\n"
    "                        among facts already known and new problems, so that\n"
    "                        a missed fact comes back soon and at later sittings\n"
    "      --help            show this help and exit\n"
    "      --version         show the version and exit\n");

constexpr std::string_view kVersion = "mathdrill " MATHDRILL_VERSION "\n";

using Message = text::TextBuffer<1024>;

// An argument as a message quotes it: cut to a name's length, every hidden
// character and every byte that is not UTF-8 shown as '?'.
struct Quoted {
  char bytes[kWordBuffer];
  std::size_t size;
  std::string_view view() const { return {bytes, size}; }
};

Quoted quoted(std::string_view text);
Command refused(const Message& reason);
Command with_signs(std::string_view signs);

}  // namespace

Command read_command_line(int argc, const char* const* argv) {
  Command command;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--help") {
      command.action = Command::Action::help;
      return command;
    }
    if (argument == "--version") {
      command.action = Command::Action::version;
      return command;
    }
    if (argument == "-r" || argument == "--review") {
      command.review = true;
      continue;
    }
    std::string_view signs;
    if (argument == "-o" || argument == "--operations") {
      if (index + 1 == argc) {
        Message reason;
        reason << kMessageHead;
        // TRANSLATORS: {1} is the option as typed (-o or --operations); x/
        // are the signs of multiplication and division, to type as they are.
        text::fill(reason, translate("option '{1}' needs the operations, such as x/"), {argument});
        return refused(reason);
      }
      signs = argv[++index];
    } else if (argument.starts_with("--operations=")) {
      signs = argument.substr(std::strlen("--operations="));
    } else if (argument.starts_with("-o")) {
      signs = argument.substr(2);
    } else if (argument == "--") {
      if (index + 1 == argc) return command;
      const Quoted operand = quoted(argv[index + 1]);
      Message reason;
      reason << kMessageHead;
      // TRANSLATORS: {1} is a word on the command line that the drill does not
      // take.
      text::fill(reason, translate("unexpected argument '{1}'"), {operand.view()});
      return refused(reason);
    } else {
      const Quoted what = quoted(argument);
      Message reason;
      reason << kMessageHead;
      if (argument.starts_with("-") && argument.size() > 1) {
        // TRANSLATORS: {1} is an option on the command line that the drill
        // does not know.
        text::fill(reason, translate("unknown option '{1}'"), {what.view()});
      } else {
        // TRANSLATORS: {1} is a word on the command line that the drill does
        // not take.
        text::fill(reason, translate("unexpected argument '{1}'"), {what.view()});
      }
      return refused(reason);
    }
    Command chosen = with_signs(signs);
    if (chosen.action == Command::Action::refuse) return chosen;
    command.operations = chosen.operations;
  }
  return command;
}

std::string_view help_text() { return translate(kHelp); }

std::string_view version_text() { return kVersion; }

namespace {

Quoted quoted(std::string_view text) {
  Quoted result;
  const std::size_t size =
      text.size() < records::kMaxNameLength + 1 ? text.size() : records::kMaxNameLength + 1;
  std::memcpy(result.bytes, text.data(), size);
  result.size = make_printable(result.bytes, size);
  // An argument may be a file's name from a shared folder: bytes that are
  // not UTF-8 (a lone 8-bit control) show as '?' too.
  result.size = text::message_text_in_place(result.bytes, result.size);
  return result;
}

Command refused(const Message& reason) {
  Command command;
  command.action = Command::Action::refuse;
  command.message << reason.view() << "\n"
                  <<
      // TRANSLATORS: the last line of a message about a wrong
      // command line; keep 'mathdrill --help' as it is.
      translate("Try 'mathdrill --help' for more information.") << "\n";
  return command;
}

// The operations that `signs` names, or the refusal that says what is wrong
// with them.
Command with_signs(std::string_view signs) {
  using Fault = records::SignsRead::Fault;
  const records::SignsRead read = records::read_signs(signs);
  if (read.operations) {
    Command command;
    command.operations = *read.operations;
    return command;
  }
  const Quoted text = quoted(signs);
  Message reason;
  reason << kMessageHead;
  switch (read.fault) {
    case Fault::empty:
    case Fault::none:
      // TRANSLATORS: + - x / are the signs of the operations, to type as they
      // are.
      reason << translate("no operations given: name one or more of + - x /");
      break;
    case Fault::unknown_sign:
      // TRANSLATORS: {1} is the operations as typed; + - x * / are signs to
      // type as they are.
      text::fill(reason, translate("unknown operation in \"{1}\": use + - x (or *) and /"),
                 {text.view()});
      break;
    case Fault::repeated:
      // TRANSLATORS: {1} is the sign given twice (such as x) and {2} the
      // operations as typed.
      text::fill(reason, translate("operation '{1}' named twice in \"{2}\""),
                 {std::string_view(&read.sign, 1), text.view()});
      break;
  }
  return refused(reason);
}

}  // namespace

}  // namespace drill
