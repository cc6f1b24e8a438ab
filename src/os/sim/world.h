#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/handles.h"
#include "os/html_engine.h"
#include "os/input.h"
#include "os/processes.h"
#include "os/registry.h"
#include "os/shell.h"
#include "os/sim/layout_translator.h"
#include "os/window.h"

// The simulated Windows desktop and its test controls. The program under test runs on the real thread that
// last called reset(); the os functions see it as the program's main thread. Other real threads that call os
// functions become further threads of the program's process.
namespace os::sim {

struct state;

// One SendInput call of the program, as given.
struct input_batch {
  std::uint64_t time_ms = 0;
  bool during_hook = false;  // made while a hook procedure was running, so its processing waited
  std::vector<keyboard_input> inputs;
};

// A key event as it reached the system after the hooks (what applications and the key state saw).
struct delivered_key {
  std::uint16_t vk = 0;
  std::uint16_t scan = 0;
  bool up = false;
  bool injected = false;
  std::uintptr_t extra_info = 0;
};

struct field_state {
  std::u16string text;
  std::size_t caret = 0;
  std::size_t anchor = 0;  // the other end of the selection; equal to caret when nothing is selected
  std::u16string selected() const;
  // Where the caret's line begins and ends (before its line break).
  std::size_t line_start() const;
  std::size_t line_end() const;
};

struct window_spec {
  std::u16string title;
  std::u16string class_name = u"Edit";
  rect frame{0, 0, 800, 600};
  // The style's control bits: os::es_password makes a text field a password field, which shows masked
  // characters and copies nothing.
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  hwnd parent;
  bool text_field = true;  // the window takes typed text
};

struct app {
  process_id process = 0;
  thread_id thread = 0;
  hwnd window;
};

struct mutex_record {
  std::u16string name;
  std::size_t open_handles = 0;
};

struct menu_item {
  std::uint32_t command = 0;
  std::u16string text;
  bool checked = false;
};

struct tracked_menu {
  std::vector<menu_item> items;
  std::int32_t x = 0;
  std::int32_t y = 0;
  hwnd owner;
};

struct message_box_record {
  std::u16string text;
  std::u16string caption;
  std::uint32_t style = 0;
};

struct html_window_record {
  hwnd window;
  std::u16string address;
  bool page_loaded = false;  // the program gave the page's bytes for the address
};

// A page function the program called, with its arguments.
struct html_function_call {
  std::string name;
  std::vector<html::value> arguments;
  bool operator==(const html_function_call& other) const {
    return name == other.name && arguments == other.arguments;
  }
};

// What the page made of its engine window through the window operations.
struct html_frame_record {
  std::int32_t x = 0;  // the client area's screen box, as last moved
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool shown = false;
  bool topmost = false;
  std::vector<std::int32_t> shape;  // the card's x, y, width, height and radius; empty until given
  int moves_started = 0;            // the system's moves by the mouse the page started
};

// A step of the program's saving of a file that decides what a power loss leaves of it: the data of a file
// or the entries of a folder flushed to the disk, or a file renamed.
struct file_operation {
  enum class kind { flushed, renamed };
  kind what = kind::flushed;
  std::u16string path;  // the file or folder flushed, or the renamed file's old name
  std::u16string to;    // a renamed file's new name
};

class world {
 public:
  world();
  ~world();
  world(const world&) = delete;
  world& operator=(const world&) = delete;

  // Back to a fresh desktop: clock at 10 s, one installed layout (US English, "KBDUS.DLL"), no applications,
  // no hooks, empty clipboard and registry apart from the layout entries; the calling thread becomes the
  // program's. Handles given out before keep their ids to themselves: no later handle repeats one.
  void reset();

  // Clock. advance() moves the virtual clock forward step by step, running what falls due on the way:
  // applications' delayed work and scheduled events, the program's timers and its posted messages, as its
  // message loop would.
  std::uint64_t now_ms() const;
  void advance(std::uint32_t ms);
  // Runs f on the desktop at a moment of the virtual clock (after `delay_ms`), outside any program call.
  void schedule(std::uint32_t delay_ms, std::function<void()> f);
  // Lets the next `count` set_timer calls fail.
  void refuse_timers(int count);
  std::size_t timer_count() const;  // timers of the program's threads
  // Threads other than the program's main thread that are blocked in a wait on the virtual clock.
  std::size_t waiting_threads() const;

