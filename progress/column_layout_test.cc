#include "progress/column_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace progress {
namespace {

using Layout = ColumnLayout<3>;

// Cells are padded to their column's width, two spaces apart, and rows
// trimmed at their end.
TEST(ColumnLayoutTest, PadsCellsToTheirColumns) {
  struct Case {
    Layout::Row row;
    std::string_view written;
  };
  const Case cases[] = {
      {.row = {"Ann", "7", "x"}, .written = "Ann              7  x\n"},
      {.row = {"Bartholomew", "12345", ""}, .written = "Bartholomew  12345\n"},
      {.row = {"", "", ""}, .written = "\n"},
      {.row = {"Zo", "", "end"}, .written = "Zo                  end\n"},
  };
  Layout layout({Align::left, Align::right, Align::left});
  for (const Case& c : cases) layout.measure(c.row);
  for (const Case& c : cases) {
    std::string written = "before\n";
    layout.write(c.row, &written);
    EXPECT_EQ(written, "before\n" + std::string(c.written));
  }
}

}  // namespace
}  // namespace progress
