#pragma once

#include <memory>

#include "app/gui.h"
#include "app/launch_mode.h"
#include "engine/prefs.h"

struct action_context;
class typing_engine;

// The answer of the SingleShift question: stored and saved, sent to the engine with both switches, and after
// an installation followed by the settings window.
struct on_singleshift_answer {
  std::shared_ptr<prefs> settings;
  launch_mode mode;
  std::shared_ptr<kestrune::gui> gui;
  action_context& context;
  typing_engine& engine;

  void operator()(bool enabled) const;
};
