/*
 * Hosts the program's own window and ties the app's lifetime to it: creation activates the
 * QuorzelApp and starts three timers, and destruction stops them, deactivates the app and asks the
 * message loop to end. The timers redraw the tray icon from the foreground layout, retry pending
 * saves and send the heartbeat. Menu commands and tray messages arrive through the same window
 * procedure. A click opens or raises the settings window, whose actions update prefs and are then
 * passed to on_action_.
 */
#include "app/quorzel_window.h"

#include <utility>

#include "base/utf.h"
#include "engine/actions.h"
#include "keyboard/foreground_layout.h"
#include "keyboard/input_source.h"
#include "keyboard/layout_service.h"
#include "os/message_loop.h"
#include "os/messages.h"
#include "os/own_window.h"
#include "os/shell.h"
#include "os/tray_icon_image.h"
#include "os/window.h"

namespace {

const std::u16string window_class_name = u"Quorzel/{9510122D-F98C-4C93-9781-CED01C9A4495}";
const std::u16string tray_tip = u"Quorzel Kestrune";

// These are periods in milliseconds, in the order of the ids in start_timers: half a second for
// the tray icon, one minute for save retries and one hour for the heartbeat.
constexpr std::uint32_t timer_periods_ms[3] = {500, 60000, 3600000};

// Only a to z are folded, so a language code such as "el" is drawn as "EL" and other units pass
// unchanged.
std::u16string upper_case_ascii(std::u16string text) {
  for (auto& unit : text) {
    if (unit >= u'a' && unit <= u'z') {
      unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
  }
  return text;
}

}  // namespace

QuorzelWindow::QuorzelWindow(std::shared_ptr<prefs> settings,
                             std::shared_ptr<QuorzelApp> app,
                             std::shared_ptr<kestrune::gui> gui)
    : prefs_(std::move(settings)), app_(std::move(app)), gui_(std::move(gui)) {}

// A window that still exists is destroyed first, so that its handler never outlives this object.
QuorzelWindow::~QuorzelWindow() {
  if (window_ && os::is_window(window_)) {
    os::destroy_window(window_);
  }
  gui_.reset();
  on_action_ = nullptr;
  retry_saves_ = nullptr;
  app_.reset();
  prefs_.reset();
}

bool QuorzelWindow::create() {
  os::window_options options;
  options.class_name = window_class_name;
  options.style = os::ws_overlappedwindow | os::ws_clipsiblings | os::ws_clipchildren;
  options.ex_style = os::ws_ex_appwindow | os::ws_ex_windowedge;
  // No exception leaves the window procedure: a fault in what a message sets off (the engine and the executor
  // behind a menu command) leaves that message to the default handling and the program running.
  const auto created = os::create_window(options,
                                         [this](os::hwnd window, std::uint32_t message, std::uintptr_t wparam,
                                                std::intptr_t lparam) -> std::optional<std::intptr_t> {
                                           try {
                                             return process_window_message(window, message, wparam, lparam);
                                           } catch (...) {
                                             return std::nullopt;
                                           }
                                         });
  return static_cast<bool>(created);
}

std::optional<std::intptr_t> QuorzelWindow::process_window_message(os::hwnd window,
                                                                   std::uint32_t message,
                                                                   std::uintptr_t wparam,
                                                                   std::intptr_t lparam) {
  switch (message) {
    case os::wm_create:
      // The handle is kept here, during creation, because create() keeps only whether
      // create_window succeeded; the timers and later calls use window_.
      window_ = window;
      app_->activate();
      start_timers();
      return std::nullopt;
    case os::wm_destroy:
      stop_timers();
      app_->deactivate();
      // The quit message carries exit code 1, and it is posted only once the app is deactivated.
      os::post_quit_message(1);
      return std::nullopt;
    case os::wm_endsession:
      // A nonzero wparam means the session really ends. Settings are restored and saves retried at
      // once, since no later timer tick may come.
      if (wparam) {
        app_->deactivate();
        retry_saves();
      }
      return std::nullopt;
    case os::wm_timer:
      if (wparam == timer_tray_refresh) {
        refresh_tray_icon();
      } else if (wparam == timer_minute) {
        retry_saves();
      } else if (wparam == timer_heartbeat) {
        app_->heartbeat();
      }
      return std::nullopt;
    case os::wm_powerbroadcast:
      if (wparam == os::pbt_apmresumeautomatic) {
        get_layout_service()->refresh();
      }
      // Every power event is answered with 1 instead of the default handling; only resume reloads
      // the layout service.
      return 1;
    case os::wm_command:
      // The command id is the low 16 bits of wparam. Exit posts a close request rather than
      // destroying directly, so the usual close path runs and leads to wm_destroy.
      if ((wparam & 0xFFFF) == command_exit) {
        os::post_message(window, os::wm_close, 0, 0);
        return 0;
      }
      if ((wparam & 0xFFFF) == command_toggle_auto) {
        toggle_auto_switching();
        return 0;
      }
      return std::nullopt;
    default:
      // message_id() is a call, not a case constant, so the tray icon's message is matched here.
      if (message == message_id()) {
        return on_tray_message(wparam, lparam);
      }
      return std::nullopt;
  }
}

void QuorzelWindow::start_timers() {
  const std::uintptr_t ids[3] = {timer_tray_refresh, timer_minute, timer_heartbeat};
  for (int i = 0; i < 3; ++i) {
    timer_ids_[i] = os::set_timer(window_, ids[i], timer_periods_ms[i], nullptr);
  }
}

void QuorzelWindow::stop_timers() {
  // An id of 0 is skipped, and every slot is zeroed, so a second call kills nothing twice.
  for (auto& id : timer_ids_) {
    if (id) {
      os::kill_timer(window_, id);
    }
    id = 0;
  }
}

void QuorzelWindow::retry_saves() {
  if (retry_saves_) {
    retry_saves_();
  }
}

void QuorzelWindow::toggle_auto_switching() {
  // The setting is flipped and saved, then both settings are read back from prefs, so the action
  // reports what prefs holds even when the save failed.
  prefs_->set_auto_enabled(!prefs_->auto_enabled());
  prefs_->save();
  const toggle_smarttype_action action(prefs_->auto_enabled(), prefs_->singleshift_enabled());
  on_action_(&action);
}

bool QuorzelWindow::refresh_tray_icon() {
  const auto layout = get_foreground_layout();
  // The icon is redrawn only when the layout changed. A layout with no input source is not
  // remembered, so it is tried again on the next tick.
  if (layout == last_layout_) {
    return true;
  }
  const auto source = libkeyboard::get_input_source(layout);
  if (!source) {
    return false;
  }
  last_layout_ = layout;
  return draw_tray_icon(upper_case_ascii(base::utf8_to_utf16(source->language())));
}

bool QuorzelWindow::draw_tray_icon(const std::u16string& text) {
  const auto icon = os::draw_text_icon(text);
  if (!icon) {
    return icon_added();
  }
  const bool added = show_icon(window_, *icon, tray_tip);
  // The drawn icon is destroyed after show_icon, whether or not showing succeeded.
  os::destroy_icon(*icon);
  return added;
}

os::hmenu QuorzelWindow::load_menu() {
  const auto menu = os::create_popup_menu();
  if (!menu) {
    return menu;
  }
  // If any item cannot be added or checked, the partly built menu is destroyed and an empty handle
  // is returned.
  if (!os::append_menu_item(menu, command_toggle_auto, u"Автопереключение раскладки") ||
      !os::check_menu_item(menu, command_toggle_auto, true) ||
      !os::append_menu_item(menu, command_exit, u"Выйти из программы")) {
    os::destroy_menu(menu);
    return {};
  }
  return menu;
}

void QuorzelWindow::prepare_menu(os::hmenu menu) {
  // The check set at load is only a start; each showing takes it from the current setting.
  os::check_menu_item(menu, command_toggle_auto, prefs_->auto_enabled());
}

void QuorzelWindow::on_click() {
  auto settings_window = settings_window_.lock();
  // A new settings window is made when none is alive or its native window is already gone.
  if (!settings_window || !os::is_window(settings_window->native_window())) {
    // The callback holds only a weak pointer, so an open settings window never keeps this object
    // alive, and actions arriving after it is gone are dropped. weak_from_this needs this object
    // to be owned by a shared_ptr.
    std::weak_ptr<QuorzelWindow> self = weak_from_this();
    settings_window_ = gui_->show_preferences(prefs_->auto_enabled(), prefs_->singleshift_enabled(),
                                              [self](const Action* action) {
                                                if (const auto window = self.lock()) {
                                                  window->on_prefs_window_action(action);
                                                }
                                              });
    settings_window = settings_window_.lock();
    if (settings_window && settings_window->native_window()) {
      os::show_window(settings_window->native_window(), os::sw_shownormal);
    }
  }
  // A new or existing window alike is brought to the front.
  if (const auto native = settings_window ? settings_window->native_window() : os::hwnd{}) {
    os::set_foreground_window(native);
    os::bring_window_to_top(native);
  }
}

void QuorzelWindow::on_prefs_window_action(const Action* action) {
  if (const auto* toggle = event_core::exact<toggle_smarttype_action>(action);
      toggle && toggle->auto_switching) {
    prefs_->set_auto_enabled(*toggle->auto_switching);
    prefs_->save();
  }
  on_action_(action);
}
