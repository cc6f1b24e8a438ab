#pragma once

#include <functional>

struct Action;

// Where the engine and the context machine send their decisions; each is performed and passed back as an
// event before the call returns.
using action_sink = std::function<void(const Action*)>;
