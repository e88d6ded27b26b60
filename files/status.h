// How an operation on a file went: done, or failed with a fixed text or the
// system's error number (errno; on Windows the system's error mapped to the
// errno value that says the same). Every file operation of both programs
// that can fail returns one, as leveldb's Status does, and its reason is
// shown once, where the program reports to its user. It holds no allocated
// text, so the drill, which allocates nothing, uses it too.
#ifndef FILES_STATUS_H_
#define FILES_STATUS_H_

#include <string>
#include <string_view>

namespace files {

class Status {
 public:
  // Done.
  Status() = default;

  // Failed for `reason`, a text that the caller keeps for as long as the
  // Status, shown as it is.
  static Status failed(std::string_view reason) { return Status(reason, nullptr, 0); }
  // Failed for the program's fixed text `reason` (a literal marked with
  // console::to_translate), shown in the person's language.
  static Status failed(const char* reason) { return Status({}, reason, 0); }
  // A text built on the spot would be gone before the Status is read.
  static Status failed(std::string&& reason) = delete;

  // Failed with the errno value `error` ("No space left on device").
  static Status from_error(int error) { return Status({}, nullptr, error); }

#ifdef _WIN32
  // Failed with the Windows error `error` (GetLastError()), shown as the
  // errno value that says the same, or as EIO where none does.
  static Status from_windows_error(unsigned long error);
#endif

  bool ok() const { return !failed_; }

  // The errno value of a failure that has one; 0 otherwise.
  int error() const { return error_; }

  // Why it failed, e.g. "Permission denied": the caller's text, the fixed
  // text translated, or the system's text for the error number (strerror,
  // in the language of the C library), which lasts until the next such
  // call; empty when done.
  std::string_view reason() const;

 private:
  Status(std::string_view text, const char* fixed, int error)
      : failed_(true), text_(text), fixed_(fixed), error_(error) {}

  bool failed_ = false;
  std::string_view text_;
  const char* fixed_ = nullptr;
  int error_ = 0;
};

}  // namespace files

#endif  // FILES_STATUS_H_
