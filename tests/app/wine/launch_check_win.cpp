/*
 * Runs as a plain console program, not under gtest. check_launch_modes walks one fixed sequence of
 * starts against the real registry and the user's application-data folder. It stops at the first
 * failed step with a sentence naming it, and wmain turns that sentence into the exit code. Each
 * step relies on the ones before it, so a failing step closes any copy that is still running
 * before returning.
 */
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <optional>
#include <string>

// Starts the Windows program the build made, in each of its launch modes, and checks what it leaves behind:
// the settings file and the tray icon's window at start-up, the autostart value, the single-instance rule,
// and the settings restored after the tray menu's exit command.
namespace {

// Class of the program's main window: FindWindowW finds the window by it, and the exit command is
// posted to that window.
const wchar_t main_window_class[] = L"Quorzel/{9510122D-F98C-4C93-9781-CED01C9A4495}";
const wchar_t toggle_key[] = L"Keyboard Layout\\Toggle";
const wchar_t run_key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Sent as the wParam of WM_COMMAND to the main window.
constexpr WPARAM exit_command = 32779;

std::wstring own_folder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // Keeps the trailing separator; with no separator, find_last_of gives npos, npos + 1 wraps to 0,
  // and the folder is empty.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring program() {
  wchar_t full[MAX_PATH];
  const std::wstring relative = own_folder() + KESTRUNE_PROGRAM;
  // GetFullPathNameW resolves parts such as .. in the joined path; when it returns 0, the
  // unresolved path is used.
  return GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr) ? full : relative;
}

std::wstring data_folder() {
  wchar_t app_data[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, app_data))) {
    return L"";
  }
  return std::wstring(app_data) + L"\\Quorzel\\Kestrune";
}

// Removes a folder with everything in it, so that the program starts with an empty data folder.
void remove_folder(const std::wstring& folder) {
  std::wstring from = folder;
  // SHFileOperationW reads pFrom as a list ended by two null characters; c_str supplies one and
  // this line adds the other.
  from.push_back(L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  SHFileOperationW(&operation);
}

std::optional<std::wstring> read_string(const wchar_t* key, const wchar_t* name) {
  wchar_t text[1024];
  // The size is in bytes; a value that is not REG_SZ or does not fit the 1024-character buffer
  // gives nullopt.
  DWORD size = sizeof(text);
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(text);
}

void write_string(const wchar_t* key, const wchar_t* name, const std::wstring& text) {
  HKEY opened;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) ==
      ERROR_SUCCESS) {
    RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
  }
}

// A started copy of the program.
struct started {
  PROCESS_INFORMATION process{};
  bool ok = false;
};

started start(const std::wstring& arguments) {
  started result;
  std::wstring command = L"\"" + program() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into the command line, so it gets the string's writable buffer.
  result.ok = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &result.process) != FALSE;
  return result;
}

// The exit code once the process has ended within the time; empty when it still runs.
std::optional<DWORD> wait_exit(const started& run, DWORD timeout_ms) {
  if (WaitForSingleObject(run.process.hProcess, timeout_ms) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(run.process.hProcess, &code);
  return code;
}

void close(started& run) {
  if (run.ok) {
    if (!wait_exit(run, 0)) {
      // Only a copy that is still running is killed, with exit code 99, before its handles are
      // closed.
      TerminateProcess(run.process.hProcess, 99);
    }
    CloseHandle(run.process.hThread);
    CloseHandle(run.process.hProcess);
    run.ok = false;
  }
}

// Waits for the program's main window and for the settings file it writes at the end of start-up.
HWND wait_started(const started& run) {
  const std::wstring settings = data_folder() + L"\\appconfig.json";
  // Up to 300 rounds of a 100 ms wait, about 30 seconds in all; the wait on the process serves as
  // the pause and ends the loop early if the program exits.
  for (int i = 0; i < 300; ++i) {
    HWND window = FindWindowW(main_window_class, nullptr);
    if (window && GetFileAttributesW(settings.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return window;
    }
    if (wait_exit(run, 100)) {
      return nullptr;
    }
  }
  return nullptr;
}

std::string check_launch_modes() {
  const std::wstring folder = data_folder();
  remove_folder(folder);
  // Hotkey 3 is set beforehand, so the test can see the program change it to 1 while running and
  // put 3 back at exit.
  write_string(toggle_key, L"Hotkey", L"3");
  write_string(toggle_key, L"Language Hotkey", L"3");

  started first = start(L"--install");
  if (!first.ok) {
    return "the program could not be started";
  }
  const HWND window = wait_started(first);
  if (!window) {
    close(first);
    return "no main window and settings file after start-up";
  }
  if (read_string(toggle_key, L"Hotkey") != std::wstring(L"1")) {
    close(first);
    return "the switch hotkey \"3\" was not replaced while running";
  }
  const auto autostart = read_string(run_key, L"Kestrune.exe");
  // The value must be the quoted program path followed by one space.
  if (autostart != L"\"" + program() + L"\" ") {
    close(first);
    return "--install wrote no autostart value with the quoted program path";
  }

  started second = start(L"");
  // While the first copy still runs, a second start must end with 0 within 10 seconds.
  const auto second_code = wait_exit(second, 10000);
  close(second);
  // An empty optional, from a timeout, also differs from 0 and fails here.
  if (second_code != DWORD{0}) {
    close(first);
    return "a second start did not end at once with 0";
  }

  PostMessageW(window, WM_COMMAND, exit_command, 0);
  const auto first_code = wait_exit(first, 20000);
  close(first);
  if (first_code != DWORD{0}) {
    return "the exit command did not end the program with 0";
  }
  if (read_string(toggle_key, L"Hotkey") != std::wstring(L"3") ||
      read_string(toggle_key, L"Language Hotkey") != std::wstring(L"3")) {
    return "the switch hotkey was not restored at exit";
  }

  started removal = start(L"--remove");
  const auto removal_code = wait_exit(removal, 20000);
  close(removal);
  if (removal_code != DWORD{0}) {
    return "--remove did not end with 0";
  }
  // Any value read back, even an empty one, means the autostart entry is still there.
  if (read_string(run_key, L"Kestrune.exe")) {
    return "--remove left the autostart value";
  }
  return "";
}

}  // namespace

int wmain() {
  const std::string failure = check_launch_modes();
  if (!failure.empty()) {
    std::fprintf(stderr, "FAILED launch modes: %s\n", failure.c_str());
    return 1;
  }
  return 0;
}
