/*
 * Drives context_tracker's state machine directly with synthetic events and compares its state,
 * context_text and the actions it emits. handle supplies the tracker's four callbacks: whether a
 * key is held (the held set), whether the current word is empty (word_empty), which keys are
 * letters or digits, and a sink that records each action as "check", "copy" or "restore <text>",
 * with " at <sequence>" when the restore is tied to a sequence number. The helpers feed key-ups
 * and key-downs in the editor, clipboard changes, saved-clipboard reports and time-outs. The usual
 * path runs from idle to cursor_moved on a move key's release, to checking_selection on the next
 * letter, then to copying_context after the check times out, and ends in context_captured or
 * no_context. Tests reset state by assignment between table cases rather than building a new
 * tracker.
 */
#include "engine/context_tracker.h"

#include <set>

#include "engine/actions.h"
#include "engine/hooks.h"
#include "layouts_fixture.h"
#include "os/keys.h"

namespace {

using namespace engine_test;
namespace ctx = event_core::context;

// The machine alone, with the engine's predicates played by the test and the executor's part by a recorder.
class ContextTracker : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
    key_in(editor, 'A', true);  // the first key only records the application
  }

  // Only letters A–Z and digits 0–9 pass the letter callback; other keys after a move do not start
  // the check.
  void handle(const event_core::Event& event) {
    tracker.on_event(
        event, [this](std::uint32_t vk) { return held.count(vk) != 0; }, [this] { return word_empty; },
        [](std::uint32_t vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); },
        [this](const Action* action) {
          // Actions of any other type are dropped by the recorder, so emitted holds only these
          // three kinds.
          if (event_core::exact<ctx::check_selection_action>(action))
            emitted.push_back("check");
          else if (event_core::exact<ctx::copy_context_action>(action))
            emitted.push_back("copy");
          else if (const auto* r = event_core::exact<ctx::restore_clipboard_action>(action)) {
            // A restore whose contents have no text is recorded as "restore " with nothing after
            // it.
            const std::u16string text = r->contents.text().value_or(u"");
            emitted.push_back("restore " + std::string(text.begin(), text.end()) +
                              (r->only_at_sequence ? " at " + std::to_string(*r->only_at_sequence) : ""));
          }
        });
  }

  void key_in(const os::sim::app& app, std::uint32_t vk, bool down) {
    // Every key is sent with the US English layout and tagged with the given application's window
    // and process.
    handle(in_app(key(vk, 0, down ? event_core::key_down : event_core::key_up, ks::us_english), app));
  }
  void down(std::uint32_t vk) { key_in(editor, vk, true); }
  void up(std::uint32_t vk) { key_in(editor, vk, false); }
  void clipboard(const std::u16string& text) {
    // Reports the clipboard's new text together with the foreground thread's layout.
    handle(ctx::clipboard_changed_event(text, hooks::foreground_thread_layout()));
  }
  void saved(const std::u16string& text) {
    // Stands in for the engine's report that the user's clipboard was saved before the check.
    handle(ctx::clipboard_saved_event(sysutil::clipboard_contents::of_text(text)));
  }
  // Left arrow, then a letter: the check begins with "user" as the user's clipboard text.
  void begin_check() {
    up(os::vk_left);
    ASSERT_EQ(tracker.state, context_state::cursor_moved);
    // With nothing held, 'V' is a letter, so it starts the selection check.
    down('V');
    ASSERT_EQ(tracker.state, context_state::checking_selection);
    saved(u"user");
  }

  context_tracker tracker;
  os::sim::app editor;
  std::set<std::uint32_t> held;
  // Starts true, so Backspace counts as a move unless a test sets it false.
  bool word_empty = true;
  std::vector<std::string> emitted;
};

