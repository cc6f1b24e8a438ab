/*
 * Turns a parsed layout description into the tables a layout module holds, in one of two forms.
 * build_image lays them out as bytes at a chosen base address, using image_writer as an
 * append-only allocator that aligns each block to 8 bytes, writes values low byte first, and
 * stores pointers as base plus offset. The referencing record is filled in only after its targets
 * have offsets. module_source emits C++ source that declares the same tables as zero-terminated
 * arrays and exports them. Both forms share the row packing of stored_rows and the scan-code count
 * of max_vsc and scan_entry.
 */
#include "layout_image.h"

#include <cstdio>

namespace layouts {

namespace {

class image_writer {
 public:
  image_writer(unsigned pointer_size, std::uint64_t base) : pointer_size_(pointer_size), base_(base) {}

  std::size_t allocate(std::size_t size) {
    // Rounds the current end up to a multiple of 8: with 18 bytes used, the block starts at 24.
    // resize zero-fills, so any field never written stays 0; this supplies list terminators and
    // null pointers.
    const std::size_t at = (bytes_.size() + 7) & ~std::size_t{7};
    bytes_.resize(at + size);
    return at;
  }

  // Writes width bytes, low byte first; at + width must lie inside an allocated block.
  void put(std::size_t at, std::uint64_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) {
      bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
  }
  // A pointer is the block's absolute address, base plus offset, cut to pointer_size bytes.
  void put_pointer(std::size_t at, std::size_t target) { put(at, base_ + target, pointer_size_); }

  unsigned pointer_size() const { return pointer_size_; }
  std::uint64_t address(std::size_t at) const { return base_ + at; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  unsigned pointer_size_;
  std::uint64_t base_;
  std::vector<std::uint8_t> bytes_;
};

// Each entry is 4 bytes: the scan code in byte 0, byte 1 left zero, and the VK in bytes 2 and 3.
// One extra zeroed entry ends the list.
std::size_t write_vsc_list(image_writer& w, const std::vector<vsc_vk>& list) {
  const std::size_t at = w.allocate(4 * (list.size() + 1));
  for (std::size_t i = 0; i < list.size(); ++i) {
    w.put(at + 4 * i, list[i].scan, 1);
    w.put(at + 4 * i + 2, list[i].vk, 2);
  }
  return at;
}

}  // namespace

layout_image build_image(const description& layout, unsigned pointer_size, std::uint64_t base) {
  image_writer w(pointer_size, base);
  const unsigned p = pointer_size;
  // Offset 0 is taken by this header, so no real block starts at 0; that lets dead == 0 below mean
  // no dead-key table.
  w.allocate(16);  // a header, so that the tables do not start at the base
  // The root record: pointers at 0, p, 2p, 6p, 8p and 9p, and the scan count byte at 7p. Its other
  // fields stay zero.
  const std::size_t root = w.allocate(12 * p + 16);

  // Two bytes per modifier key (VK, bits), plus a zero pair at the end: 3 keys take 8 bytes.
  const std::size_t bits = w.allocate(2 * (layout.vk_to_bits.size() + 1));
  for (std::size_t i = 0; i < layout.vk_to_bits.size(); ++i) {
    w.put(bits + 2 * i, layout.vk_to_bits[i].first, 1);
    w.put(bits + 2 * i + 1, layout.vk_to_bits[i].second, 1);
  }
  // A pointer to the bits list, then the highest combination index as 2 bytes, then one column
  // byte per combination. Four mod_numbers store 3; none store 0.
  const std::size_t modifiers = w.allocate(p + 2 + layout.mod_numbers.size());
  w.put_pointer(modifiers, bits);
  w.put(modifiers + p, layout.mod_numbers.empty() ? 0 : layout.mod_numbers.size() - 1, 2);
  for (std::size_t i = 0; i < layout.mod_numbers.size(); ++i) {
    w.put(modifiers + p + 2 + i, layout.mod_numbers[i], 1);
  }

  std::vector<std::size_t> row_blocks;
  for (const char_table& table : layout.tables) {
    const std::vector<stored_row> rows = stored_rows(table);
    // A row is the VK byte, the attributes byte and a 2-byte value per column: 3 columns make
    // 8-byte rows. One extra zeroed row ends each table.
    const std::size_t row_size = 2 + 2 * table.columns;
    const std::size_t at = w.allocate(row_size * (rows.size() + 1));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      w.put(at + r * row_size, rows[r].vk, 1);
      w.put(at + r * row_size + 1, rows[r].attributes, 1);
      for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
        w.put(at + r * row_size + 2 + 2 * c, rows[r].cells[c], 2);
      }
    }
    row_blocks.push_back(at);
  }
  // Each entry is 2p bytes: the row block's pointer, the column count, then the row size. With p =
  // 8, each entry is 16 bytes, and a zeroed entry ends the list.
  const std::size_t list = w.allocate(2 * p * (layout.tables.size() + 1));
  for (std::size_t i = 0; i < layout.tables.size(); ++i) {
    w.put_pointer(list + 2 * p * i, row_blocks[i]);
    w.put(list + 2 * p * i + p, layout.tables[i].columns, 1);
    w.put(list + 2 * p * i + p + 1, 2 + 2 * layout.tables[i].columns, 1);
  }

