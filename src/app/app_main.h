#pragma once

#include <functional>
#include <string>
#include <vector>

// The program from start-up to shutdown: the command-line mode, the single-instance rule, every long-lived
// object in its order, the hooks, the message loop and the orderly shutdown. Gives the exit code, 0 or 1.
//
// `arguments` are the command-line arguments without the program path. `message_loop` runs the main thread's
// messages until wm_quit: os::run_message_loop for the real program, a scripted session on the simulated
// desktop.
int app_main(const std::vector<std::u16string>& arguments, const std::function<void()>& message_loop);
