/*
 * Builds in-memory input sources for tests. A layout description becomes a module image at a base
 * address chosen by pointer form, and that image is wrapped in the 32- or 64-bit reader. The image
 * bytes and the source that reads them live in one shared holder, and the returned pointer aliases
 * that holder, so the bytes outlive every use of the source.
 */
#include "layout_fixture.h"

#include <utility>

#include "keyboard/input_source_win.h"
#include "layout_image.h"

namespace keyboard_test {

namespace {

// bytes is declared before source, so it is filled first and the image_view handed to source
// points into its storage. Swapping the two fields would give source a view of an empty vector.
// Moving or copying a holder would leave the view pointing at the old storage.
template <class Source>
struct image_and_source {
  image_and_source(std::uint64_t base,
                   std::vector<std::uint8_t> image_bytes,
                   std::uint64_t tables,
                   os::hkl hkl)
      : bytes(std::move(image_bytes)),
        source(hkl,
               "test",
               libkeyboard::layout_library::in_memory(
                   libkeyboard::image_view({{base, bytes.data(), bytes.size()}}),
                   tables)) {}

  std::vector<std::uint8_t> bytes;
  Source source;
};

template <class Source>
libkeyboard::input_source_ptr make(std::uint64_t base,
                                   std::vector<std::uint8_t> bytes,
                                   std::uint64_t tables,
                                   os::hkl hkl) {
  // The aliasing constructor shares ownership of the whole holder while pointing only at its
  // source member.
  auto holder = std::make_shared<image_and_source<Source>>(base, std::move(bytes), tables, hkl);
  return libkeyboard::input_source_ptr(holder, &holder->source);
}

}  // namespace

std::string form_name(form f) {
  return f == form::bits32 ? "pointers32" : "pointers64";
}

void PrintTo(form f, std::ostream* out) {
  *out << (f == form::bits32 ? "32" : "64") << "-bit table pointers";
}

std::uint64_t base_of(form f) {
  // These bases match the ones the fuzz seeds and the fuzz target use.
  return f == form::bits32 ? 0x10000000u : 0x7F1234560000u;
}

unsigned pointer_size(form f) {
  return f == form::bits32 ? 4 : 8;
}

layouts::description layout_file(const std::string& name) {
  // The directory is fixed at build time; name "de" reads DIR/de.txt.
  return layouts::read_description(std::string(KESTRUNE_LAYOUT_SOURCE_DIR) + "/" + name + ".txt");
}

layouts::description layout_text(const std::string& text) {
  return layouts::parse_description(text, KESTRUNE_LAYOUT_SOURCE_DIR);
}

libkeyboard::input_source_ptr source_over(std::uint64_t base,
                                          std::vector<std::uint8_t> bytes,
                                          std::uint64_t tables,
                                          form f,
                                          os::hkl hkl) {
  if (f == form::bits32) {
    return make<libkeyboard::input_source_win32>(base, std::move(bytes), tables, hkl);
  }
  return make<libkeyboard::input_source_win64>(base, std::move(bytes), tables, hkl);
}

libkeyboard::input_source_ptr memory_source(const layouts::description& layout, form f, os::hkl hkl) {
  // image.base and image.tables are absolute addresses in the chosen form; tables is where the
  // reader starts.
  layouts::layout_image image = layouts::build_image(layout, pointer_size(f), base_of(f));
  return source_over(image.base, std::move(image.bytes), image.tables, f, hkl);
}

}  // namespace keyboard_test