  std::size_t dead = 0;
  if (!layout.dead_keys.empty()) {
    dead = w.allocate(8 * (layout.dead_keys.size() + 1));
    for (std::size_t i = 0; i < layout.dead_keys.size(); ++i) {
      const dead_key& d = layout.dead_keys[i];
      // The accent goes in the high 16 bits and the base in the low 16, so accent 0x0301 over base
      // 0x0061 packs to 0x03010061. The composed value follows at +4.
      w.put(dead + 8 * i, (std::uint32_t{d.accent} << 16) | d.base, 4);
      w.put(dead + 8 * i + 4, d.composed, 2);
    }
  }

  const unsigned count = layout.max_vsc();
  // count entries of 2 bytes plus a zero entry at the end.
  const std::size_t scans = w.allocate(2 * count + 2);
  for (unsigned s = 0; s < count; ++s) {
    w.put(scans + 2 * s, layout.scan_entry(s), 2);
  }
  const std::size_t e0 = write_vsc_list(w, layout.e0);
  const std::size_t e1 = write_vsc_list(w, layout.e1);

  // Only now are all target offsets known. When there are no dead keys, the dead-key pointer at 2p
  // stays zero.
  w.put_pointer(root, modifiers);
  w.put_pointer(root + p, list);
  if (dead != 0) {
    w.put_pointer(root + 2 * p, dead);
  }
  w.put_pointer(root + 6 * p, scans);
  w.put(root + 7 * p, count, 1);
  w.put_pointer(root + 8 * p, e0);
  w.put_pointer(root + 9 * p, e1);

  layout_image image;
  image.base = base;
  // The root is the block right after the 16-byte header, so this is base + 16.
  image.tables = w.address(root);
  image.bytes = w.take();
  return image;
}

namespace {

// Zero-padded upper-case hex: hex(0x1B, 2) gives "0x1B" and hex(5, 4) gives "0x0005". Wider values
// are printed in full, not cut.
std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string vsc_list_source(const std::string& name, const std::vector<vsc_vk>& list) {
  std::string s = "const kbd::vsc_vk " + name + "[] = {\n";
  for (const vsc_vk& e : list) {
    s += "    {" + hex(e.scan, 2) + ", " + hex(e.vk, 4) + "},\n";
  }
  return s + "    {0, 0},\n};\n\n";
}

}  // namespace

