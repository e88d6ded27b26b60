// Appending whole blocks to a file: the results log writes each test's block
// through an Appender, so that the block lands entire or not at all, and a
// block that could not be stored is reported with the system's reason. The
// drill's report uses the interface; main() plugs in FileAppender, whose
// POSIX and Windows implementations are append_file_posix.cc and
// append_file_windows.cc; tests plug in an in-memory appender.
#ifndef FILES_APPEND_FILE_H_
#define FILES_APPEND_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/status.h"

namespace files {

// How long an append waits for the lock that another appender holds: the
// drills of a class may end their tests together on a slow folder (a
// network share, a USB stick), where each append holds the lock for a
// flush that may take a fifth of a second, so a drill gives up only after a
// minute; one that waits is told so after two seconds.
inline constexpr std::uint64_t kLockWaitMilliseconds = 60 * 1000;
inline constexpr std::uint64_t kSayWaitingAfterMilliseconds = 2 * 1000;

// What an append that waits for the lock goes by: the time, and whom it
// tells once that it is waiting. The drill's driver tells the child on the
// screen; tests play the time.
class LockWait {
 public:
  virtual ~LockWait() = default;
  // A monotonic count of milliseconds.
  virtual std::uint64_t milliseconds() = 0;
  // Called once in an append, when it has waited
  // kSayWaitingAfterMilliseconds for the lock.
  virtual void say_waiting() = 0;
};

// The wait for the appenders' lock, the same on both platforms: after each
// refused try, keep_waiting() is given the time, from `wait` or else from
// the platform's monotonic clock, and says once, after
// kSayWaitingAfterMilliseconds, that the drill is waiting; it answers false
// once kLockWaitMilliseconds have passed since the first refusal.
class LockPatience {
 public:
  explicit LockPatience(LockWait* wait) : wait_(wait) {}
  // The time to go by: `wait`'s, or `system_now` when there is no wait.
  std::uint64_t now(std::uint64_t system_now) const {
    return wait_ != nullptr ? wait_->milliseconds() : system_now;
  }
  bool keep_waiting(std::uint64_t now);

 private:
  LockWait* wait_;
  std::uint64_t began_ = 0;
  bool first_ = true;
  bool said_ = false;
};

class Appender {
 public:
  virtual ~Appender() = default;
  // Appends `block` at the end, all of it in one piece. A wait for the lock
  // goes by `wait` (by the system's clock, silently, when null). When the
  // target cannot be opened or written: failed with the reason, and no part
  // of the block stays.
  virtual Status append(std::string_view block, LockWait* wait) = 0;
  // The target's name as the user knows it, for messages ("records.txt").
  virtual std::string_view name() const = 0;
};

// Appends blocks to the file at `path`, created if missing. Other drills may
// append to the same file at the same moment: each append holds the
// appenders' lock on the file (an fcntl lock on POSIX, a byte-range lock on
// Windows) while it writes, takes the file's size under it, and when the
// write falls short (a full disk, the file-size limit) cuts the file back to
// that size before it lets go. So a block is stored whole or not at all, and
// no append ever removes or changes bytes that it did not write. When another
// program holds the lock for kLockWaitMilliseconds the block is not written
// and the failure says so. Where the file system has no locks at all, the
// block is written with one append that the system places at the end.
//
// Links: a symbolic link at `path` is followed only when it belongs to the
// user running or to the owner of its folder (the kernel's rule for links
// in shared folders), so that a link planted by another user in a shared
// folder cannot make the drill write elsewhere; and no file is ever made at
// a link's missing target. Otherwise the append fails with "Permission
// denied" or "No such file or directory". (POSIX; on Windows, where making a
// link needs a privilege, links are followed.)
//
// Interrupts: while the file is locked and written, the console's ending
// signals (Ctrl-C, a closed window, a shutdown) are held
// (console::HeldInterrupts) and act once the lock is let go, so that an
// append is never cut off half done; they are not held during the wait for
// the lock.
//
// The seam: when the file is not empty and its last byte is not LF (a copy
// cut short, a hand edit), the block is written after `line_end`, so that
// the last line there stays whole and the block starts a line of its own. A
// file that holds only a UTF-8 byte-order mark counts as empty. Where the
// file may be written but not read, its end is not known and no line end is
// added.
//
// Durability: the block, once written, is handed to the system to be stored
// on the disk (fsync, FlushFileBuffers) before the lock is let go. When the
// system reports that it could not be stored, the block is cut back off like
// a short write and the append fails with the system's reason.
//
// A file may have a first line of its own (answers.csv's header): given
// one, an append to a file that is new, empty or only a byte-order mark
// writes it, and its line end, before the block, in the same write and
// under the same lock, so that two drills never both write it.
//
// The appender keeps `path` as given, without a copy: it names the file with
// a NUL at its end, and must outlive the appender. (A copy would be a
// std::string, whose allocation brings the C++ runtime's exception machinery
// into the drill.)
class FileAppender : public Appender {
 public:
  FileAppender(const char* path, std::string_view line_end, std::string_view header = {})
      : path_(path), line_end_(line_end), header_(header) {}
  Status append(std::string_view block, LockWait* wait) override;
  std::string_view name() const override { return path_; }

 private:
  const char* path_;
  std::string_view line_end_;
  std::string_view header_;
};

// The seam's rule, shared by both platforms: whether a block appended to a
// file whose last bytes are `tail` (at most the last three; all of them
// when `whole_file`) must begin with a line end. Not for an empty file, one
// that ends in LF, or one that is exactly a UTF-8 byte-order mark.
bool needs_line_end_first(std::string_view tail, bool whole_file);

// Whether a file whose last bytes are `tail` (all of them when
// `whole_file`) gets the first line of its own before a block: when it is
// empty or exactly a UTF-8 byte-order mark.
bool needs_header_first(std::string_view tail, bool whole_file);

// How many of a file's last bytes needs_line_end_first() looks at.
inline constexpr std::size_t kTailBytes = 3;

}  // namespace files

#endif  // FILES_APPEND_FILE_H_
