// Both built programs as processes in real locales, made without root
// (locales.h): what the child and the parent read is in their language,
// while records.txt, answers.csv and the CSV outputs stay byte for byte
// those of the C locale. Also the plural forms of each language, the
// yes-letters, and English where a language has no catalogue or the
// catalogue is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/answers_lines.h"
#include "tests/support/child_process.h"
#include "tests/support/locales.h"
#include "tests/support/records_check.h"
#include "tests/support/transcript.h"

namespace {

using namespace testing_support;

// A run of one of the programs: what it wrote and how it ended.
struct ProgramRun {
  std::string output;
  std::string errors;
  Exit exit;
};

// The environment of a run in `language` ("de", "fr", ...; empty for none),
// with `variable` naming its locale, in UTC.
std::vector<std::string> environment(std::string_view language,
                                     const std::string& variable = "LANG") {
  std::vector<std::string> env = {"TZ=UTC", "LOCPATH=" + locale_folder()};
  if (!language.empty()) env.push_back(variable + "=" + locale_for(language));
  return env;
}

ProgramRun run(const std::string& program, std::vector<std::string> arguments, const TempDir& dir,
               std::vector<std::string> env, const std::string& input = {}) {
  ChildOptions options;
  options.argv = {program};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.directory = dir.path();
  options.env = std::move(env);
  ProgramRun result;
  result.exit = run_to_end(options, input, &result.output, &result.errors);
  return result;
}

// One test of 20 answers of 0 by Ann with the limit 10, then `again` to the
// question whether to go again, and for a yes a second such test and "n".
std::string one_test(const std::string& again = "n", bool yes = false) {
  std::string input = "Ann\n10\n";
  for (int i = 0; i < 20; ++i) input += "0\n";
  input += again + "\n";
  if (yes) {
    for (int i = 0; i < 20; ++i) input += "0\n";
    input += "n\n";
  }
  return input;
}

class LanguageProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (locale_folder().empty()) GTEST_SKIP() << "localedef could not make the test locales";
  }
};

// The screen's names of the weekdays (Sunday first) and the months in one
// language, as its catalogue gives them.
struct DateNames {
  std::vector<std::string> weekdays;
  std::vector<std::string> months;
};

const std::vector<std::string> kEnglishWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::vector<std::string> kEnglishMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A timestamp text of records.txt ("Sun Dec 13 08:01:35 2026") with the
// names of `names`, as the screen shows it.
std::string screen_date(const std::string& logged, const DateNames& names) {
  const auto weekday =
      std::find(kEnglishWeekdays.begin(), kEnglishWeekdays.end(), logged.substr(0, 3));
  const auto month = std::find(kEnglishMonths.begin(), kEnglishMonths.end(), logged.substr(4, 3));
  if (weekday == kEnglishWeekdays.end() || month == kEnglishMonths.end()) return "?";
  return names.weekdays[weekday - kEnglishWeekdays.begin()] + " " +
         names.months[month - kEnglishMonths.begin()] + logged.substr(7);
}

// The lines of `text` without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  return fields;
}

// Checks that `answers` is the answers.csv of Ann's one test of `block`,
// every line exactly as the C locale writes it: the header, then 20 lines
// that answers_lines.h's model rebuilds byte for byte from their own fields,
// with the test's start and the file's English names of the operations.
void expect_answers_in_english(const std::string& answers, const Block& block) {
  const std::vector<std::string> lines = lines_of(answers);
  ASSERT_EQ(lines.size(), 21u) << answers;
  EXPECT_EQ(answers.substr(0, answers_header().size()), answers_header());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = fields_of(lines[i]);
    ASSERT_GE(f.size(), 11u) << lines[i];
    AnswerLine model;
    model.started = f[0];
    model.name = f[1];
    model.operations = f[2];
    model.limit = std::stoi(f[3]);
    model.problem = std::stoi(f[4]);
    model.operation = f[5];
    model.first = std::stoll(f[6]);
    model.second = std::stoll(f[7]);
    model.correct = std::stoll(f[8]);
    model.answer = std::stoll(f[9]);
    model.milliseconds = static_cast<std::uint32_t>(std::stoul(f.back()));
    EXPECT_EQ(model.text(), lines[i] + "\r\n");
    EXPECT_EQ(model.name, "Ann");
    EXPECT_EQ(model.operations, "addition/subtraction");
    EXPECT_TRUE(model.operation == "addition" || model.operation == "subtraction") << lines[i];
    EXPECT_EQ(model.problem, static_cast<std::int32_t>(i));
    // The start is the block's, in ISO form: "2026-12-13T08:01:35".
    EXPECT_EQ(model.started.substr(11), block.starting.substr(11, 8)) << lines[i];
  }
}

// The one block of records.txt in `dir`, which must be exactly as the C
// locale writes it (parse_records accepts only blocks laid out byte for
// byte as log_block() lays out their facts, with English names).
Block only_block(const TempDir& dir) {
  std::vector<Block> blocks;
  std::string why;
  EXPECT_TRUE(parse_records(read_file(dir.file("records.txt")), &blocks, &why)) << why;
  EXPECT_EQ(blocks.size(), 1u);
  return blocks.empty() ? Block{} : blocks[0];
}

