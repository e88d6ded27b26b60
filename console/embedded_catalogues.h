// The language catalogues built into the Windows executables: the bytes of
// each locale/LL/LC_MESSAGES/mathdrill.mo that the build compiled from po/,
// written into a source file by cmake/embed_catalogues.cmake. Read by
// console/language_windows.cc through text::MoCatalogue, and by the Windows
// tests. Empty when the build had no msgfmt: the programs speak English.
#ifndef CONSOLE_EMBEDDED_CATALOGUES_H_
#define CONSOLE_EMBEDDED_CATALOGUES_H_

#include <cstddef>
#include <span>
#include <string_view>

namespace console {

struct EmbeddedCatalogue {
  const char* language;  // "de", "pt_BR": the folder's name under locale/
  const unsigned char* bytes;
  std::size_t size;

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

// Every catalogue built in, in po/LINGUAS's order.
std::span<const EmbeddedCatalogue> embedded_catalogues();

}  // namespace console

#endif  // CONSOLE_EMBEDDED_CATALOGUES_H_
