# Writes OUTPUT, a C++ source defining console::embedded_catalogues() (see
# console/embedded_catalogues.h), with the bytes of each compiled catalogue
# in CATALOGUES (a list joined with "|", each .../locale/LL/LC_MESSAGES/
# mathdrill.mo, its language LL). Run by the build as
#   cmake -DOUTPUT=... -DCATALOGUES=... -P embed_catalogues.cmake
# whenever a catalogue changes.
string(REPLACE "|" ";" catalogues "${CATALOGUES}")
set(arrays "")
set(entries "")
set(index 0)
# CMake's expressions count no repetitions: sixteen bytes spelled out.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen_bytes)
foreach(catalogue IN LISTS catalogues)
  get_filename_component(folder "${catalogue}" DIRECTORY)
  get_filename_component(folder "${folder}" DIRECTORY)
  get_filename_component(language "${folder}" NAME)
  file(READ "${catalogue}" hex HEX)
  # Two hex digits a byte, 16 bytes a line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char kCatalogue${index}[] = {\n    ${bytes}};\n")
  string(APPEND entries "    {\"${language}\", kCatalogue${index}, sizeof kCatalogue${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(source "// Written by cmake/embed_catalogues.cmake from the compiled catalogues.\n")
string(APPEND source "#include \"console/embedded_catalogues.h\"\n\nnamespace console {\n\n")
if(index EQUAL 0)
  string(APPEND source "std::span<const EmbeddedCatalogue> embedded_catalogues() { return {}; }\n")
else()
  string(APPEND source "namespace {\n\n${arrays}\n")
  string(APPEND source "const EmbeddedCatalogue kCatalogues[] = {\n${entries}};\n\n}  // namespace\n\n")
  string(APPEND source
         "std::span<const EmbeddedCatalogue> embedded_catalogues() { return kCatalogues; }\n")
endif()
string(APPEND source "\n}  // namespace console\n")
# Rewritten only when it changes, so that nothing is compiled again for a
# catalogue rebuilt the same.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${source}" @ONLY)
