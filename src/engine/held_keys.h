#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/events.h"
#include "os/input.h"

namespace hooks {

// The order in which the engine sees the user's keys, and the keys it holds back from the application.
//
// A key pressed before the last one is released (rollover) reaches the application at once, but the engine
// sees it only after that release, as if the keys had been typed one at a time: a decision made at a
// release covers the same keys however the keys overlapped. When a fix is made at such a release, the keys
// the engine has not seen yet are on the screen after the fixed text: the fix erases them too, and they go
// out again after it.
//
// A key that arrives while input of the program's own is still on its way to the application (a fix's
// Backspaces, layout switch and retyped text) would land inside that input: it is swallowed and held. Once
// the program's input has passed, the held keys go out again one at a time, each as the key it was, and
// come back through the hook as if the user pressed them then: in the order pressed, read in the layout the
// program's input left, and a modifier the user released meanwhile released after the program's own
// restore of it.
class held_keys {
 public:
  using engine_fn = std::function<bool(const event_core::key_event&)>;

  // Sends a mark behind the input the program has just sent: keys that arrive before it comes back through
  // the hook are held. A mark the system refuses holds nothing.
  void hold_until_input_passed();

  // A key of the user at the hook, with its event, or a held key that came back: true passes it on to the
  // application. `engine` hands an event to the engine and answers whether the key may pass.
  bool take(const os::keyboard_hook_record& record,
            const event_core::key_event& event,
            const engine_fn& engine);

  // Whether a record carries a mark or is a held key sent again.
  static bool is_own(const os::keyboard_hook_record& record);
  // An own record at the hook: for a held key sent again, the time the user pressed it; empty for a mark.
  std::optional<std::int64_t> came_back(const os::keyboard_hook_record& record);
  // Sends the first held key again when nothing of the program's is on its way; the hook calls it after
  // handling an own record.
  void send_next();

  // The text that the keys the engine has not seen yet typed on the screen (the key at the hook has typed
  // nothing yet).
  std::u16string unseen_text() const;
  // Sends the keys the engine has not seen again, once the input that erased their text has passed.
  void send_unseen_again();

  // While the engine may hold keys back itself (around the context capture) it takes them as they come, for
  // it can hold back only a key the application has not had yet.
  void take_in_arrival_order(bool in_arrival_order) { in_arrival_order_ = in_arrival_order; }
  // While the engine holds back a key it has seen (the letter that began a context capture), every later key
  // is held behind it, presses and releases alike, so that none reaches the application first. When the
  // engine lets go, they go out as above, behind the input the program sent meanwhile. A hold the engine
  // never ends lasts no longer than a fix may take.
  void hold_behind_engine(bool holding);

  // Forgets everything: the hook that would see the keys come back is new.
  void clear();

 private:
  struct held_key {
    os::keyboard_hook_record record;
    std::int64_t timestamp;
  };
  struct unseen_key {
    os::keyboard_hook_record record;
    event_core::key_event event;
    bool at_hook;  // the key the hook is handling now: the engine's answer is the hook's
  };

  void hold(const os::keyboard_hook_record& record, std::int64_t timestamp);
  // Hands the unseen keys to the engine as if typed one at a time, while nothing of the program's is on its
  // way: each key's release comes right after its press (or its repeats). Answers the engine's answer for the
  // key at the hook when it was handed over, else true: the application has it already.
  bool hand_over_in_order(const engine_fn& engine);
  // Hands every unseen key to the engine in the order pressed.
  void hand_over_all(const engine_fn& engine);

  std::deque<held_key> held_;
  std::deque<std::int64_t> sent_timestamps_;
  int on_the_way_ = 0;
  std::int64_t sent_at_ = 0;  // when the last of them was sent
  // The key whose press the engine saw last and whose release it has not seen.
  std::optional<std::uint32_t> open_key_;
  std::int64_t open_key_pressed_at_ = 0;
  std::deque<unseen_key> unseen_;
  bool in_arrival_order_ = false;
  bool behind_engine_ = false;
  std::int64_t behind_engine_since_ = 0;
  // The key at the hook went to the held keys: it is swallowed now and goes out after the fix.
  bool at_hook_held_ = false;
};

extern held_keys held_input;

}  // namespace hooks
