#pragma once

#include <memory>
#include <string>

// Usage statistics. This edition never creates a tracker, so every report goes to an empty handle.
namespace tallyhub::google_analytics {

class tracker;

// Reports one event through the tracker; an empty tracker reports nothing.
void report_event(const std::shared_ptr<tracker>& tracker,
                  const std::string& category,
                  const std::string& action,
                  const std::string& label,
                  bool flush);

}  // namespace tallyhub::google_analytics
