#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "engine/prefs.h"

// Settings kept as a tree of texts with dotted keys, stored as the JSON file "appconfig.json".
class json_prefs : public prefs {
 public:
  // An empty path keeps the settings in memory only: nothing is read, and no save succeeds.
  explicit json_prefs(std::filesystem::path file);

  // Replaces the settings with the file's content when the whole file parses; otherwise keeps them. A file
  // that cannot be opened or read (its rights, another program holding it without sharing) is left as it
  // is. A damaged file (not JSON, over 1 MiB, nested over 64 levels, or of a shape the program's keys cannot
  // be written into: an outermost value that is no object, or one of the program's objects or values of
  // another kind) is moved aside, to "appconfig.json.damaged" or the next free name after it
  // (os::set_aside_damaged), for the next save to replace it. Throws nothing.
  bool load() override;
  // Writes the whole tree, within 1 MiB, to a temporary file beside the settings file and renames it over the
  // settings file, so the file is replaced whole or not at all. A file changed since the program last read
  // or wrote it (another program wrote it meanwhile) is read first: its settings are kept and the settings
  // changed since the last save that succeeded are put over them; a damaged one is moved aside as at load.
  // Leaves alone what it cannot read or move aside now (a file it cannot open, a folder in the file's place,
  // a damaged file that cannot be moved). False when the file was not written: the settings then stay
  // unsaved for the next save.
  bool save() override;
  // True when a setting was changed after the last save that succeeded.
  bool has_unsaved_changes() const;

  bool auto_enabled() const override;
  void set_auto_enabled(bool enabled) override;

  bool singleshift_enabled() const override;
  void set_singleshift_enabled(bool enabled) override;
  bool has_singleshift_enabled() const override;
  void reset_singleshift_enabled() override;

  std::pair<std::string, std::string> language_pair() const override;
  void set_language_pair(const std::pair<std::string, std::string>& pair) override;

  void set_last_version(const std::string& version) override;
  std::string last_version() const override;

  bool is_update_declined(const std::string& source, const std::string& destination) const override;
  void set_update_declined(const std::string& source, const std::string& destination) override;

  std::string install_id() override;

 private:
  std::optional<bool> read_bool(const char* key) const;
  void put(const char* key, const std::string& value);

  std::filesystem::path file_;
  boost::property_tree::ptree tree_;
  // The settings put since the last save that succeeded, each key once, in the order first put.
  std::vector<std::pair<std::string, std::string>> changes_;
  // The fingerprint of what the file held when the program last read or wrote it; none when it read none.
  std::optional<std::uint64_t> seen_;
};
