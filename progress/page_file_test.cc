/*
 * Tests `holds_a_page`, which takes a file only when it starts and ends with the page's first and
 * last lines. It also tests `page_refusal`, which refuses a file read under any name, a file that
 * is not a page and a page that may not be written. Outside Windows it also tests a link that
 * leads nowhere or that another user made. Most cases use in-memory files, whose reads can be cut
 * short or made to fail; the link cases use real links in a temporary directory.
 */
#include "progress/page_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>
#include <string_view>

#include "tests/support/progress_files.h"
#ifndef _WIN32
#include "tests/support/child_process.h"
#endif

namespace progress {
namespace {

// One file's bytes, and whether `holds_a_page` must take them as a page.
struct HeadCase {
  std::string bytes;
  bool page;
};

TEST(HoldsAPageTest, TakesOnlyAFileWithThePagesFirstAndLastLines) {
  const std::string block = testing_support::BlockFacts{}.text();
  // A byte-order mark, a lowercase doctype and a missing doctype line are all refused, so the
  // first line is matched exactly. 70000 blank lines after the last line still leave a page, while
  // any other text after it does not.
  const HeadCase cases[] = {
      {.bytes = "<!DOCTYPE html>\n<html lang=\"en\">\n<p>x</p>\n</html>\n", .page = true},
      {.bytes = "<!DOCTYPE html>\r\n<html>\r\n</html>\r\n", .page = true},
      {.bytes = "<!DOCTYPE html>\n</html>\n", .page = true},
      {.bytes = "", .page = false},  // an empty records.txt left by a failed write
      {.bytes = "<!DOCTYPE html>\n<html>\n</html>\n" + block, .page = false},  // appended to
      {.bytes = "<!DOCTYPE html>\n<html>\n</html>", .page = true},             // no last line end
      {.bytes = "<!DOCTYPE html>\r\n<html>\r\n</html>\r\n\r\n \t\n\n", .page = true},
      {.bytes = "<!DOCTYPE html>\n</html>\n" + std::string(70000, '\n'), .page = true},
      {.bytes = "<!DOCTYPE html>\n</html>\n\nx\n", .page = false},
      {.bytes = "<!DOCTYPE html>\n<html>\n</htm", .page = false},  // cut short
      {.bytes = "<!DOCTYPE html>\n<html>\n<x></html>\n", .page = false},
      {.bytes = "\xEF\xBB\xBF<!DOCTYPE html>\n</html>\n", .page = false},
      {.bytes = "<!doctype html>\n</html>\n", .page = false},
      {.bytes = "<html>\n</html>\n", .page = false},
      {.bytes = block, .page = false},
  };
  for (const HeadCase& c : cases) {
    testing_support::MemoryFiles files;
    files.inputs["page.html"] = c.bytes;
    files.chunk = 5;  // the first and last lines come in several reads
    EXPECT_EQ(holds_a_page("page.html", files), c.page) << c.bytes;
  }
}

TEST(HoldsAPageTest, IsFalseForAFileThatCannotBeOpenedOrRead) {
  testing_support::MemoryFiles files;
  EXPECT_FALSE(holds_a_page("missing.html", files));
  // The file is there but reading it fails, so being able to open it is not enough.
  files.inputs["cut.html"] = "";
  files.read_errors["cut.html"] = "Input/output error";
  EXPECT_FALSE(holds_a_page("cut.html", files));
}

// `link.html` leads to `records.txt`, so its refusal names the file read rather than the link.
// `old.html` is refused once it is among the inputs, beside "-". A read-only page gets a refusal
// of its own.
TEST(PageRefusalTest, RefusesAFileReadByAnyNameAndAFileThatIsNotAPage) {
  testing_support::MemoryFiles files;
  files.inputs["records.txt"] = "log";
  files.links["link.html"] = "records.txt";
  files.inputs["old.html"] = "<!DOCTYPE html>\n</html>\n";
  files.inputs["mine.html"] = "<!DOCTYPE html>\n</html>\n";
  files.read_only.insert("mine.html");
  const std::vector<std::string> read = {"records.txt"};
  EXPECT_EQ(page_refusal("new.html", read, files), "");
  EXPECT_EQ(page_refusal("old.html", read, files), "");
  EXPECT_EQ(page_refusal("records.txt", read, files),
            "refusing to write the page over records.txt, one of the files read");
  EXPECT_EQ(page_refusal("link.html", read, files),
            "refusing to write the page over records.txt, one of the files read");
  EXPECT_EQ(page_refusal("old.html", {"-", "old.html"}, files),
            "refusing to write the page over old.html, one of the files read");
  EXPECT_EQ(page_refusal("mine.html", read, files),
            "refusing to write the page over mine.html, which may not be written");
}

#ifndef _WIN32
// A link where the page goes is refused as no page when it leads to nothing
// (the page would make a file there) or, for root, when another user made
// it; the user's own link to a page is followed.
TEST(PageRefusalTest, RefusesALinkThatLeadsNowhereOrThatAnotherUserMade) {
  testing_support::TempDir dir;
  testing_support::write_file(dir.file("old.html"), "<!DOCTYPE html>\n</html>\n");
  struct LinkCase {
    const char* link;
    const char* target;
    bool other_user;
    bool refused;
  };
  const LinkCase cases[] = {
      {.link = "mine.html", .target = "old.html", .other_user = false, .refused = false},
      {.link = "nowhere.html", .target = "made.html", .other_user = false, .refused = true},
      {.link = "planted.html", .target = "old.html", .other_user = true, .refused = true},
  };
  testing_support::MemoryFiles files;
  for (const LinkCase& c : cases) {
    // Handing the link to another owner takes root, so that case is skipped for any other user.
    if (c.other_user && ::geteuid() != 0) continue;
    const std::string link = dir.file(c.link);
    ASSERT_EQ(::symlink(c.target, link.c_str()), 0);
    if (c.other_user) {
      // The -1 leaves the link's group as it is.
      ASSERT_EQ(::lchown(link.c_str(), 65534, -1), 0);
    }
    const std::string refusal = page_refusal(link, {"records.txt"}, files);
    // Only the refusal's ending is checked, since the text before it names the full path in the
    // temporary directory.
    EXPECT_EQ(refusal.ends_with(", which is not a page"), c.refused) << c.link << ": " << refusal;
  }
  // Asking about the link that leads nowhere must not make its target.
  struct stat made;
  EXPECT_NE(::lstat(dir.file("made.html").c_str(), &made), 0);
}
#endif

}  // namespace
}  // namespace progress
