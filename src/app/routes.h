#pragma once

#include "engine/actions.h"
#include "engine/executor.h"
#include "engine/hooks.h"

class LayoutClassifier;
class typing_engine;
struct context_tracker;

// Hands one event to an event sink and gives its answer; an empty sink raises std::bad_function_call.
bool dispatch_event(const hooks::event_sink_fn& sink, const event_core::Event& event);

// Every action reaches the executor through this callable.
struct route_action_to_executor {
  action_context& context;
  typing_engine& engine;

  void operator()(const Action* action) const;
};

// The callable `hooks::event_sink` holds: the event goes to the engine, whose actions go to the executor.
struct route_event_to_engine {
  typing_engine& engine;
  LayoutClassifier& classifier;
  action_context& context;

  bool operator()(const event_core::Event* event) const;
};

// The clipboard listener's callback: a change another program made reaches the engine only while the context
// machine waits for a copy or may still see a late answer to one.
struct on_clipboard_update {
  const context_tracker& context;

  void operator()() const;
};
