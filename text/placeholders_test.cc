/*
 * Checks fill and filled through their output: placeholders in any order, and text that is not a
 * placeholder or lacks a value kept as written. It also checks integers in plain digits and a
 * fixed buffer cut at its size.
 */
#include "text/placeholders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/text_buffer.h"

namespace text {
namespace {

struct FillCase {
  const char* pattern;
  const char* expected;
};

TEST(PlaceholdersTest, FillsEachPlaceholderWithItsValueInAnyOrder) {
  const FillCase cases[] = {
      {.pattern = "Good job, {1}!", .expected = "Good job, Zoë!"},
      {.pattern = "{2} von {3}, {1}", .expected = "17 von 20, Zoë"},
      {.pattern = "{1}{1}", .expected = "ZoëZoë"},
      {.pattern = "no placeholder", .expected = "no placeholder"},
      {.pattern = "", .expected = ""},
      // Not placeholders, or one without a value: written as they stand.
      {.pattern = "{4} {0} {12} {a} { } {", .expected = "{4} {0} {12} {a} { } {"},
      {.pattern = "end {", .expected = "end {"},
      {.pattern = "end {3", .expected = "end {3"},
  };
  for (const FillCase& c : cases) {
    // Three values, so "{4}" has none and stays, while "{0}" and "{12}" are not placeholders at
    // all.
    EXPECT_EQ(filled(c.pattern, {"Zoë", 17, 20}), c.expected) << c.pattern;
  }
}

TEST(PlaceholdersTest, WritesNumbersInAsciiDigitsWithoutGrouping) {
  // 'x' - 'x' is an int 0, so it is taken as a number, not a char.
  EXPECT_EQ(filled("{1} {2} {3} {4}", {std::int32_t{-5}, std::uint64_t{1234567}, 0, 'x' - 'x'}),
            "-5 1234567 0 0");
}

TEST(PlaceholdersTest, FillsAFixedBufferAndStopsAtItsEnd) {
  TextBuffer<12> buffer;
  fill(buffer, "{1} has {2} right", {"Ann", 19});
  EXPECT_EQ(buffer.view(), "Ann has 19 r");
}

}  // namespace
}  // namespace text
