/*
 * Runs the program once from start to exit code. It reads the launch mode, claims the
 * single-instance mutex and finds or makes the data folder, then either does the removal steps and
 * leaves, or builds the settings, classifier, engine, GUI and tray window. It installs the crash
 * handlers and input hooks, runs the message loop, and then tears everything down in a fixed
 * order. The early exits undo only the steps already taken.
 */
#include "app/app_main.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/autostart.h"
#include "app/crash_cleanup.h"
#include "app/edition_info.h"
#include "app/gui.h"
#include "app/json_prefs.h"
#include "app/launch_mode.h"
#include "app/paths.h"
#include "app/quorzel_app.h"
#include "app/quorzel_window.h"
#include "app/routes.h"
#include "app/save_retry.h"
#include "app/single_instance.h"
#include "app/singleshift_answer.h"
#include "app/statistics.h"
#include "base/thread_pool.h"
#include "engine/actions.h"
#include "engine/clipboard.h"
#include "engine/executor.h"
#include "engine/hooks.h"
#include "engine/typing_engine.h"
#include "kvt/layout/layout_classifier.h"
#include "os/input.h"
#include "os/named_mutex.h"
#include "os/own_window.h"
#include "os/processes.h"
#include "os/shell.h"
#include "os/tray_icon_image.h"

namespace {

namespace fs = std::filesystem;

using tracker_handle = std::shared_ptr<tallyhub::google_analytics::tracker>;

// Worker count of the pool that the classifier and the application object share.
constexpr std::size_t pool_workers = 2;

const char16_t* const program_caption = u"Quorzel Kestrune";
const char16_t* const no_data_folder_text =
    u"Windows names no application-data folder for this user. Quorzel Kestrune runs, but keeps its settings "
    u"and the words it learns only until it ends.";
const char16_t* const still_running_text =
    u"Quorzel Kestrune will no longer start with Windows, but it is still running. End it from the menu of "
    u"its icon in the notification area.";

// OLE lives from the first step of start-up to the last step of every way out.
class ole_scope {
 public:
  ole_scope() { os::initialize_ole(); }
  ~ole_scope() { os::uninitialize_ole(); }
  ole_scope(const ole_scope&) = delete;
  ole_scope& operator=(const ole_scope&) = delete;
};

// The single-instance mutex's handle stays open until the shutdown, or until the process leaves start-up
// early.
class mutex_handle {
 public:
  mutex_handle() = default;
  ~mutex_handle() { close(); }
  mutex_handle(const mutex_handle&) = delete;
  mutex_handle& operator=(const mutex_handle&) = delete;

  os::hmutex& handle() { return handle_; }
  // Resetting the handle after closing makes a later close, or the destructor, do nothing; this
  // lets shutdown close it early.
  void close() {
    if (handle_) {
      os::close_mutex(handle_);
      handle_ = os::hmutex{};
    }
  }

 private:
  os::hmutex handle_;
};

// An executable without version data gives an empty text, which is then reported and saved as the
// last version.
std::string version_text(const std::u16string& executable) {
  const auto version = file_version(executable);
  return version ? version->text : std::string();
}

// The data folder inside the application-data folder; empty when there is none, or it names no place of its
// own (a relative path would put the user's files under whatever folder the program was started in).
fs::path data_folder_path(const std::u16string& app_data) {
  const fs::path base(app_data);
  // An empty or relative application-data path, such as "data", gives an empty path, which the
  // caller treats as having no data folder.
  return base.is_absolute() ? base / u"Quorzel" / u"Kestrune" : fs::path();
}

// Success needs both no error from creating the folders and a directory at the path afterwards, so
// a folder that already exists passes.
bool make_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    return false;
  }
  return fs::is_directory(folder, error);
}

const char* enabled_label(bool enabled) {
  return enabled ? "Enabled" : "Disabled";
}

