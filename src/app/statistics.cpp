#include "app/statistics.h"

#include "app/stats_tracker.h"

namespace tallyhub::google_analytics {

void report_event(const std::shared_ptr<tracker>& tracker,
                  const std::string& category,
                  const std::string& action,
                  const std::string& label,
                  bool flush) {
  // The copy keeps the tracker alive for the call, whatever happens to the caller's handle meanwhile.
  const std::shared_ptr<google_analytics::tracker> held = tracker;
  if (held) {
    held->report_event(category, action, label, flush);
  }
}

}  // namespace tallyhub::google_analytics
