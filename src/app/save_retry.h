#pragma once

class json_prefs;
class LayoutClassifier;

// Saves again what could not be saved (a read-only data folder, a full disk): the settings changed since
// their last save that succeeded, and the learned words whose last save did not reach their files. The main
// window calls it every minute and at the end of the Windows session, and the entry function at shutdown.
struct retry_failed_saves {
  json_prefs& settings;
  LayoutClassifier& classifier;

  void operator()() const;
};
