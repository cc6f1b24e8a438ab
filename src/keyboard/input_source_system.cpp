/*
 * Defines the system constructor for both pointer forms; it resolves the layout's language and
 * module, then delegates the table reading to the library constructor.
 */
#include "keyboard/input_source_win.h"
#include "keyboard/layout_origin.h"

namespace libkeyboard {

template <class Address>
basic_input_source<Address>::basic_input_source(os::hkl layout)
    : basic_input_source(layout, layout_language(layout), load_layout_library(layout)) {}

template basic_input_source<std::uint32_t>::basic_input_source(os::hkl);
template basic_input_source<std::uint64_t>::basic_input_source(os::hkl);

}  // namespace libkeyboard