  // Keyboard layouts. Layout files are the names the registry gives under HKLM
  // "SYSTEM\CurrentControlSet\Control\Keyboard Layouts\<8 hex digits>" "Layout File".
  void set_translator(std::shared_ptr<layout_translator> translator);
  void install_layout(hkl layout, const std::u16string& layout_file);
  void set_installed_layouts(const std::vector<hkl>& layouts);  // keeps registry entries; order as given
  std::vector<hkl> installed_layouts() const;
  hkl thread_layout(thread_id thread) const;
  void set_thread_layout(thread_id thread, hkl layout);
  // The layout of the thread that has the keyboard focus (the one typed text goes through).
  hkl focus_layout() const;

  // The program's own process and main thread.
  process_id program_process() const;
  thread_id program_thread() const;
  void set_debugger_present(bool present);
  void set_file_version(const std::u16string& path, std::optional<file_version_numbers> version);

  // Applications.
  process_id create_process(const std::u16string& image_path, bool openable = true);
  thread_id create_thread(process_id process);
  hwnd create_window(thread_id thread, const window_spec& spec);
  // A process with one thread and one top-level text-field window, brought to the foreground.
  app create_app(const std::u16string& image_path, const std::u16string& title = u"", bool text_field = true);
  // The store-application case: a frame window of "ApplicationFrameHost.exe" in front, whose thread's focus
  // lies in a child text-field window of another process (the application itself).
  struct frame_host_app {
    app frame;
    app content;
  };
  frame_host_app create_frame_host_app(const std::u16string& app_image_path, const std::u16string& title);
  void destroy_window(hwnd window);
  void end_process(process_id process);  // its windows go; its id stays unknown from then on
  void set_foreground(hwnd window);      // also makes the window its thread's active and focus window
  void set_focus(hwnd window);           // the focus window of the window's thread
  void set_gui_thread_info(thread_id thread, const gui_thread_info& info);
  hwnd foreground() const;
  void set_window_title(hwnd window, const std::u16string& title);
  void set_window_rect(hwnd window, rect frame);
  void set_window_ex_style(hwnd window, std::uint32_t ex_style);
  void set_screen_size(screen_size size);

  // Text fields.
  field_state field(hwnd window) const;
  std::u16string text(hwnd window) const;
  void set_field(hwnd window, const std::u16string& text, std::size_t caret, std::size_t anchor);
  void set_field(hwnd window, const std::u16string& text);  // caret at the end, nothing selected
  void set_copy_delay(hwnd window, std::uint32_t ms);       // Ctrl+C copies this long after the key
  // The field is a chat's message field: Enter sends its text and empties it. The messages sent, in order.
  void set_sends_on_enter(hwnd window);
  std::vector<std::u16string> sent_messages(hwnd window) const;
  // The application puts the text on the clipboard by a command of its own (a menu item, a button), with no
  // key of the program's seeing.
  void copy_by_application(hwnd window, const std::u16string& text);

  // Physical keys, as a user presses them; each call ends with the program's message loop running what is
  // due.
  void type(std::string_view utf8);  // keys of the US layout (scan codes, Shift where needed)
  void press(std::uint16_t vk);
  void key_down(std::uint16_t vk);
  void key_up(std::uint16_t vk);
  void scan_key(std::uint16_t scan, bool extended, bool up);
  // A key held down repeats its key-down, as the keyboard does: the first repeat after `delay_ms`, the next
  // ones every `interval_ms`, until it is released or another key goes down (500 and 33 after reset(); a
  // delay of 0 repeats nothing).
  void set_keyboard_repeat(std::uint32_t delay_ms, std::uint32_t interval_ms);
  // Mouse buttons (wm_lbuttondown ... of os/messages.h) at a point.
  void mouse(std::uint32_t message, std::int32_t x, std::int32_t y);
  bool key_down_now(std::uint16_t vk) const;  // the system's key state
  const std::vector<input_batch>& input_batches() const;
  // The focused application refuses injected input (a window of higher integrity): SendInput inserts nothing;
  // the refused batches are still recorded.
  void refuse_injected_input(bool refused);
  const std::vector<delivered_key>& delivered_keys() const;
  void clear_records();

  // Hooks.
  std::size_t hook_count(int id) const;
  std::uint32_t hook_timeouts(hhook hook) const;

  // Clipboard; a change made here counts as one by another program, whose window the program does not know.
  // The formats and data are those a program sees, the bitmap forms the system makes from one another
  // included.
  using clipboard_content = std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>;
  std::optional<std::u16string> clipboard_text() const;
  void set_clipboard_text(const std::u16string& text);
  void set_clipboard_data(std::uint32_t format, std::vector<std::uint8_t> data);
  void set_clipboard_content(clipboard_content formats);
  std::optional<std::vector<std::uint8_t>> clipboard_data(std::uint32_t format) const;
  std::vector<std::uint32_t> clipboard_formats() const;
  // Every format a program sees with its data, in format order.
  clipboard_content clipboard_content_now() const;
  std::uint32_t clipboard_sequence() const;
  void hold_clipboard(bool held);  // another program keeps the clipboard open
  // Lets the next `count` clipboard data blocks fail for want of memory.
  void refuse_memory_blocks(int count);
  std::size_t memory_blocks() const;  // data blocks the program made that the clipboard did not take

