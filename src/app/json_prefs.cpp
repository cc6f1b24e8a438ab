#include "app/json_prefs.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/uuid/uuid_generators.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "app/json_depth.h"
#include "base/fingerprint.h"
#include "os/bounded_file.h"
#include "os/replace_file.h"

namespace {

using boost::property_tree::ptree;

const char* const auto_enabled_key = "auto.enabled";
const char* const language_pair_key = "auto.languagePair";
const char* const last_version_key = "user.last_version";
const char* const older_last_version_key = "user.latestUsedVersion";
const char* const install_id_key = "user.install_id";
const char* const decline_source_key = "update.decline_src_ver";
const char* const decline_destination_key = "update.decline_dst_ver";
const char* const singleshift_key = "singleshift.enabled";

// Every key the program reads or writes: a value inside an object of the outermost one.
const char* const program_keys[] = {auto_enabled_key,        language_pair_key, last_version_key,
                                    older_last_version_key,  install_id_key,    decline_source_key,
                                    decline_destination_key, singleshift_key};

// The settings file holds a few hundred bytes; a file of more is damaged. The limit keeps a file grown
// without bound from exhausting the memory of the 32-bit program or delaying its start. The writer keeps
// within it too, so that the program never writes what it would then reject.
constexpr std::size_t size_limit = 1024 * 1024;
// The program's own keys lie two levels deep. A file nested deeper is damaged: the limit keeps the recursive
// JSON reader and writer far from the end of the stack, and the pretty-printed file, whose indentation grows
// with the square of its depth, small.
constexpr std::size_t depth_limit = 64;

const char* bool_text(bool value) {
  return value ? "true" : "false";
}

// True when every one of the program's keys present in the tree can take the program's value: its object is
// an object (not a value, and not an array, whose members have empty keys) and the key itself is a value.
// Any other shape could not be written back once the program sets the key.
bool program_keys_in_shape(const ptree& tree) {
  for (const std::string_view key : program_keys) {
    const std::size_t dot = key.find('.');
    const std::string object_name(key.substr(0, dot));
    const std::string value_name(key.substr(dot + 1));
    for (auto [object, objects_end] = tree.equal_range(object_name); object != objects_end; ++object) {
      const ptree& members = object->second;
      if (!members.data().empty() || members.count("") != 0)
        return false;
      for (auto [value, values_end] = members.equal_range(value_name); value != values_end; ++value) {
        if (!value->second.empty())
          return false;
      }
    }
  }
  return true;
}

// Only the program's own keys of the tree.
ptree program_part(const ptree& tree) {
  ptree own;
  for (const char* key : program_keys) {
    if (const auto value = tree.get_optional<std::string>(key))
      own.put(key, *value);
  }
  return own;
}

std::optional<std::string> json_text(const ptree& tree, bool pretty) {
  std::ostringstream text;
  try {
    boost::property_tree::write_json(text, tree, pretty);
  } catch (const boost::property_tree::ptree_error&) {
    return std::nullopt;
  }
  return text.str();
}

// The file's text within the reader's limit: pretty printed; compact when that is too long (long arrays of
// other programs' members grow most); and when even that is too long (escapes make "/" two bytes and a
// control character six), the program's own keys alone. None when not even they fit.
std::optional<std::string> text_to_save(const ptree& tree) {
  const ptree own = program_part(tree);
  const std::pair<const ptree*, bool> forms[] = {{&tree, true}, {&tree, false}, {&own, true}};
  for (const auto& [part, pretty] : forms) {
    std::optional<std::string> text = json_text(*part, pretty);
    if (text && text->size() <= size_limit)
      return text;
  }
  return std::nullopt;
}

// The settings of a file read whole: none when it is damaged (not JSON, over the limit, nested too deep, or
// of a shape the program's keys cannot be written into or back within the limit).
std::optional<ptree> parse_settings(const os::bounded_file& file) {
  if (file.result != os::bounded_file::outcome::read || !json_outermost_is_object(file.bytes) ||
      !json_nesting_within(file.bytes, depth_limit))
    return std::nullopt;
  try {
    std::istringstream json(file.bytes);
    ptree loaded;
    boost::property_tree::read_json(json, loaded);
    if (program_keys_in_shape(loaded) && text_to_save(loaded))
      return loaded;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

json_prefs::json_prefs(std::filesystem::path file) : file_(std::move(file)) {}

bool json_prefs::load() {
  if (file_.empty())
    return true;
  const os::bounded_file file = os::read_bounded_file(file_, size_limit);
  seen_.reset();
  using outcome = os::bounded_file::outcome;
  // What is no file, or a file that cannot be opened now, may hold the user's settings: it stays untouched
  // until it can be read.
  if (file.result == outcome::missing || file.result == outcome::not_a_file ||
      file.result == outcome::unreadable)
    return true;
  if (std::optional<ptree> loaded = parse_settings(file)) {
    tree_.swap(*loaded);
    seen_ = base::fingerprint(file.bytes);
    return true;
  }
  os::set_aside_damaged(file_);
  return true;
}

bool json_prefs::save() {
  if (file_.empty())
    return false;
  const os::bounded_file file = os::read_bounded_file(file_, size_limit);
  using outcome = os::bounded_file::outcome;
  if (file.result == outcome::not_a_file || file.result == outcome::unreadable)
    return false;
  // A file changed since it was read or written holds another writer's settings: they are kept, and the
  // program's own changes since its last save are put over them.
  if (file.result != outcome::missing && base::fingerprint(file.bytes) != seen_) {
    if (std::optional<ptree> other = parse_settings(file)) {
      for (const auto& [key, value] : changes_)
        other->put(key, value);
      tree_.swap(*other);
    } else if (!os::set_aside_damaged(file_)) {
      return false;
    }
  }
  const std::optional<std::string> text = text_to_save(tree_);
  if (!text || !os::replace_file(file_, *text)) {
    return false;
  }
  seen_ = base::fingerprint(*text);
  changes_.clear();
  return true;
}

bool json_prefs::has_unsaved_changes() const {
  return !changes_.empty();
}

void json_prefs::put(const char* key, const std::string& value) {
  tree_.put(key, value);
  const auto same_key =
      std::find_if(changes_.begin(), changes_.end(),
                   [key](const std::pair<std::string, std::string>& change) { return change.first == key; });
  if (same_key == changes_.end())
    changes_.emplace_back(key, value);
  else
    same_key->second = value;
}

std::optional<bool> json_prefs::read_bool(const char* key) const {
  const auto value = tree_.get_optional<bool>(key);
  return value ? std::optional<bool>(*value) : std::nullopt;
}

bool json_prefs::auto_enabled() const {
  return read_bool(auto_enabled_key).value_or(true);
}

void json_prefs::set_auto_enabled(bool enabled) {
  put(auto_enabled_key, bool_text(enabled));
}

bool json_prefs::singleshift_enabled() const {
  return read_bool(singleshift_key).value_or(true);
}

void json_prefs::set_singleshift_enabled(bool enabled) {
  put(singleshift_key, bool_text(enabled));
}

bool json_prefs::has_singleshift_enabled() const {
  return read_bool(singleshift_key).has_value();
}

void json_prefs::reset_singleshift_enabled() {
  put(singleshift_key, "--");
}

std::pair<std::string, std::string> json_prefs::language_pair() const {
  const auto text = tree_.get<std::string>(language_pair_key, "en-el");
  std::vector<std::string> pieces;
  boost::split(pieces, text, boost::is_any_of("-"), boost::token_compress_on);
  return {pieces.front(), pieces.back()};
}

void json_prefs::set_language_pair(const std::pair<std::string, std::string>& pair) {
  put(language_pair_key, pair.first + "-" + pair.second);
}

void json_prefs::set_last_version(const std::string& version) {
  put(last_version_key, version);
}

std::string json_prefs::last_version() const {
  if (const auto version = tree_.get_optional<std::string>(last_version_key)) {
    return *version;
  }
  return tree_.get<std::string>(older_last_version_key, "");
}

bool json_prefs::is_update_declined(const std::string& source, const std::string& destination) const {
  return !source.empty() && !destination.empty() &&
         source == tree_.get<std::string>(decline_source_key, "") &&
         destination == tree_.get<std::string>(decline_destination_key, "");
}

void json_prefs::set_update_declined(const std::string& source, const std::string& destination) {
  put(decline_source_key, source);
  put(decline_destination_key, destination);
}

std::string json_prefs::install_id() {
  auto id = tree_.get<std::string>(install_id_key, "");
  if (!id.empty()) {
    return id;
  }
  id = boost::uuids::to_string(boost::uuids::random_generator()());
  put(install_id_key, id);
  save();
  return id;
}
