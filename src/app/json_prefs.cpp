#include "app/json_prefs.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/uuid/uuid_generators.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "app/json_depth.h"
#include "base/bounded_file.h"

namespace {

const char* const auto_enabled_key = "auto.enabled";
const char* const language_pair_key = "auto.languagePair";
const char* const last_version_key = "user.last_version";
const char* const older_last_version_key = "user.latestUsedVersion";

// The settings file holds a few hundred bytes; a file of more is damaged. The limit keeps a file grown
// without bound from exhausting the memory of the 32-bit program or delaying its start.
constexpr std::size_t size_limit = 1024 * 1024;
// The program's own keys lie two levels deep. A file nested deeper is damaged: the limit keeps the recursive
// JSON reader and writer far from the end of the stack, and the pretty-printed file, whose indentation grows
// with the square of its depth, small.
constexpr std::size_t depth_limit = 64;

const char* bool_text(bool value) {
  return value ? "true" : "false";
}

// Writes text to a fresh file at path; true when every byte reached the file.
bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::out | std::ios::trunc);
  file << text;
  file.close();
  return !file.fail();
}

}  // namespace

json_prefs::json_prefs(std::filesystem::path file) : file_(std::move(file)) {}

bool json_prefs::load() {
  const base::bounded_file file = base::read_bounded_file(file_, size_limit);
  using outcome = base::bounded_file::outcome;
  if (file.result == outcome::missing) {
    return true;
  }
  if (file.result == outcome::not_a_file) {
    keep_file_ = true;
    return true;
  }
  if (file.result == outcome::read && json_nesting_within(file.bytes, depth_limit)) {
    try {
      std::istringstream json(file.bytes);
      boost::property_tree::ptree loaded;
      boost::property_tree::read_json(json, loaded);
      tree_.swap(loaded);
      return true;
    } catch (const std::exception&) {
    }
  }
  keep_file_ = !base::set_aside_damaged(file_);
  return true;
}

bool json_prefs::save() {
  if (keep_file_) {
    return true;
  }
  std::ostringstream text;
  try {
    boost::property_tree::write_json(text, tree_, true);
  } catch (const boost::property_tree::ptree_error&) {
    return true;
  }
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  std::error_code error;
  if (!write_file(temporary, text.str())) {
    std::filesystem::remove(temporary, error);
    return true;
  }
  std::filesystem::rename(temporary, file_, error);
  if (error) {
    std::filesystem::remove(temporary, error);
  }
  return true;
}

std::optional<bool> json_prefs::read_bool(const std::string& key) const {
  const auto value = tree_.get_optional<bool>(key);
  return value ? std::optional<bool>(*value) : std::nullopt;
}

bool json_prefs::auto_enabled() const {
  return read_bool(auto_enabled_key).value_or(true);
}

void json_prefs::set_auto_enabled(bool enabled) {
  tree_.put(auto_enabled_key, bool_text(enabled));
}

bool json_prefs::singleshift_enabled() const {
  return read_bool(singleshift_key_).value_or(true);
}

void json_prefs::set_singleshift_enabled(bool enabled) {
  tree_.put(singleshift_key_, bool_text(enabled));
}

bool json_prefs::has_singleshift_enabled() const {
  return read_bool(singleshift_key_).has_value();
}

void json_prefs::reset_singleshift_enabled() {
  tree_.put(singleshift_key_, "--");
}

std::pair<std::string, std::string> json_prefs::language_pair() const {
  const auto text = tree_.get<std::string>(language_pair_key, "en-el");
  std::vector<std::string> pieces;
  boost::split(pieces, text, boost::is_any_of("-"), boost::token_compress_on);
  return {pieces.front(), pieces.back()};
}

void json_prefs::set_language_pair(const std::pair<std::string, std::string>& pair) {
  tree_.put(language_pair_key, pair.first + "-" + pair.second);
}

void json_prefs::set_last_version(const std::string& version) {
  tree_.put(last_version_key, version);
}

std::string json_prefs::last_version() const {
  if (const auto version = tree_.get_optional<std::string>(last_version_key)) {
    return *version;
  }
  return tree_.get<std::string>(older_last_version_key, "");
}

bool json_prefs::is_update_declined(const std::string& source, const std::string& destination) const {
  return !source.empty() && !destination.empty() &&
         source == tree_.get<std::string>(decline_source_key_, "") &&
         destination == tree_.get<std::string>(decline_destination_key_, "");
}

void json_prefs::set_update_declined(const std::string& source, const std::string& destination) {
  tree_.put(decline_source_key_, source);
  tree_.put(decline_destination_key_, destination);
}

std::string json_prefs::install_id() {
  auto id = tree_.get<std::string>(install_id_key_, "");
  if (!id.empty()) {
    return id;
  }
  id = boost::uuids::to_string(boost::uuids::random_generator()());
  tree_.put(install_id_key_, id);
  save();
  return id;
}
