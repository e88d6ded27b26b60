// The rule of links.h: on POSIX, each link's owner against the user and the
// owner of the link's folder.
#include "files/links.h"

#ifndef _WIN32
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#endif

namespace files {

#ifdef _WIN32

LinkCheck check_links(const char*) { return LinkCheck::none; }

#else

namespace {

bool may_follow(const char* link, uid_t owner);
bool next_hop(char (&at)[PATH_MAX]);

}  // namespace

LinkCheck check_links(const char* path) {
  char at[PATH_MAX];
  const std::size_t size = std::strlen(path);
  if (size >= sizeof at) return LinkCheck::none;
  std::memcpy(at, path, size + 1);
  bool linked = false;
  for (int hop = 0; hop <= 40; ++hop) {
    struct stat status;
    if (::lstat(at, &status) != 0) return linked ? LinkCheck::dangling : LinkCheck::none;
    if (!S_ISLNK(status.st_mode)) return linked ? LinkCheck::followed : LinkCheck::none;
    if (hop == 40 || !may_follow(at, status.st_uid) || !next_hop(at)) return LinkCheck::refused;
    linked = true;
  }
  return LinkCheck::refused;
}

namespace {

// Whether the link named `link` may be followed: it belongs to the user
// running, or to the owner of the folder that holds it. A folder that cannot
// be looked at decides for no.
bool may_follow(const char* link, uid_t owner) {
  if (owner == ::geteuid()) return true;
  char folder[PATH_MAX];
  const char* slash = std::strrchr(link, '/');
  if (slash == nullptr) {
    std::memcpy(folder, ".", 2);
  } else {
    const std::size_t size = static_cast<std::size_t>(slash - link) + 1;
    std::memcpy(folder, link, size);
    folder[size] = '\0';
  }
  struct stat status;
  return ::stat(folder, &status) == 0 && status.st_uid == owner;
}

// Replaces the link named in `at` by the name it holds, read from the
// link's folder when relative. False when the link cannot be read or the
// name would not fit.
bool next_hop(char (&at)[PATH_MAX]) {
  char target[PATH_MAX];
  const ssize_t size = ::readlink(at, target, sizeof target);
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof target) return false;
  const std::size_t length = static_cast<std::size_t>(size);
  const char* slash = std::strrchr(at, '/');
  const std::size_t keep =
      target[0] == '/' || slash == nullptr ? 0 : static_cast<std::size_t>(slash - at) + 1;
  if (keep + length >= sizeof at) return false;
  std::memcpy(at + keep, target, length);
  at[keep + length] = '\0';
  return true;
}

}  // namespace

#endif

}  // namespace files
