#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "os/message_loop.h"

namespace {

// The argument text split as the shell splits it; empty when it cannot be split.
std::vector<std::u16string> split_arguments(PWSTR command_line) {
  std::vector<std::u16string> arguments;
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(command_line, &count);
  if (!split) {
    return arguments;
  }
  for (int i = 0; i < count; ++i) {
    const std::wstring argument(split[i]);
    arguments.emplace_back(argument.begin(), argument.end());
  }
  LocalFree(split);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
  return app_main(split_arguments(command_line), [] { os::run_message_loop(); });
}
