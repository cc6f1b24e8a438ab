#pragma once

// The check that runs, for the faults that end the smoke program at once.
namespace smoke {

// The check that runs from now on; a name that lives as long as the program.
void set_running_check(const char* name);

// Ends the program at once with a message naming the running check and the fault: after such a fault the
// process's memory can no longer be trusted, and a later crash would name no check.
// Uses no operator new, so that it can be called from operator delete.
[[noreturn]] void stop_running_check(const char* fault);

}  // namespace smoke
