#include "app/statistics.h"

namespace tallyhub::google_analytics {

// No tracker exists in this edition: every handle is empty and there is nothing to send.
void report_event(const std::shared_ptr<tracker>&,
                  const std::string&,
                  const std::string&,
                  const std::string&,
                  bool) {}

}  // namespace tallyhub::google_analytics