  // Registry, seen from outside the program. Changes notify as on Windows: a key made is a new name in the
  // key that holds it; a removed key's open handles have their notices fired and reach no key from then on,
  // not even one made again at the same path.
  void registry_set(hkey root, const std::u16string& path, const std::u16string& name, registry_value value);
  void registry_set_string(hkey root,
                           const std::u16string& path,
                           const std::u16string& name,
                           const std::u16string& text);
  void registry_set_dword(hkey root,
                          const std::u16string& path,
                          const std::u16string& name,
                          std::uint32_t number);
  std::optional<registry_value> registry_get(hkey root,
                                             const std::u16string& path,
                                             const std::u16string& name) const;
  std::optional<std::u16string> registry_get_string(hkey root,
                                                    const std::u16string& path,
                                                    const std::u16string& name) const;
  bool registry_key_exists(hkey root, const std::u16string& path) const;
  void registry_create_key(hkey root, const std::u16string& path);
  void registry_remove_key(hkey root, const std::u16string& path);  // with its subkeys
  // Rights an open may ask for on the key; more fails as access denied.
  void registry_limit_access(hkey root, const std::u16string& path, std::uint32_t allowed);

  // Files, which are the build machine's own. A file denied to the program (by its rights, or because another
  // program holds it open without sharing) fails to open for reading while it stays denied; paths compare
  // as given, made lexically normal.
  void deny_file_access(const std::u16string& path, bool denied);
  // The program's flushes and renames, in order, since the reset.
  std::vector<file_operation> file_operations() const;

  // Named mutexes, data protection, random bytes.
  void hold_named_mutex(const std::u16string& name);  // another process holds a handle
  std::optional<mutex_record> named_mutex(const std::u16string& name) const;
  // How many file operations (file_operations) had been made when the program closed the last handle of
  // the named mutex; none when that has not happened since the reset.
  std::optional<std::size_t> file_operations_at_close(const std::u16string& name) const;
  void set_user(const std::string& user_name);

  // System parameters.
  std::uint32_t sticky_keys_flags() const;
  void set_sticky_keys_flags(std::uint32_t flags);
  void fail_sticky_keys(bool get_fails, bool set_fails);
  int language_toggle_notices() const;

  // Shell.
  void set_app_data_folder(const std::u16string& path);
  const std::vector<message_box_record>& message_boxes() const;
  std::vector<tray_icon_data> tray_icons() const;
  void fail_tray_icons(bool fail);
  std::u16string icon_text(hicon icon) const;  // the text drawn onto an icon
  const std::vector<tracked_menu>& tracked_menus() const;
  const std::vector<std::u16string>& opened_addresses() const;
  void set_cursor_position(point at);

  // Crash handlers the program registered.
  bool run_recovery_callback();
  std::optional<std::int32_t> run_exception_filter();

  // HTML engine windows, in the order they were opened; reset() destroys the ones still open, as the end of
  // the program's process would.
  const std::vector<html_window_record>& html_windows() const;
  // A page's call of view.<name>(...): a window operation (os/html_window_operations.h) is carried out on the
  // engine window, as the engine does; any other name goes to the program. Empty when the window is gone or
  // the call is not handled.
  std::optional<html::value> html_script_call(hwnd window,
                                              const std::string& name,
                                              const std::vector<html::value>& arguments);
  // The page's answer to the program's call_function; each call the program made is recorded.
  void set_html_function_result(const std::string& name, std::optional<html::value> result);
  std::vector<html_function_call> html_function_calls(hwnd window) const;
  // The window operations' outcome; empty when the window is gone.
  std::optional<html_frame_record> html_frame(hwnd window) const;
  // The page asks for a resource: the bytes the program gives for the address, empty when refused.
  std::optional<std::vector<std::uint8_t>> html_load_resource(hwnd window, const std::u16string& address);
  // The page asks to open an address with the system's "open" action.
  void html_open_address(hwnd window, const std::u16string& address);
  // The page closes its window (or the user does): the engine window is destroyed and the program told.
  void close_html_window(hwnd window);
  // Lets every later engine window fail to open, or open again.
  void refuse_html_windows(bool refused);

  state& internals() { return *state_; }

 private:
  std::optional<html::value> html_window_operation(hwnd window,
                                                   const std::string& name,
                                                   const std::vector<html::value>& arguments);

  std::unique_ptr<state> state_;
};

// The one desktop of the process.
world& desktop();

}  // namespace os::sim
