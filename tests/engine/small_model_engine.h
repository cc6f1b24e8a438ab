#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "../kvt/model_files.h"

#include "base/thread_pool.h"
#include "base/utf.h"
#include "engine/hooks.h"
#include "engine/selection_conversion.h"
#include "engine/typing_engine.h"
#include "kvt/layout/layout_classifier.h"
#include "layouts_fixture.h"
#include "os/keys.h"
#include "os/sim/temp_folder.h"

namespace engine_test {

// One fragment of a small model for the pair en-ru.
struct fragment {
  kbm_build::dictionary_kind kind;
  std::u16string text;
  std::int32_t score;
  bool decisive;
};

// The fixes emitted, as (typed, replacement, from, to, kind, phrase).
struct fix_record {
  std::u16string typed;
  std::u16string replacement;
  os::hkl from;
  os::hkl to;
  std::int32_t kind;
  bool phrase;

  friend bool operator==(const fix_record& a, const fix_record& b) {
    return a.typed == b.typed && a.replacement == b.replacement && a.from == b.from && a.to == b.to &&
           a.kind == b.kind && a.phrase == b.phrase;
  }
};

// A typing engine with US English and Russian installed, an editor in front, and a sink that records every
// action and passes it back to the engine as the executor does (without performing it). The classifier has
// no model until the test loads a small one written for it.
class small_model_engine : public layouts_test {
 protected:
  void SetUp() override {
    layouts_test::SetUp();
    engine = typing_engine();
    fixes_.clear();
    actions.clear();
    refuse_fixes = false;
    answer_singleshift_requests = false;
    install({ks::us_english, ks::russian});
    editor = desktop.create_app(u"C:\\Apps\\editor.exe", u"Notes");
    scratch.emplace("kestrune-engine-");
    folder = scratch->path();
  }
  // The classifier's save jobs end before the pool goes: a job holding the last reference to the classifier
  // would otherwise end the pool from its own worker.
  ~small_model_engine() override { pool->shutdown(); }

  // The save jobs queued so far end before their folder goes: the pool's one worker runs its jobs in order.
  void TearDown() override {
    pool->enqueue([] {}).wait();
    scratch.reset();
  }

  // A model of the pair en-ru and the fragments.
  void load_model(const std::vector<fragment>& fragments) {
    std::vector<fragment_entry> entries;
    for (const auto& f : fragments)
      entries.push_back({f.kind, f.text, kbm_build::trait{1, f.score, f.decisive}});
    load_model({"en-ru"}, entries);
  }
  void load_model(const std::vector<std::string>& pairs, const std::vector<fragment_entry>& entries) {
    classifier = loaded_classifier(folder, small_model(pairs, entries), pool);
  }

  action_sink sink() {
    return [this](const Action* action) {
      actions.emplace_back(typeid(*action));
      if (on_action)
        on_action(*action);
      // The executor answers a SingleShift request with the attempt at once when no delay is asked for.
      if (answer_singleshift_requests && event_core::exact<RequestSwitchOnSingleshift>(action)) {
        const TrySwitchOnSingleshift attempt;
        process(attempt);
        return;
      }
      if (!refuse_fixes || !event_core::exact<fix_mistyped_layout_action>(action))
        engine.process_event(action, *classifier, sink());
    };
  }

  bool process(const event_core::Event& event) { return engine.process_event(&event, *classifier, sink()); }

  event_core::key_event in_editor(event_core::key_event key) const { return in_app(key, editor); }

  // Types the characters that the keys give in `keys_layout`, while `active` is the focused layout; gives
  // the answer of each key event in order.
  std::vector<bool> type(const std::u16string& text,
                         os::hkl keys_layout = ks::us_english,
                         os::hkl active = ks::us_english) {
    std::vector<bool> answers;
    for (auto k : keys_for(text, keys_layout)) {
      k.layout = active;
      answers.push_back(process(in_editor(k)));
    }
    return answers;
  }

  bool press(std::uint32_t vk, std::uint8_t action, os::hkl active = ks::us_english) {
    const auto scan = libkeyboard::get_input_source(active)->scan_for_vk(libkeyboard::keystroke{vk, 0, 0});
    return process(in_editor(key(vk, scan ? scan->code : 0, action, active)));
  }

  // Pause pressed and released, and the conversion's copy answered by an application with nothing selected,
  // as the executor tells the engine.
  void convert_by_pause(os::hkl active = ks::us_english) {
    press(os::vk_pause, event_core::key_down, active);
    press(os::vk_pause, event_core::key_up, active);
    process(nothing_selected_event());
  }

  // The caret moves (Left), then the key-down of `key` begins a context capture: the selection check, which
  // the engine holds the key back for. With `copied`, the check finds no selection and the context copy
  // answers with `copied`, which ends the capture.
  void start_context_capture(std::uint32_t key, std::optional<std::u16string> copied = std::nullopt) {
    press(os::vk_left, event_core::key_down);
    press(os::vk_left, event_core::key_up);
    press(key, event_core::key_down);
    if (!copied)
      return;
    process(event_core::context::clipboard_changed_event(u"", hooks::foreground_thread_layout()));
    process(event_core::context::clipboard_changed_event(*copied, hooks::foreground_thread_layout()));
  }

  std::vector<fix_record> fixes() const { return fixes_; }
  // The key each fix asks the executor to send after its text.
  std::vector<swallowed_key> keys_after() const { return keys_after_; }

  void record_fixes() {
    on_action = [this](const Action& action) {
      if (const auto* fix = event_core::exact<fix_mistyped_layout_action>(&action)) {
        fixes_.push_back({fix->typed, fix->replacement, fix->from, fix->to, fix->kind, fix->phrase});
        keys_after_.push_back(fix->key_after);
      }
    };
  }

  std::shared_ptr<ThreadPool> pool = std::make_shared<ThreadPool>(1);
  std::shared_ptr<LayoutClassifier> classifier =
      std::make_shared<LayoutClassifier>(u"/nonexistent/model.kbm", u"/nonexistent/UserRules", pool);
  std::optional<os::sim::temp_folder> scratch;
  std::filesystem::path folder;
  typing_engine engine;
  os::sim::app editor;
  // Every action the engine asked for, in order, by type.
  std::vector<std::type_index> actions;
  std::function<void(const Action&)> on_action;
  bool refuse_fixes = false;
  bool answer_singleshift_requests = false;

 private:
  std::vector<fix_record> fixes_;
  std::vector<swallowed_key> keys_after_;
};

inline std::ostream& operator<<(std::ostream& out, const fix_record& f) {
  return out << "{\"" << base::utf16_to_utf8(f.typed) << "\" -> \"" << base::utf16_to_utf8(f.replacement)
             << "\", " << std::hex << f.from.value() << " -> " << f.to.value() << std::dec << ", kind "
             << f.kind << (f.phrase ? ", phrase" : "") << "}";
}

}  // namespace engine_test
