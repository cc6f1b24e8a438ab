#pragma once

#include "os/handles.h"

// The layout of the thread whose window has the keyboard focus; never null: when that thread's layout is
// unknown, the calling thread's.
os::hkl get_foreground_layout();
