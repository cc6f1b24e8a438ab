/*
 * Tests the embedded UI archive against the files it was built from and against damaged copies.
 * The archive is little-endian: a header with the node count at byte 4, then that many 8-byte
 * path-tree nodes from byte 8, then a 32-bit item count, then an item table. The table holds
 * 12-byte entries of offset, stored size and original size, where a nonzero original size marks a
 * packed item. The helpers below read and write these fields directly, so each test can check the
 * layout or corrupt one field and then look items up through ui_archive_reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ui_archive.h"
#include "app/ui_archive_format.h"

namespace kestrune {
namespace {

namespace format = ui_archive_format;
using bytes = std::vector<std::uint8_t>;

// Listed in the order of the archive's item table: tests take table entry i as the item at index i
// here, so a new UI file must go in at its table position.
const std::vector<std::string> item_paths = {"accessibility.htm",    "common/accessibility.png",
                                             "common/close.svg",     "common/done.svg",
                                             "common/email.svg",     "common/facebook.svg",
                                             "common/fav-96.png",    "common/hangout.svg",
                                             "common/instagram.svg", "common/open-book.svg",
                                             "common/question.svg",  "common/telegram.svg",
                                             "common/twitter.svg",   "common/view.js",
                                             "common/vk.svg",        "dashboard/autoswitching.svg",
                                             "dashboard/email.svg",  "dashboard/shift.svg",
                                             "dashboard.htm",        "date.htm",
                                             "layouts.htm",          "notification/tray.png",
                                             "notification.htm",     "plexui.tis",
                                             "singleshift.htm",      "update.htm"};

// Widens byte by byte, which gives correct UTF-16 only for ASCII text such as these paths.
std::u16string u16(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return bytes(std::istreambuf_iterator<char>(in), {});
}

bytes embedded() {
  const auto [data, size] = ui_archive();
  return bytes(data, data + size);
}

// Writes v least significant byte first, the byte order the archive uses.
void put_u32(bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

std::uint32_t u32(const bytes& b, std::size_t at) {
  // The top byte is widened to uint32_t before its shift, so a byte of 0x80 or more does not shift
  // into the sign bit of int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Where the item table starts in an archive.
std::size_t table_at(const bytes& archive) {
  // 8 header bytes before the nodes, 8 bytes per node, then the 4-byte item count; with 40 nodes
  // the table starts at 12 + 320 = 332.
  return 12 + 8 * std::size_t{u32(archive, 4)};
}

std::size_t index_of(const std::string& path) {
  // Gives item_paths.size() for a path that is not in the list.
  return std::find(item_paths.begin(), item_paths.end(), path) - item_paths.begin();
}

TEST(UiArchive, EveryItemReadsBackAsTheFileInUi) {
  const bytes archive = embedded();
  ui_archive_reader reader(archive.data(), archive.size());
  ASSERT_TRUE(reader.valid());
  // The item count sits in the 4 bytes just before the item table.
  EXPECT_EQ(u32(archive, table_at(archive) - 4), item_paths.size());
  for (const auto& path : item_paths) {
    SCOPED_TRACE(path);
    const auto item = reader.find(u16(path));
    ASSERT_TRUE(item.has_value());
    // Each item must equal, byte for byte, the file of the same path under KESTRUNE_UI_DIR.
    EXPECT_EQ(*item, read_file(std::string(KESTRUNE_UI_DIR) + "/" + path));
    EXPECT_EQ(reader.find(u16(path)), item) << "a kept item is yielded again";
  }
}

TEST(UiArchive, BuiltFileMatchesTheEmbeddedBytes) {
  EXPECT_EQ(read_file(KESTRUNE_UI_ARCHIVE), embedded());
}

TEST(UiArchive, ItemOrderAndTreeRebuildNodeForNode) {
  const bytes archive = embedded();
  std::vector<std::u16string> paths;
  for (const auto& p : item_paths) {
    paths.push_back(u16(p));
  }
  const auto tree = format::build_path_tree(paths);
  ASSERT_TRUE(tree.has_value());
  // The stored node count must match the tree rebuilt from the same paths in the same order, so
  // the order of the paths is part of the format.
  ASSERT_EQ(u32(archive, 4), tree->size());
  for (std::size_t i = 0; i < tree->size(); ++i) {
    const std::size_t at = 8 + 8 * i;
    // Each stored node is one char16_t followed by three int16_t links, each two bytes
    // little-endian.
    const format::node stored{static_cast<char16_t>(archive[at] | (archive[at + 1] << 8)),
                              static_cast<std::int16_t>(archive[at + 2] | (archive[at + 3] << 8)),
                              static_cast<std::int16_t>(archive[at + 4] | (archive[at + 5] << 8)),
                              static_cast<std::int16_t>(archive[at + 6] | (archive[at + 7] << 8))};
    EXPECT_EQ(stored, (*tree)[i]) << "node " << i;
  }
}

TEST(UiArchive, LookupFoldsCaseAndFindsNoPrefixOrExtension) {
  const bytes archive = embedded();
  ui_archive_reader reader(archive.data(), archive.size());
  // Compared as optionals, so both spellings must yield the same bytes.
  EXPECT_EQ(reader.find(u"Dashboard.HTM"), reader.find(u"dashboard.htm"));
  EXPECT_TRUE(reader.find(u"COMMON/Close.svg").has_value());
  // Only a full path matches: a folder name, a cut or lengthened name, a leading or trailing slash
  // and the empty path all find nothing.
  for (const char16_t* missing : {u"common", u"common/", u"dashboard.ht", u"dashboard.htmx",
                                  u"dashboard.htm/", u"", u"/dashboard.htm", u"nothing.htm"}) {
    EXPECT_FALSE(reader.find(missing).has_value());
  }
}

TEST(UiArchive, PackedItemsUnpackToTheirOriginalSize) {
  const bytes archive = embedded();
  std::size_t packed = 0;
  for (std::size_t i = 0; i < item_paths.size(); ++i) {
    const std::size_t entry = table_at(archive) + 12 * i;
    // The original size is an entry's third field, 8 bytes in; zero means the item is stored as
    // is.
    const std::uint32_t original = u32(archive, entry + 8);
    if (original != 0) {
      ++packed;
      ui_archive_reader reader(archive.data(), archive.size());
      EXPECT_EQ(reader.find(u16(item_paths[i]))->size(), original);
    }
  }
  EXPECT_GT(packed, 0u) << "the pages are text and pack smaller";
}

TEST(UiArchive, LzfRoundTripsAndRejectsDamagedBlocks) {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    text += "line " + std::to_string(i % 17) + " of the page;\n";
  }
  const bytes original(text.begin(), text.end());
  const bytes block = format::lzf_pack(original.data(), original.size());
  // The text repeats 17 different lines, so packing must shrink it.
  ASSERT_LT(block.size(), original.size());
  EXPECT_EQ(format::lzf_unpack(block.data(), block.size(), original.size()), original);

  const bytes short_run = {0x01, 'a'};                  // a literal run past the block's end
  const bytes before_start = {0x00, 'a', 0x20, 0x05};   // a back reference before the output's start
  const bytes cut_reference = {0x00, 'a', 0x20};        // a back reference without its distance byte
  const bytes overlap = {0x00, 'a', 0xe0, 0x00, 0x00};  // 'a' then nine copies of it, overlapping
  EXPECT_FALSE(format::lzf_unpack(short_run.data(), short_run.size(), 2));
  EXPECT_FALSE(format::lzf_unpack(before_start.data(), before_start.size(), 4));
  EXPECT_FALSE(format::lzf_unpack(cut_reference.data(), cut_reference.size(), 4));
  EXPECT_EQ(format::lzf_unpack(overlap.data(), overlap.size(), 10), bytes(10, 'a'));
  // unpack must produce exactly the size it is given; this block gives 10 bytes, so both 9 and 11
  // are refused.
  EXPECT_FALSE(format::lzf_unpack(overlap.data(), overlap.size(), 9)) << "more output than the original size";
  EXPECT_FALSE(format::lzf_unpack(overlap.data(), overlap.size(), 11))
      << "less output than the original size";
  EXPECT_FALSE(format::lzf_unpack(overlap.data(), overlap.size(), std::size_t{1} << 40))
      << "an announced size far beyond what the block can give";
  // Dropping the last byte of a good block must be refused as well.
  EXPECT_FALSE(format::lzf_unpack(block.data(), block.size() - 1, original.size()));
}

struct damage {
  const char* what;
  // Changes one archive in place; each case damages a single field, most of them in
  // dashboard.htm's table entry.
  void (*apply)(bytes&);
};

TEST(UiArchive, DamagedArchivesGiveNoItem) {
  const std::size_t page = index_of("dashboard.htm");
  const damage cases[] = {
      {"bad magic", [](bytes& a) { a[2] = 'X'; }},
      {"cut inside the header", [](bytes& a) { a.resize(6); }},
      {"node count past the end", [](bytes& a) { put_u32(a, 4, 0x7fffffff); }},
      {"item count past the end", [](bytes& a) { put_u32(a, table_at(a) - 4, 0x10000000); }},
      {"item offset past the end",
       [](bytes& a) {
         put_u32(a, table_at(a) + 12 * index_of("dashboard.htm"), static_cast<std::uint32_t>(a.size() + 1));
       }},
      {"item offset inside the tables",
       [](bytes& a) { put_u32(a, table_at(a) + 12 * index_of("dashboard.htm"), 0); }},
      {"stored size past the end",
       [](bytes& a) { put_u32(a, table_at(a) + 12 * index_of("dashboard.htm") + 4, 0xfffffff0u); }},
      {"wrong original size",
       [](bytes& a) {
         const std::size_t e = table_at(a) + 12 * index_of("dashboard.htm") + 8;
         put_u32(a, e, u32(a, e) + 1);
       }},
      {"cut inside the item",
       [](bytes& a) {
         const std::size_t e = table_at(a) + 12 * index_of("dashboard.htm");
         // Cuts the archive so it ends one byte before the item's last stored byte, found as the
         // offset plus the stored size.
         a.resize(u32(a, e) + u32(a, e + 4) - 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bytes archive = embedded();
    // The wrong-original-size case only makes sense for a packed item, so the page must be packed.
    ASSERT_NE(u32(archive, table_at(archive) + 12 * page + 8), 0u) << "the settings page is packed";
    c.apply(archive);
    ui_archive_reader reader(archive.data(), archive.size());
    EXPECT_FALSE(reader.find(u"dashboard.htm").has_value());
  }
}

TEST(UiArchive, DamagedTreeLinksFindNothingAndNeverLoop) {
  bytes archive = embedded();
  const std::size_t nodes = u32(archive, 4);
  // Every link of every node pointed at the node itself, past the node array, or at no item.
  for (std::int16_t link : {std::int16_t{0}, static_cast<std::int16_t>(nodes), std::int16_t{-1}}) {
    bytes damaged = archive;
    for (std::size_t i = 0; i < nodes; ++i) {
      const std::size_t at = 8 + 8 * i;
      // Offsets 2, 4 and 6 of a node hold its three int16 links; offset 0, its character, is left
      // alone.
      for (std::size_t f = 2; f < 8; f += 2) {
        damaged[at + f] = static_cast<std::uint8_t>(link & 0xff);
        damaged[at + f + 1] = static_cast<std::uint8_t>((link >> 8) & 0xff);
      }
    }
    ui_archive_reader reader(damaged.data(), damaged.size());
    EXPECT_FALSE(reader.find(u"dashboard.htm").has_value());
    EXPECT_FALSE(reader.find(u"zzz").has_value());
  }
  // Twelve bytes: the header's first four, a node count of 0 at byte 4 and an item count of 0 at
  // byte 8, so the item table starts at 12 + 0 and is empty.
  const bytes empty_archive = {'S', 'A', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ui_archive_reader reader(empty_archive.data(), empty_archive.size());
  EXPECT_TRUE(reader.valid());
  EXPECT_FALSE(reader.find(u"dashboard.htm").has_value());
}

}  // namespace
}  // namespace kestrune
