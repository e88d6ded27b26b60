// The links a writer follows (links.h), and the two writers that ask:
// FileAppender (records.txt, answers.csv) and write_whole_file (the page).
// A link owned by another user can be made only by root (lchown), so those
// cases are skipped for anyone else.
#include "files/links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "files/append_file.h"
#include "files/output_file.h"
#include "tests/support/child_process.h"

namespace files {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Another user than root, whom no test file belongs to.
constexpr uid_t kOtherUser = 65534;

// A folder with a file "kept.txt" and a link "records.txt" to `target`,
// owned by `link_owner` (and the folder by `folder_owner`) when they are
// not the user running.
struct Planted {
  TempDir dir;
  std::string link;
  std::string kept;
};

bool plant(Planted* planted, const std::string& target, uid_t link_owner, uid_t folder_owner) {
  planted->link = planted->dir.file("records.txt");
  planted->kept = planted->dir.file("kept.txt");
  write_file(planted->kept, "kept\n");
  if (::symlink(target.c_str(), planted->link.c_str()) != 0) return false;
  if (link_owner != ::geteuid() && ::lchown(planted->link.c_str(), link_owner, -1) != 0) {
    return false;
  }
  return folder_owner == ::geteuid() || ::chown(planted->dir.path().c_str(), folder_owner, -1) == 0;
}

struct LinkCase {
  const char* what;
  bool needs_root;     // the link or the folder belongs to another user
  const char* target;  // relative to the folder
  uid_t link_owner;    // kOtherUser, or 0 for the user running
  uid_t folder_owner;  // likewise
  LinkCheck check;
  const char* reason;  // why a write through it fails; "" when it is written
};

TEST(Links, AWriterFollowsOnlyTheLinksOfTheUserOrTheFoldersOwner) {
  const LinkCase cases[] = {
      {.what = "the user's own link",
       .needs_root = false,
       .target = "kept.txt",
       .link_owner = 0,
       .folder_owner = 0,
       .check = LinkCheck::followed,
       .reason = ""},
      {.what = "the user's own link to nothing",
       .needs_root = false,
       .target = "made.txt",
       .link_owner = 0,
       .folder_owner = 0,
       .check = LinkCheck::dangling,
       .reason = "No such file or directory"},
      {.what = "another user's link in the user's folder",
       .needs_root = true,
       .target = "kept.txt",
       .link_owner = kOtherUser,
       .folder_owner = 0,
       .check = LinkCheck::refused,
       .reason = "Permission denied"},
      {.what = "another user's link to nothing",
       .needs_root = true,
       .target = "made.txt",
       .link_owner = kOtherUser,
       .folder_owner = 0,
       .check = LinkCheck::refused,
       .reason = "Permission denied"},
      {.what = "the folder owner's link",
       .needs_root = true,
       .target = "kept.txt",
       .link_owner = kOtherUser,
       .folder_owner = kOtherUser,
       .check = LinkCheck::followed,
       .reason = ""},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && ::geteuid() != 0) continue;
    const uid_t me = ::geteuid();
    for (const bool page : {false, true}) {
      Planted planted;
      ASSERT_TRUE(plant(&planted, c.target, c.link_owner == 0 ? me : c.link_owner,
                        c.folder_owner == 0 ? me : c.folder_owner));
      EXPECT_EQ(check_links(planted.link.c_str()), c.check);
      const Status written =
          page ? write_whole_file(planted.link, "page\n")
               : FileAppender(planted.link.c_str(), "\r\n").append("block\r\n", nullptr);
      EXPECT_EQ(written.reason(), c.reason) << (page ? "page" : "append");
      struct stat made;
      EXPECT_NE(::lstat(planted.dir.file("made.txt").c_str(), &made), 0) << "a file made";
      const std::string expected = !written.ok() ? "kept\n" : page ? "page\n" : "kept\nblock\r\n";
      EXPECT_EQ(read_file(planted.kept), expected) << (page ? "page" : "append");
    }
  }
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root";
}

// A name that is no link is created as before, and a chain of the user's
// links is followed to its end.
TEST(Links, NamesThatAreNoLinkAndChainsOfLinks) {
  TempDir dir;
  EXPECT_EQ(check_links(dir.file("new.txt").c_str()), LinkCheck::none);
  ASSERT_TRUE(FileAppender(dir.file("new.txt").c_str(), "\r\n").append("a\r\n", nullptr).ok());
  EXPECT_EQ(check_links(dir.file("new.txt").c_str()), LinkCheck::none);
  ASSERT_EQ(::symlink("new.txt", dir.file("one").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("one").c_str(), dir.file("two").c_str()), 0);
  EXPECT_EQ(check_links(dir.file("two").c_str()), LinkCheck::followed);
  ASSERT_TRUE(FileAppender(dir.file("two").c_str(), "\r\n").append("b\r\n", nullptr).ok());
  EXPECT_EQ(read_file(dir.file("new.txt")), "a\r\nb\r\n");
  ASSERT_EQ(::symlink("loop", dir.file("loop").c_str()), 0);
  EXPECT_EQ(check_links(dir.file("loop").c_str()), LinkCheck::refused);
}

}  // namespace
}  // namespace files
