/*
 * Keeps the running check's name in an atomic pointer, which stop_running_check reads when it
 * prints a fault.
 */
#include "running_check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace smoke {
namespace {

std::atomic<const char*> running{"the start of the checks"};

}  // namespace

void set_running_check(const char* name) {
  running = name;
}

void stop_running_check(const char* fault) {
  std::fprintf(stderr, "FAILED %s: %s\n", running.load(), fault);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace smoke
