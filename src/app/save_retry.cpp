#include "app/save_retry.h"

#include "app/json_prefs.h"
#include "kvt/layout/layout_classifier.h"

void retry_failed_saves::operator()() const {
  if (settings.has_unsaved_changes()) {
    settings.save();
  }
  classifier.save_unsaved_words();
}