TEST_F(ContextTracker, NothingSelectedCopiesTheCharacterBeforeTheCursor) {
  // After the check begins with "user" saved, the time-out moves to copying, a second saved report
  // does not replace "user", and the copied "a" becomes the context, followed by a restore of
  // "user".
  begin_check();
  EXPECT_EQ(tracker.saved_clipboard.text(), u"user");
  handle(ctx::check_selection_timeout());
  EXPECT_EQ(tracker.state, context_state::copying_context);
  saved(u"b");
  EXPECT_EQ(tracker.saved_clipboard.text(), u"user") << "saved only when the check begins";
  clipboard(u"a");
  EXPECT_EQ(tracker.state, context_state::context_captured);
  EXPECT_EQ(tracker.context_text, u"a");
  EXPECT_EQ(emitted, (std::vector<std::string>{"check", "copy", "restore user"}));

  // Once captured, a late clipboard text, a copy time-out and another letter all leave the context
  // as it is; only the finished word returns to idle and clears it.
  clipboard(u"late");
  handle(ctx::copy_context_timeout(hooks::foreground_thread_layout()));
  down('B');
  EXPECT_EQ(tracker.state, context_state::context_captured) << "a late answer or time-out changes nothing";
  EXPECT_EQ(tracker.context_text, u"a");
  handle(event_core::typing::word_finished_event());
  EXPECT_EQ(tracker.state, context_state::idle);
  EXPECT_TRUE(tracker.context_text.empty());
}

TEST_F(ContextTracker, EndsWithoutContext) {
  struct ending {
    const char* name;
    std::function<void()> steps;
    std::vector<std::string> emitted;
  };
  // Each ending runs after begin_check; a copied selection ends without a copy, while an empty
  // check result or two time-outs still emit the copy before the restore.
  const ending endings[] = {
      {"a selection was copied", [&] { clipboard(u"selected"); }, {"check", "restore user"}},
      {"the selection check gives an empty text",
       [&] {
         clipboard(u"");
         handle(ctx::copy_context_timeout(hooks::foreground_thread_layout()));
       },
       {"check", "copy", "restore user"}},
      {"both copies time out",
       [&] {
         handle(ctx::check_selection_timeout());
         handle(ctx::copy_context_timeout(hooks::foreground_thread_layout()));
       },
       {"check", "copy", "restore user"}},
      {"the clipboard cannot be read or kept: it is left alone",
       [&] { handle(ctx::clipboard_not_borrowed_event()); },
       {"check"}},
  };
  for (const auto& e : endings) {
    // Forcing idle and clearing emitted lets every ending start from the same point in one test.
    tracker.state = context_state::idle;
    emitted.clear();
    begin_check();
    e.steps();
    EXPECT_EQ(tracker.state, context_state::no_context) << e.name;
    EXPECT_EQ(emitted, e.emitted) << e.name;
    // A time-out arriving after the machine has ended must leave no_context in place.
    handle(ctx::check_selection_timeout());
    EXPECT_EQ(tracker.state, context_state::no_context) << e.name << ": a stray time-out changes nothing";
  }
}

TEST_F(ContextTracker, AClipboardWithoutTextIsRestoredEmpty) {
  // Contents from an earlier check are set by hand and no saved report comes in this run; the
  // restore still carries no text, so the earlier contents are not reused.
  tracker.saved_clipboard = sysutil::clipboard_contents::of_text(u"from an earlier check");
  up(os::vk_left);
  down('V');
  handle(ctx::check_selection_timeout());
  clipboard(u"a");
  EXPECT_EQ(emitted, (std::vector<std::string>{"check", "copy", "restore "}));
}

