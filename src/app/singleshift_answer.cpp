/*
 * Stores the SingleShift answer, notifies the engine's event sink, and in install mode opens the
 * preferences.
 */
#include "app/singleshift_answer.h"

#include "app/routes.h"
#include "engine/actions.h"
#include "engine/hooks.h"

void on_singleshift_answer::operator()(bool enabled) const {
  settings->set_singleshift_enabled(enabled);
  settings->save();
  // Read back after the set, so both switches are current.
  const toggle_smarttype_action action(settings->auto_enabled(), settings->singleshift_enabled());
  hooks::event_sink(&action);
  if (mode == launch_mode::install) {
    gui->show_preferences(settings->auto_enabled(), settings->singleshift_enabled(),
                          route_action_to_executor{context, engine});
  }
}
