/*
 * Calls the single-shift answer handler once with each answer. It checks two things: that the
 * answer is stored in the settings file, read back through a fresh json_prefs, and that exactly
 * one toggle_smarttype_action reaches the event sink, carrying the saved auto-switching flag and
 * the answer.
 */
#include "app/singleshift_answer.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/json_prefs.h"
#include "engine/actions.h"
#include "engine/executor.h"
#include "engine/hooks.h"
#include "engine/typing_engine.h"
#include "scratch_folder.h"
#include "sim_desktop.h"

namespace {

TEST(SingleShiftAnswer, StoredSavedAndSentToTheEngineWithBothSwitches) {
  fresh_desktop();
  for (const bool answer : {true, false}) {
    scratch_folder folder;
    auto settings = std::make_shared<json_prefs>(folder.path() / "appconfig.json");
    // Auto-switching is turned off first so the sent event's first field can be checked as false.
    settings->set_auto_enabled(false);
    std::vector<std::pair<std::optional<bool>, std::optional<bool>>> sent;
    // Records the two optional flags of each toggle_smarttype_action event and ignores every other
    // event.
    hooks::event_sink = [&](const event_core::Event* event) {
      if (const auto* toggle = event_core::exact<toggle_smarttype_action>(event)) {
        sent.emplace_back(toggle->auto_switching, toggle->singleshift);
      }
      return true;
    };
    action_context context;
    typing_engine engine;
    const on_singleshift_answer on_answer{settings, launch_mode::install,
                                          std::make_shared<kestrune::gui>(edition_info{}, "", nullptr),
                                          context, engine};
    on_answer(answer);

    json_prefs reloaded(folder.path() / "appconfig.json");
    reloaded.load();
    EXPECT_TRUE(reloaded.has_singleshift_enabled());
    EXPECT_EQ(reloaded.singleshift_enabled(), answer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, false);
    EXPECT_EQ(sent[0].second, answer);
  }
  // The sink's lambda refers to a vector that no longer exists once the loop has ended, so the
  // sink is cleared.
  hooks::event_sink = nullptr;
}

}  // namespace
