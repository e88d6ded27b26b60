// The reason of a files::Status (status.h), and on Windows the mapping of
// the system's errors to errno values.
#include "files/status.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#include "console/language.h"

namespace files {

// Checks in order: done gives empty; a fixed text is translated on each call; then the caller's
// text, or empty when there is neither text nor error number; otherwise strerror's text for
// error_.
std::string_view Status::reason() const {
  if (!failed_) return {};
  if (fixed_ != nullptr) return console::translate(fixed_);
  if (!text_.empty() || error_ == 0) return text_;
  return std::strerror(error_);
}

#ifdef _WIN32
Status Status::from_windows_error(unsigned long error) {
  // Several Windows errors share one errno, so error() cannot tell them apart: a sharing or lock
  // violation reports EACCES like a denied access, and any error not listed here reports EIO.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return from_error(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return from_error(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return from_error(ENOSPC);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return from_error(EEXIST);
    case ERROR_DIRECTORY:
      return from_error(EISDIR);
    case ERROR_FILENAME_EXCED_RANGE:
      return from_error(ENAMETOOLONG);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return from_error(ENOMEM);
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
      return from_error(EINVAL);
    default:
      return from_error(EIO);
  }
}
#endif

}  // namespace files
