#include "layout_description.h"

#include <fstream>
#include <sstream>

#include "../../src/keyboard/kbd_records.h"

namespace layouts {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& line) {
  throw parse_error(what + ": " + line);
}

unsigned parse_hex(const std::string& token, unsigned max, const std::string& line) {
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(token, &used, 16);
  } catch (const std::exception&) {
    fail("not a hexadecimal number", line);
  }
  if (used != token.size() || value > max) {
    fail("hexadecimal number out of range", line);
  }
  return static_cast<unsigned>(value);
}

unsigned parse_decimal(const std::string& token, unsigned max, const std::string& line) {
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(token, &used, 10);
  } catch (const std::exception&) {
    fail("not a number", line);
  }
  if (used != token.size() || value > max) {
    fail("number out of range", line);
  }
  return static_cast<unsigned>(value);
}

// One code point from UTF-8, or U+XXXX; only characters of the Basic Multilingual Plane fit a table cell.
char16_t parse_char(const std::string& token, const std::string& line) {
  if (token.size() > 2 && token.compare(0, 2, "U+") == 0) {
    return static_cast<char16_t>(parse_hex(token.substr(2), 0xFFFF, line));
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(token.data());
  std::size_t length = 0;
  unsigned value = 0;
  if (token.empty()) {
    fail("empty character", line);
  } else if (bytes[0] < 0x80) {
    length = 1;
    value = bytes[0];
  } else if ((bytes[0] & 0xE0) == 0xC0) {
    length = 2;
    value = bytes[0] & 0x1F;
  } else if ((bytes[0] & 0xF0) == 0xE0) {
    length = 3;
    value = bytes[0] & 0x0F;
  } else {
    fail("character outside the Basic Multilingual Plane", line);
  }
  if (token.size() != length) {
    fail("a cell holds one character", line);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) {
      fail("malformed UTF-8", line);
    }
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  return static_cast<char16_t>(value);
}

cell parse_cell(const std::string& token, const std::string& line) {
  if (token == "none") {
    return {cell::kind::none, 0};
  }
  if (token == "lgtr") {
    return {cell::kind::ligature, 0};
  }
  if (token.compare(0, 5, "dead:") == 0) {
    return {cell::kind::dead, parse_char(token.substr(5), line)};
  }
  return {cell::kind::character, parse_char(token, line)};
}

std::uint8_t parse_attributes(const std::string& token, const std::string& line) {
  std::uint8_t attributes = 0;
  if (token == "-") {
    return attributes;
  }
  std::stringstream parts(token);
  std::string part;
  while (std::getline(parts, part, ',')) {
    if (part == "caps") {
      attributes |= kbd::caplok;
    } else if (part == "sgcaps") {
      attributes |= kbd::sgcaps;
    } else {
      fail("unknown attribute", line);
    }
  }
  return attributes;
}

std::uint8_t parse_vk(const std::string& token, const std::string& line) {
  const std::optional<std::uint8_t> vk = vk_by_name(token);
  if (!vk) {
    fail("unknown virtual key", line);
  }
  return *vk;
}

std::uint16_t parse_scan_flags(const std::vector<std::string>& tokens,
                               std::size_t from,
                               const std::string& line) {
  std::uint16_t flags = 0;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    if (tokens[i] == "ext") {
      flags |= kbd::kbdext;
    } else if (tokens[i] == "multivk") {
      flags |= kbd::kbdmultivk;
    } else if (tokens[i] == "special") {
      flags |= kbd::kbdspecial;
    } else if (tokens[i] == "numpad") {
      flags |= kbd::kbdnumpad;
    } else {
      fail("unknown scan-code flag", line);
    }
  }
  return flags;
}

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw parse_error("cannot read " + file.string());
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

class parser {
 public:
  explicit parser(std::filesystem::path folder) : folder_(std::move(folder)) {}

