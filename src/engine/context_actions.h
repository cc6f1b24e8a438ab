#pragma once

#include "engine/actions.h"
#include "engine/hooks.h"
#include "engine/synthesized_input.h"

// The executor's side of the context capture: the selection check, the copy of the character before the
// cursor, the held-back keys pressed again and the return of the user's clipboard.

// Saves the user's clipboard (reported at once), empties the clipboard, copies the selection and waits 90 ms
// for the answer. A clipboard that cannot be read or holds what cannot be put back is left alone and reported
// so.
void check_selection(const hooks::event_sink_fn& sink, const sysutil::key_map& engine_keys);
// Empties the clipboard, selects the character before the cursor, copies it, reports where the caret was
// before the selection, and waits 200 ms for the answer.
void copy_context(const hooks::event_sink_fn& sink, const sysutil::key_map& engine_keys);
// Undoes the context selection when asked and the selection moved the caret, switches the layout when both
// layouts are given and differ, and presses the held-back keys again; false when there was nothing to do.
bool restore_cursor(const event_core::context::restore_cursor_action& action,
                    const sysutil::key_map& engine_keys);
void restore_clipboard(const event_core::context::restore_clipboard_action& action);