// Emits the same tables as build_image: zero-terminated arrays, with the root record's fields in
// the same order. The form chooses the records type and the export's return type.
std::string module_source(const description& layout, module_form form) {
  const bool wow64 = form == module_form::wow64;
  std::string s =
      "// Generated from a layout description by the layout generator.\n"
      "#include <cstdint>\n\n#include \"keyboard/kbd_records.h\"\n\n"
      "#if defined(_WIN32)\n#define LAYOUT_EXPORT __declspec(dllexport)\n#else\n"
      "#define LAYOUT_EXPORT __attribute__((visibility(\"default\")))\n#endif\n\nnamespace {\n\n";
  s += std::string("using records = kbd::") + (wow64 ? "wow64_records" : "own_records") + ";\n\n";

  s += "const kbd::vk_to_bit vk_to_bits[] = {\n";
  for (const auto& [vk, bit] : layout.vk_to_bits) {
    s += "    {" + hex(vk, 2) + ", " + std::to_string(bit) + "},\n";
  }
  s += "    {0, 0},\n};\n\n";
  // At least one combination, so the array type is never zero-sized. With no mod_numbers, this
  // emits modifiers<1> with highest index 0 and the column list {0}.
  const std::size_t combinations = layout.mod_numbers.empty() ? 1 : layout.mod_numbers.size();
  s += "const records::modifiers<" + std::to_string(combinations) + "> char_modifiers = {{vk_to_bits}, " +
       std::to_string(combinations - 1) + ", {";
  for (std::size_t i = 0; i < combinations; ++i) {
    s += (i ? ", " : "") + std::to_string(i < layout.mod_numbers.size() ? layout.mod_numbers[i] : 0);
  }
  s += "}};\n\n";

  for (std::size_t t = 0; t < layout.tables.size(); ++t) {
    const unsigned columns = layout.tables[t].columns;
    const std::string type = "kbd::vk_to_wchars<" + std::to_string(columns) + ">";
    s += "const " + type + " rows_" + std::to_string(t) + "[] = {\n";
    for (const stored_row& r : stored_rows(layout.tables[t])) {
      s += "    {" + hex(r.vk, 2) + ", " + hex(r.attributes, 2) + ", {";
      for (std::size_t c = 0; c < r.cells.size(); ++c) {
        s += (c ? ", " : "") + hex(r.cells[c], 4);
      }
      s += "}},\n";
    }
    s += "    {0, 0, {}},\n};\n\n";
  }
  s += "const records::vk_to_wchar_table vk_to_wchar_tables[] = {\n";
  for (std::size_t t = 0; t < layout.tables.size(); ++t) {
    const unsigned columns = layout.tables[t].columns;
    s += "    {{rows_" + std::to_string(t) + "}, " + std::to_string(columns) + ", " +
         std::to_string(2 + 2 * columns) + "},\n";
  }
  s += "    {{nullptr}, 0, 0},\n};\n\n";

  if (!layout.dead_keys.empty()) {
    s += "const kbd::dead_key dead_keys[] = {\n";
    for (const dead_key& d : layout.dead_keys) {
      // Same packing as the image's dead-key entries: accent in the high half, base in the low
      // half.
      s += "    {" + hex((unsigned{d.accent} << 16) | d.base, 8) + ", " + hex(d.composed, 4) + ", 0},\n";
    }
    s += "    {0, 0, 0},\n};\n\n";
  }

  const unsigned count = layout.max_vsc();
  s += "const std::uint16_t vsc_to_vk[] = {\n";
  // count comes from max_vsc, as in build_image, so both forms have the same length and the same
  // trailing 0.
  for (unsigned scan = 0; scan < count; ++scan) {
    s += "    " + hex(layout.scan_entry(scan), 4) + ",\n";
  }
  s += "    0,\n};\n\n";
  s += vsc_list_source("vsc_to_vk_e0", layout.e0);
  s += vsc_list_source("vsc_to_vk_e1", layout.e1);

  // Every pointer is braced, since in the WOW64 form it is a record of its own.
  s += "const records::kbd_tables layout_tables = {\n    {&char_modifiers}, {vk_to_wchar_tables}, {";
  // A null pointer stands in when there are no dead keys, just as the image leaves that field
  // zero.
  s += layout.dead_keys.empty() ? "nullptr" : "dead_keys";
  s += "}, {nullptr}, {nullptr}, {nullptr},\n    {vsc_to_vk}, " + std::to_string(count) +
       ", {vsc_to_vk_e0}, {vsc_to_vk_e1}, 0, 0, 0, {nullptr}, 0, 0,\n};\n\n}  // namespace\n\n";
  // In the WOW64 form, the address is returned as a 64-bit integer rather than as a pointer.
  if (wow64) {
    s += "extern \"C\" LAYOUT_EXPORT std::uint64_t KbdLayerDescriptor() {\n  return "
         "reinterpret_cast<std::uintptr_t>(&layout_tables);\n}\n";
  } else {
    s += "extern \"C\" LAYOUT_EXPORT const records::kbd_tables* KbdLayerDescriptor() {\n  return "
         "&layout_tables;\n}\n";
  }
  return s;
}

}  // namespace layouts