void report_start(const tracker_handle& tracker,
                  launch_mode mode,
                  const std::string& version,
                  const prefs& settings) {
  // Install mode reports one event and normal mode reports the two switch states; any other mode
  // reports nothing.
  if (mode == launch_mode::install) {
    tallyhub::google_analytics::report_event(tracker, "Product", "Installed", version, true);
  } else if (mode == launch_mode::normal) {
    tallyhub::google_analytics::report_event(tracker, "Feature Status", "Automatic Switching",
                                             enabled_label(settings.auto_enabled()), false);
    tallyhub::google_analytics::report_event(tracker, "Feature Status", "SingleShift",
                                             enabled_label(settings.singleshift_enabled()), true);
  }
}

std::shared_ptr<hooks::windows_hook> install_hook(int id, os::hook_proc proc) {
  return std::make_shared<hooks::windows_hook>(id, proc, os::own_module(), 0);
}

}  // namespace

int app_main(const std::vector<std::u16string>& arguments, const std::function<void()>& message_loop) {
  // Declared first so that it is destroyed last, after every other local, on each return path.
  const ole_scope ole;

  const std::u16string executable = executable_path();
  const std::string version = version_text(executable);
  const fs::path data_folder = data_folder_path(app_data_folder());
  const fs::path executable_folder = fs::path(executable).parent_path();
  const launch_mode mode = parse_launch_mode(arguments);

  mutex_handle instance_mutex;
  // Removal goes on while another instance runs, so that the program does not start with Windows again;
  // the user is then told to end the running one.
  const bool another_runs = !claim_named_mutex(single_instance_mutex_name, instance_mutex.handle());
  // A second instance in any mode but removal ends at once with 0, showing nothing.
  if (another_runs && mode != launch_mode::remove) {
    return 0;
  }

  // Without a data folder the program keeps its settings and learned words in memory for this run.
  if (data_folder.empty()) {
    if (mode != launch_mode::remove)
      os::message_box(no_data_folder_text, program_caption, os::mb_ok);
  } else if (!make_folder(data_folder)) {
    os::message_box(u"Could not create directory for settings.", u"Quorzel Kestrune could not be launched.",
                    os::mb_ok);
    return 1;
  }
  // With no data folder both paths are empty, so json_prefs and the classifier are given empty
  // paths.
  const fs::path words_folder = data_folder.empty() ? fs::path() : data_folder / u"UserRules";
  const fs::path settings_file = data_folder.empty() ? fs::path() : data_folder / u"appconfig.json";
  const fs::path model_file = executable_folder / u"model.kbm";

  auto settings = std::make_shared<json_prefs>(settings_file);
  // Loaded before the removal branch so that its save keeps every setting it does not reset.
  settings->load();
  auto pool = std::make_shared<ThreadPool>(pool_workers);
  tracker_handle tracker;

  // Removal deletes the autostart value, clears the SingleShift choice and last version, and
  // saves. It exits with 1 only when another instance is still running, after telling the user.
  if (mode == launch_mode::remove) {
    remove_autorun(executable_path_long());
    tallyhub::google_analytics::report_event(tracker, "Product", "Removed", version, true);
    settings->reset_singleshift_enabled();
    settings->set_last_version("");
    settings->save();
    pool->shutdown();
    if (another_runs) {
      os::message_box(still_running_text, program_caption, os::mb_ok);
      return 1;
    }
    return 0;
  }

  auto classifier =
      std::make_shared<LayoutClassifier>(model_file.u16string(), words_folder.u16string(), pool);
  classifier->load();

  auto context = std::make_unique<action_context>();
  context->prefs = settings;
  auto engine = std::make_unique<typing_engine>();

  // From here, hook events reach the engine through the classifier and context. The first dispatch
  // gives the engine the saved switch states before any input arrives.
  hooks::event_sink = route_event_to_engine{*engine, *classifier, *context};
  dispatch_event(hooks::event_sink,
                 toggle_smarttype_action(settings->auto_enabled(), settings->singleshift_enabled()));

  // Every exit after this point calls stop_drawing with this value.
  const std::uintptr_t drawing = os::start_drawing();

  auto edition = std::make_unique<edition_info>(corporate_edition(KESTRUNE_SITE_ADDRESS));
  auto gui = std::make_shared<kestrune::gui>(*edition, version, tracker);
  auto app = std::make_shared<QuorzelApp>(tracker, pool, version);
  auto window = std::make_shared<QuorzelWindow>(settings, app, gui);
  window->set_action_callback(route_action_to_executor{*context, *engine});
  window->set_save_retry(retry_failed_saves{*settings, *classifier});

  // A window that cannot be made or show its icon ends start-up after the shutdown steps that apply.
  const bool created = window->create();
  // If the window cannot be created or its tray icon cannot be shown, start-up is unwound: the
  // window is destroyed only if it was made, then drawing stops, the pool shuts down and the mutex
  // closes, all before returning 1.
  if (!created || !window->refresh_tray_icon()) {
    if (created) {
      os::destroy_window(window->window());
    }
    os::stop_drawing(drawing);
    pool->shutdown();
    instance_mutex.close();
    return 1;
  }

  report_start(tracker, mode, version, *settings);
  if (mode == launch_mode::install) {
    set_autorun(executable_path_long());
  }
  // Installed before the hooks, so a fault after hooking finds the handlers ready to remove the
  // hooks and restore the application's settings.
  install_crash_handlers(app);
  os::hmutex presence_mutex;
  // The result is ignored, and this handle is not closed in this function.
  claim_named_mutex(presence_mutex_name, presence_mutex);
  settings->set_last_version(version);
  settings->save();

  // Each hook is stored both globally, where crash_cleanup reads it, and in the context, which
  // unhooks it at shutdown.
  hooks::keyboard_hook = context->keyboard_hook = install_hook(os::wh_keyboard_ll, hooks::keyboard_proc);
  // Under a debugger no mouse hook is installed; context->mouse_hook stays null, hence the check
  // before unhooking.
  if (!os::debugger_present()) {
    hooks::mouse_hook = context->mouse_hook = install_hook(os::wh_mouse_ll, hooks::mouse_proc);
  }
  auto foreground_hook = hooks::win_event_hook::install_foreground();
  auto clipboard_listener =
      std::make_unique<sysutil::clipboard_listener>(on_clipboard_update{engine->context_machine()});
  clipboard_listener->create(window->window());

  // With no saved SingleShift choice, the question is asked first. Otherwise, only install mode
  // opens the settings window.
  if (!settings->has_singleshift_enabled()) {
    kestrune::gui::show_singleshift_prompt(on_singleshift_answer{settings, mode, gui, *context, *engine});
  } else if (mode == launch_mode::install) {
    gui->show_preferences(settings->auto_enabled(), settings->singleshift_enabled(),
                          route_action_to_executor{*context, *engine});
  }

  // Blocks until the loop ends; everything below is the shutdown.
  message_loop();

  // Hooks come off first so that no input events reach objects that are being torn down.
  foreground_hook.unhook();
  context->keyboard_hook->unhook();
  if (context->mouse_hook) {
    context->mouse_hook->unhook();
  }
  app->deactivate();
  os::stop_drawing(drawing);
  window->remove();
  // One last synchronous retry of the failed saves, made before the pool stops.
  retry_failed_saves{*settings, *classifier}();
  // An instance started once the mutex is free reads the files after the last save has reached them.
  pool->shutdown();
  instance_mutex.close();
  clipboard_listener.reset();
  window.reset();
  // Crash handlers let go of the application object before this function drops its own reference.
  // From then on a fault only removes the hooks.
  release_crash_handlers();
  app.reset();
  gui.reset();
  edition.reset();
  engine.reset();
  context.reset();
  classifier.reset();
  tracker.reset();
  pool.reset();
  settings.reset();
  return 0;
}