TEST_F(ContextTracker, WhatCountsAsACursorMove) {
  struct move_case {
    const char* name;
    std::uint32_t vk;
    bool word_empty;
    std::set<std::uint32_t> held;
    context_state after;
  };
  // Only key releases count: arrows move even with text in the word, Shift or Alt held cancels,
  // the Windows key does not, Backspace counts only when the word is empty, and Home never counts.
  const move_case cases[] = {
      {"left arrow", os::vk_left, true, {}, context_state::cursor_moved},
      {"down arrow", os::vk_down, false, {}, context_state::cursor_moved},
      {"Shift+Left selects", os::vk_left, true, {os::vk_shift}, context_state::idle},
      {"Alt held", os::vk_right, true, {os::vk_menu}, context_state::idle},
      {"the Windows key does not count", os::vk_up, true, {os::vk_lwin}, context_state::cursor_moved},
      {"Backspace in a word", os::vk_back, false, {}, context_state::idle},
      {"Backspace with the word empty", os::vk_back, true, {}, context_state::cursor_moved},
      {"Home", os::vk_home, true, {}, context_state::idle},
  };
  for (const auto& c : cases) {
    tracker.state = context_state::idle;
    word_empty = c.word_empty;
    held = c.held;
    down(c.vk);
    // The key-down is checked first, so a case passes only if the move is taken from the release.
    EXPECT_EQ(tracker.state, context_state::idle) << c.name << ": a key-down is not a move";
    up(c.vk);
    EXPECT_EQ(tracker.state, c.after) << c.name;
  }
  // Moves alone emit nothing; actions begin only with the check.
  EXPECT_TRUE(emitted.empty());
}

TEST_F(ContextTracker, TheFirstKeyAfterTheMoveDecides) {
  up(os::vk_left);
  // A space is not a letter and key-ups are ignored here, so the machine stays in cursor_moved
  // until a real letter comes.
  down(os::vk_space);
  up('V');
  EXPECT_EQ(tracker.state, context_state::cursor_moved) << "a space and key-ups do not start the check";
  // With Ctrl held the letter is a shortcut, so the machine returns to idle rather than starting
  // the check.
  held = {os::vk_control};
  down('V');
  EXPECT_EQ(tracker.state, context_state::idle) << "Ctrl+V after the move";
  EXPECT_TRUE(emitted.empty());
}

TEST_F(ContextTracker, AnotherApplicationFirstRecordsItsPath) {
  const auto other = desktop.create_app(u"C:\\Apps\\other.exe", u"Other");
  // A key from a different application first records that application's path and leaves the state
  // at idle; only the next key can count as a move.
  key_in(other, os::vk_left, false);
  EXPECT_EQ(tracker.state, context_state::idle);
  EXPECT_EQ(tracker.process_path, u"C:\\Apps\\other.exe");
  key_in(other, os::vk_left, false);
  EXPECT_EQ(tracker.state, context_state::cursor_moved);
}

TEST_F(ContextTracker, SkipRulesDisableTheMachine) {
  const auto explorer = desktop.create_process(u"C:\\Windows\\explorer.exe");
  const auto thread = desktop.create_thread(explorer);
  os::sim::window_spec spec;
  spec.class_name = u"DV2ControlHost";
  const auto search_box = desktop.create_window(thread, spec);
  const auto sheet = desktop.create_app(u"C:\\Office\\EXCEL.EXE", u"Book1");

  struct skip_case {
    const char* name;
    os::sim::app app;
  };
  // One case is the Explorer process with a window of that class; the other is an application
  // whose path is on the skip list. Both disable the machine and clear the context.
  const skip_case cases[] = {
      {"the start menu's search box", {explorer, thread, search_box}},
      {"a process on the list", sheet},
  };
  for (const auto& c : cases) {
    tracker.state = context_state::idle;
    tracker.context_text = u"x";
    key_in(c.app, os::vk_left, false);
    EXPECT_EQ(tracker.state, context_state::disabled) << c.name;
    EXPECT_TRUE(tracker.context_text.empty()) << c.name;
  }
  // Time-outs do not take the machine out of disabled.
  handle(ctx::check_selection_timeout());
  EXPECT_EQ(tracker.state, context_state::disabled) << "only the engine leaves this state";
}

