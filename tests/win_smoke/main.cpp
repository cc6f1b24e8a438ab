/*
 * Runs each smoke check in order, printing its name before it starts and a failure line to
 * standard error for every check that returns a non-empty message. The exit code is 1 when any
 * check failed. Before the first check, a watch on the program's COM objects is installed. The
 * name of the current check is kept so that a fault the watch finds can be reported against it.
 */
#include <cstdio>
#include <string>

#include "checks.h"
#include "object_watch_win.h"
#include "running_check.h"

namespace {

struct named_check {
  const char* name;
  // Returns an empty string on success and a reason otherwise.
  std::string (*run)();
};

// The checks run in this order, one after another, in a single process, so any state a check
// leaves behind is seen by the checks after it.
constexpr named_check checks[] = {
    {"keyboard hook sees marked injected keys", smoke::keyboard_hook_sees_marked_injected_keys},
    {"clipboard round trip of a text and a file list", smoke::clipboard_round_trip},
    {"registry write, read and delete", smoke::registry_write_read_delete},
    {"second named mutex exists", smoke::second_named_mutex_exists},
    {"data protection round trip", smoke::data_protection_round_trip},
    {"model and learned words through a non-ASCII path",
     smoke::model_and_learned_words_through_a_non_ascii_path},
    {"files are replaced, left alone while held and set aside beside earlier set-asides",
     smoke::files_are_replaced_left_alone_and_set_aside},
    {"thread timers fire", smoke::thread_timers_fire},
    {"own process image path", smoke::own_process_image_path},
    {"layout module converts a word", smoke::layout_module_converts_a_word},
    {"engine hooks reach the event sink", smoke::engine_hooks_reach_the_event_sink},
    {"windows free their handler once, however they go", smoke::windows_free_their_handler_once},
    {"html engine window opens or fails cleanly", smoke::html_engine_window_opens_or_fails_cleanly},
    {"page calls reach the window and the program", smoke::page_calls_reach_the_window_and_the_program},
    {"page functions are called by dotted names", smoke::page_functions_are_called_by_dotted_names},
    {"navigations leave only for the archive", smoke::navigations_leave_only_for_the_archive},
    {"html engine window shows only the card, with a shadow",
     smoke::html_engine_window_shows_only_the_card_with_a_shadow},
    {"a press on the page's caption moves the window", smoke::page_caption_press_moves_the_window},
};

}  // namespace

int main() {
  // Never destroyed: the system may release objects of ours as the process ends.
  os::win::active_com_watch = new smoke::object_watch;
  int failed = 0;
  for (const named_check& check : checks) {
    smoke::set_running_check(check.name);
    // Named before it runs, so that a check that crashes the program is known by the last name printed.
    std::printf("running: %s\n", check.name);
    std::fflush(stdout);
    const std::string failure = check.run();
    if (!failure.empty()) {
      std::fprintf(stderr, "FAILED %s: %s\n", check.name, failure.c_str());
      ++failed;
    }
  }
  // Faults found while the process ends are reported against this name rather than against the
  // last check.
  smoke::set_running_check("the end of the checks");
  return failed == 0 ? 0 : 1;
}
