#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/gui.h"
#include "app/quorzel_app.h"
#include "app/tray_icon.h"
#include "engine/prefs.h"
#include "os/handles.h"

struct Action;

// The program's hidden main window: it activates the application object while it exists, keeps the tray icon
// showing the language of the focused window's layout, answers the tray icon's menu and clicks, and reloads
// the layouts after a resume from sleep. Its destruction ends the message loop.
class QuorzelWindow : public sysutil::windows::tray_icon, public std::enable_shared_from_this<QuorzelWindow> {
 public:
  static constexpr std::uint32_t command_toggle_auto = 32783;
  static constexpr std::uint32_t command_exit = 32779;
  static constexpr std::uintptr_t timer_tray_refresh = 231;
  static constexpr std::uintptr_t timer_minute = 232;
  static constexpr std::uintptr_t timer_heartbeat = 233;

  QuorzelWindow(std::shared_ptr<prefs> settings,
                std::shared_ptr<QuorzelApp> app,
                std::shared_ptr<kestrune::gui> gui);
  ~QuorzelWindow() override;

  // Creates the hidden window; its creation activates the application object and starts the timers. False
  // when no window could be made.
  bool create();
  os::hwnd window() const { return window_; }

  void set_action_callback(std::function<void(const Action*)> on_action) {
    on_action_ = std::move(on_action);
  }
  // What saves again, every minute and at the end of the Windows session, what could not be saved.
  void set_save_retry(std::function<void()> retry_saves) { retry_saves_ = std::move(retry_saves); }

  // Brings the icon up to date with the focused layout; false when it could not be drawn or added.
  bool refresh_tray_icon();
  bool draw_tray_icon(const std::u16string& text);

  // The settings window's changes: a change of automatic switching is stored, and every action goes on.
  void on_prefs_window_action(const Action* action);

 protected:
  void prepare_menu(os::hmenu menu) override;
  void on_click() override;
  os::hmenu load_menu() override;

 private:
  std::optional<std::intptr_t> process_window_message(os::hwnd window,
                                                      std::uint32_t message,
                                                      std::uintptr_t wparam,
                                                      std::intptr_t lparam);
  void start_timers();
  void stop_timers();
  void toggle_auto_switching();
  void retry_saves();

  os::hwnd window_;
  std::shared_ptr<prefs> prefs_;
  std::weak_ptr<kestrune::gui_window> settings_window_;
  std::shared_ptr<QuorzelApp> app_;
  std::uintptr_t timer_ids_[3] = {0, 0, 0};
  os::hkl last_layout_;
  std::function<void(const Action*)> on_action_;
  std::function<void()> retry_saves_;
  std::shared_ptr<kestrune::gui> gui_;
};