  void parse(const std::string& text, int depth) {
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      std::stringstream words(line);
      std::vector<std::string> tokens;
      for (std::string word; words >> word;) {
        tokens.push_back(word);
      }
      if (!tokens.empty() && tokens[0][0] != '#') {
        parse_line(tokens, line, depth);
      }
    }
  }

  description result;

 private:
  void parse_line(const std::vector<std::string>& t, const std::string& line, int depth) {
    const std::string& key = t[0];
    if (key == "include" && t.size() == 2) {
      if (depth > 4) {
        fail("includes nested too deeply", line);
      }
      parse(read_text(folder_ / t[1]), depth + 1);
    } else if (key == "id" && t.size() == 2) {
      result.id = t[1];
    } else if (key == "vk_to_bit" && t.size() == 3) {
      result.vk_to_bits.emplace_back(parse_vk(t[1], line),
                                     static_cast<std::uint8_t>(parse_decimal(t[2], 0xFF, line)));
    } else if (key == "modifiers" && t.size() >= 2) {
      result.mod_numbers.clear();
      for (std::size_t i = 1; i < t.size(); ++i) {
        result.mod_numbers.push_back(static_cast<std::uint8_t>(parse_decimal(t[i], 0xFF, line)));
      }
    } else if (key == "scan_count" && t.size() == 2) {
      result.scan_count = parse_decimal(t[1], 0xFF, line);
    } else if (key == "scan" && t.size() >= 3) {
      result.scans[static_cast<std::uint8_t>(parse_hex(t[1], 0xFF, line))] =
          static_cast<std::uint16_t>(parse_vk(t[2], line) | parse_scan_flags(t, 3, line));
    } else if ((key == "e0" || key == "e1") && t.size() >= 3) {
      const vsc_vk entry{static_cast<std::uint8_t>(parse_hex(t[1], 0xFF, line)),
                         static_cast<std::uint16_t>(parse_vk(t[2], line) | parse_scan_flags(t, 3, line))};
      if (entry.scan == 0) {
        fail("scan code 0 ends the list", line);
      }
      (key == "e0" ? result.e0 : result.e1).push_back(entry);
    } else if (key == "table" && t.size() == 2) {
      const unsigned columns = parse_decimal(t[1], 16, line);
      if (columns == 0) {
        fail("a table has at least one column", line);
      }
      result.tables.push_back({static_cast<std::uint8_t>(columns), {}});
    } else if (key == "deadkey" && t.size() == 4) {
      result.dead_keys.push_back({parse_char(t[1], line), parse_char(t[2], line), parse_char(t[3], line)});
    } else if (vk_by_name(key)) {
      parse_row(t, line);
    } else {
      fail("unknown line", line);
    }
  }

  void parse_row(const std::vector<std::string>& t, const std::string& line) {
    if (result.tables.empty()) {
      fail("a row before any table", line);
    }
    char_table& table = result.tables.back();
    if (t.size() != 2u + table.columns) {
      fail("wrong number of cells", line);
    }
    row r{parse_vk(t[0], line), parse_attributes(t[1], line), {}};
    for (std::size_t i = 2; i < t.size(); ++i) {
      r.cells.push_back(parse_cell(t[i], line));
    }
    table.rows.push_back(std::move(r));
  }

  std::filesystem::path folder_;
};

}  // namespace

unsigned description::max_vsc() const {
  if (scan_count) {
    return *scan_count;
  }
  return scans.empty() ? 0 : scans.rbegin()->first + 1u;
}

std::uint16_t description::scan_entry(unsigned scan) const {
  const auto it = scans.find(static_cast<std::uint8_t>(scan));
  return scan <= 0xFF && it != scans.end() ? it->second : kbd::continuation_vk;
}

std::vector<stored_row> stored_rows(const char_table& table) {
  std::vector<stored_row> rows;
  for (const row& r : table.rows) {
    stored_row own{r.vk, r.attributes, {}};
    stored_row accents{kbd::continuation_vk, 0, {}};
    bool has_dead = false;
    for (const cell& c : r.cells) {
      switch (c.type) {
        case cell::kind::character:
          own.cells.push_back(c.value);
          break;
        case cell::kind::none:
          own.cells.push_back(kbd::wch_none);
          break;
        case cell::kind::ligature:
          own.cells.push_back(kbd::wch_lgtr);
          break;
        case cell::kind::dead:
          own.cells.push_back(kbd::wch_dead);
          break;
      }
      accents.cells.push_back(c.type == cell::kind::dead ? c.value : kbd::wch_none);
      has_dead = has_dead || c.type == cell::kind::dead;
    }
    rows.push_back(std::move(own));
    if (has_dead) {
      rows.push_back(std::move(accents));
    }
  }
  return rows;
}

description parse_description(const std::string& text, const std::filesystem::path& folder) {
  parser p(folder);
  p.parse(text, 0);
  return std::move(p.result);
}

description read_description(const std::filesystem::path& file) {
  return parse_description(read_text(file), file.parent_path());
}

}  // namespace layouts