struct SessionCase {
  std::string language;
  std::string variable;  // the variable that names the locale
  DateNames names;
  std::vector<std::string> screen;  // texts the screen shows, in order
  std::string starting;             // the head of the start time's line
};

void expect_session(const SessionCase& c) {
  TempDir dir;
  const ProgramRun session =
      run(DRILL_PATH, {}, dir, environment(c.language, c.variable), one_test());
  ASSERT_TRUE(session.exit.exited && session.exit.status == 0) << session.errors;
  std::size_t at = 0;
  for (const std::string& text : c.screen) {
    const std::size_t found = session.output.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << text << "\n" << session.output;
    at = found + text.size();
  }
  const Block block = only_block(dir);
  EXPECT_EQ(block.name, "Ann");
  EXPECT_EQ(block.limit, 10);
  EXPECT_NE(session.output.find(c.starting + screen_date(block.starting, c.names) + "\n"),
            std::string::npos)
      << session.output;
  expect_answers_in_english(read_file(dir.file("answers.csv")), block);
}

const DateNames kGermanNames = {
    .weekdays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
    .months = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"}};

TEST_F(LanguageProcessTest, AGermanSessionSpeaksGermanAndKeepsTheFilesInEnglish) {
  expect_session({.language = "de",
                  .variable = "LANG",
                  .names = kGermanNames,
                  .screen = {"Velmora Math Software -- version 1", "Für Marivane", "Wie heißt du? ",
                             "Bis zu welcher Zahl willst du plus und minus rechnen? ", "1.\t",
                             "Willst du noch einmal? (j oder n) "},
                  .starting = "Beginn:  "});
}

const DateNames kFrenchNames = {
    .weekdays = {"dim", "lun", "mar", "mer", "jeu", "ven", "sam"},
    .months = {"jan", "fév", "mar", "avr", "mai", "jun", "jul", "aoû", "sep", "oct", "nov", "déc"}};

// LC_ALL names the locale here, as it overrides LANG.
TEST_F(LanguageProcessTest, AFrenchSessionSpeaksFrenchAndKeepsTheFilesInEnglish) {
  expect_session(
      {.language = "fr",
       .variable = "LC_ALL",
       .names = kFrenchNames,
       .screen = {"Velmora Math Software -- version 1", "Dédié à Marivane",
                  "Comment tu t'appelles ? ", "Jusqu'à quel nombre tu veux ajouter et enlever ? ",
                  "1.\t", "Tu veux recommencer ? (o ou n) "},
       .starting = "Heure de début : "});
}

// records.txt with `tests` tests of Ann in December 2025, each with the
// weekday its date has (mathdrill-progress skips a block whose weekday does
// not fit), and then a line that is no test.
std::string real_weekday_records(int tests) {
  static const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  std::string text;
  for (int i = 0; i < tests; ++i) {
    BlockFacts block;
    const int day = 1 + i % 28;  // 1 December 2025 was a Monday
    const std::string date = std::string(day < 10 ? "0" : "") + std::to_string(day);
    const std::string weekday = kWeekdays[(day - 1) % 7];
    block.start = weekday + " Dec " + date + " 10:00:00 2025";
    block.end = weekday + " Dec " + date + " 10:04:00 2025";
    block.right = i % 21;
    text += block.text();
  }
  return text + "this line is no test\r\n";
}

struct PluralCase {
  std::string language;
  int tests;
  std::string said;  // the count's part of the message
};

// Each language's plural forms, at counts where they differ: French takes
// the singular for 0, German the plural.
TEST_F(LanguageProcessTest, CountsTakeTheirLanguagesPluralForms) {
  const PluralCase cases[] = {
      {.language = "de", .tests = 0, .said = ": 0 Tests gelesen, "},
      {.language = "de", .tests = 1, .said = ": 1 Test gelesen, "},
      {.language = "de", .tests = 2, .said = ": 2 Tests gelesen, "},
      {.language = "de", .tests = 95, .said = ": 95 Tests gelesen, "},
      {.language = "fr", .tests = 0, .said = ": 0 test lu, "},
      {.language = "fr", .tests = 1, .said = ": 1 test lu, "},
      {.language = "fr", .tests = 2, .said = ": 2 tests lus, "},
      {.language = "fr", .tests = 95, .said = ": 95 tests lus, "},
      {.language = "", .tests = 0, .said = ": 0 tests read, "},
      {.language = "", .tests = 1, .said = ": 1 test read, "},
      {.language = "", .tests = 95, .said = ": 95 tests read, "},
  };
  for (const PluralCase& c : cases) {
    TempDir dir;
    write_file(dir.file("records.txt"), real_weekday_records(c.tests));
    const ProgramRun r = run(PROGRESS_PATH, {"records.txt"}, dir, environment(c.language));
    EXPECT_NE(r.errors.find("records.txt" + c.said), std::string::npos)
        << c.language << " " << c.tests << ": " << r.errors;
  }
}

struct YesCase {
  std::string language;
  std::string answer;
  bool again;
};

// "Do you want to go again?" takes the language's yes-letter in either case,
// and y or Y in every language; anything else ends the drill.
TEST_F(LanguageProcessTest, GoesAgainOnTheLanguagesYesLetter) {
  const YesCase cases[] = {
      {.language = "de", .answer = "j", .again = true},
      {.language = "de", .answer = "Ja", .again = true},
      {.language = "de", .answer = "y", .again = true},
      {.language = "de", .answer = "n", .again = false},
      {.language = "de", .answer = "o", .again = false},
      {.language = "fr", .answer = "oui", .again = true},
      {.language = "fr", .answer = "O", .again = true},
      {.language = "fr", .answer = "j", .again = false},
      {.language = "es", .answer = "sí", .again = true},
      {.language = "es", .answer = "S", .again = true},
      {.language = "pt_BR", .answer = "sim", .again = true},
      {.language = "pt_BR", .answer = "não", .again = false},
      {.language = "", .answer = "j", .again = false},
      {.language = "", .answer = "Y", .again = true},
  };
  for (const YesCase& c : cases) {
    TempDir dir;
    const ProgramRun r =
        run(DRILL_PATH, {}, dir, environment(c.language), one_test(c.answer, c.again));
    EXPECT_TRUE(r.exit.exited && r.exit.status == 0) << r.errors;
    std::vector<Block> blocks;
    EXPECT_TRUE(parse_records(read_file(dir.file("records.txt")), &blocks, nullptr));
    EXPECT_EQ(blocks.size(), c.again ? 2u : 1u) << c.language << " " << c.answer;
  }
}

// The answers of Ann's test, for --facts.
std::string answers_of_a_test() {
  std::string text = answers_header();
  for (int problem = 1; problem <= 20; ++problem) {
    AnswerLine line;
    line.started = "2025-12-01T10:00:00";
    line.problem = problem;
    line.first = problem % 11;
    line.second = problem % 7;
    line.operation = "addition";
    line.correct = line.first + line.second;
    line.answer = problem % 3 == 0 ? line.correct + 1 : line.correct;
    text += line.text();
  }
  return text;
}

// mathdrill-progress in German: the table and the facts speak German, and
// the CSV outputs are byte for byte those of the C locale.
TEST_F(LanguageProcessTest, ProgressSpeaksGermanAndKeepsItsCsvInEnglish) {
  TempDir dir;
  write_file(dir.file("records.txt"), real_weekday_records(3));
  write_file(dir.file("answers.csv"), answers_of_a_test());
  const ProgramRun table = run(PROGRESS_PATH, {"records.txt"}, dir, environment("de"));
  for (const char* title : {"Rechenarten", "Erster Test", "Note"}) {
    EXPECT_NE(table.output.find(title), std::string::npos) << title << "\n" << table.output;
  }
  EXPECT_EQ(table.output.find("Operations"), std::string::npos) << table.output;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--csv", "records.txt"},
        std::vector<std::string>{"--facts", "--csv", "records.txt", "answers.csv"}}) {
    const ProgramRun german = run(PROGRESS_PATH, arguments, dir, environment("de"));
    const ProgramRun english = run(PROGRESS_PATH, arguments, dir, environment(""));
    EXPECT_FALSE(english.output.empty());
    EXPECT_EQ(german.output, english.output) << arguments[0] << " " << arguments[1];
  }
}