TEST_F(ContextTracker, OffOrClickedForgetsTheContext) {
  begin_check();
  handle(ctx::check_selection_timeout());
  clipboard(u"a");
  tracker.context_text = u"a";
  event_core::mouse_event click;
  click.action = event_core::key_down;
  // A mouse button press clears the context and counts as a move, so the next letter can capture
  // new context.
  handle(click);
  EXPECT_TRUE(tracker.context_text.empty());
  EXPECT_EQ(tracker.state, context_state::cursor_moved) << "the next letter learns the text before the caret";

  // With the tracker turned off, a move key clears the context and the machine stays idle.
  tracker.enabled = false;
  tracker.context_text = u"a";
  tracker.state = context_state::idle;
  up(os::vk_left);
  EXPECT_TRUE(tracker.context_text.empty());
  EXPECT_EQ(tracker.state, context_state::idle);
}

// After both copies went unanswered, a change the editor makes within 5 s is a late answer: the user's
// clipboard is put back, while the clipboard still has the sequence number seen with the change. What another
// program puts there is the user's clipboard from then on; when it cannot be kept, the watch ends.
TEST_F(ContextTracker, OnlyTheCopiedApplicationsLateAnswersAreUndone) {
  // Timestamps are in nanoseconds, so this is one second.
  constexpr std::int64_t second = 1'000'000'000;
  const std::uint32_t other_process = editor.process + 1;
  struct change {
    std::uint32_t writer;
    std::optional<std::u16string> left;  // absent: what cannot be kept
    std::int64_t after;
    std::string restore;  // empty: none
  };
  struct watch_case {
    const char* name;
    std::vector<change> changes;
  };
  // Sequence numbers count from 1 in each case. For the second case: another program writes
  // "theirs" at 1, so nothing is restored and "theirs" becomes the user's clipboard; the editor
  // then writes at 2, giving "restore theirs at 2". A writer of 0 is handled the same way as
  // another program, and a change 6 s after the time-out is past the 5 s watch.
  const watch_case cases[] = {
      {"the late answer, then the editor's own copy",
       {{editor.process, u"a", second, "restore user at 1"}, {editor.process, u"b", 2 * second, ""}}},
      {"another program's change in between",
       {{other_process, u"theirs", second, ""}, {editor.process, u"a", 2 * second, "restore theirs at 2"}}},
      {"another program's change that cannot be kept",
       {{other_process, std::nullopt, second, ""}, {editor.process, u"a", 2 * second, ""}}},
      {"a change with no window",
       {{0, u"x", second, ""}, {editor.process, u"a", 2 * second, "restore x at 2"}}},
      {"after 5 s", {{editor.process, u"a", 6 * second, ""}}},
  };
  for (const watch_case& c : cases) {
    SCOPED_TRACE(c.name);
    tracker.state = context_state::idle;
    begin_check();
    handle(ctx::check_selection_timeout());
    const ctx::copy_context_timeout timeout(hooks::foreground_thread_layout());
    handle(timeout);
    // The watch for late copies starts only after both the check and the copy have timed out.
    ASSERT_TRUE(tracker.late_copies.watching());
    std::uint32_t sequence = 0;
    for (const change& step : c.changes) {
      emitted.clear();
      std::optional<sysutil::clipboard_contents> left;
      if (step.left)
        left = sysutil::clipboard_contents::of_text(*step.left);
      ctx::clipboard_changed_late_event late(step.writer, ++sequence, left);
      // Each change is timed from the copy time-out's timestamp, so its after value is the delay
      // past that time-out.
      late.timestamp = timeout.timestamp + step.after;
      handle(late);
      EXPECT_EQ(emitted,
                step.restore.empty() ? std::vector<std::string>{} : std::vector<std::string>{step.restore});
    }
    // The finished word returns the machine to idle for the next case.
    handle(event_core::typing::word_finished_event());
  }
}

}  // namespace
