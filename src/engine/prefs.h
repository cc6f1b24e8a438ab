#pragma once

#include <string>
#include <utility>

// The user's settings. Getters give a default when a key is missing or does not read as the wanted type;
// setters change only the settings in memory; only save writes them and only load reads them.
class prefs {
 public:
  virtual ~prefs() = default;

  virtual bool load() = 0;
  virtual bool save() = 0;

  virtual bool auto_enabled() const = 0;
  virtual void set_auto_enabled(bool enabled) = 0;

  virtual bool singleshift_enabled() const = 0;
  virtual void set_singleshift_enabled(bool enabled) = 0;
  virtual bool has_singleshift_enabled() const = 0;
  virtual void reset_singleshift_enabled() = 0;

  virtual std::pair<std::string, std::string> language_pair() const = 0;
  virtual void set_language_pair(const std::pair<std::string, std::string>& pair) = 0;

  virtual void set_last_version(const std::string& version) = 0;
  virtual std::string last_version() const = 0;

  virtual bool is_update_declined(const std::string& source, const std::string& destination) const = 0;
  virtual void set_update_declined(const std::string& source, const std::string& destination) = 0;

  // The only getter that writes: creates, stores and saves an id when none is stored.
  virtual std::string install_id() = 0;
};