// Italian has no catalogue, and a drill whose catalogues were removed (a
// locale cleaner) has none for German: both speak English, byte for byte.
TEST_F(LanguageProcessTest, WithoutItsCatalogueALanguageGetsEnglish) {
  TempDir dir;
  write_file(dir.file("records.txt"), real_weekday_records(3));
  for (const std::string& program : {std::string(DRILL_PATH), std::string(PROGRESS_PATH)}) {
    const ProgramRun english = run(program, {"--help"}, dir, environment(""));
    const ProgramRun italian = run(program, {"--help"}, dir, environment("it"));
    EXPECT_EQ(italian.output, english.output) << program;
  }
  const ProgramRun english = run(PROGRESS_PATH, {"records.txt"}, dir, environment(""));
  const ProgramRun italian = run(PROGRESS_PATH, {"records.txt"}, dir, environment("it"));
  EXPECT_EQ(italian.output, english.output);

  const std::string alone = dir.file("mathdrill");
  std::filesystem::copy_file(DRILL_PATH, alone);
  const ProgramRun german_alone = run(alone, {"--help"}, dir, environment("de"));
  const ProgramRun german = run(DRILL_PATH, {"--help"}, dir, environment("de"));
  EXPECT_EQ(german_alone.output, run(DRILL_PATH, {"--help"}, dir, environment("")).output);
  EXPECT_NE(german.output, german_alone.output) << "the German catalogue translates --help";
}

}  // namespace
