// Which symbolic links the programs follow when they write: a file in a
// folder that others may write to (a class folder) may be replaced by a
// link that another user planted, to make the next run write over some
// other file of the user's, or make a file where the link points. Both the
// drill's appends (append_file) and mathdrill-progress's page (output_file,
// progress/page_file) ask here before they write through a name.
#ifndef FILES_LINKS_H_
#define FILES_LINKS_H_

namespace files {

// Where a name leads, as a writer may use it.
enum class LinkCheck {
  none,      // not a link (a file, something else, or nothing yet)
  followed,  // a link, or links in turn, that may be followed to a file that is there
  refused,   // a link that belongs neither to the user nor to its folder's owner
  dangling,  // a link that may be followed but leads to nothing: no file is made there
};

// Walks the links at `path` (a NUL-terminated name), each of which must
// belong to the user running or to the owner of the folder that holds it,
// as the kernel's protected-symlinks rule asks in shared folders. A link
// that cannot be read, or more than 40 in turn, is refused. On Windows,
// where making a link needs a privilege, every name counts as `none`.
// Allocates nothing: the drill calls it.
LinkCheck check_links(const char* path);

}  // namespace files

#endif  // FILES_LINKS_H_
