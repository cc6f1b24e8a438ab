#pragma once

#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "program.h"

namespace e2e {

using ks::belarusian;
using ks::russian;
using ks::ukrainian;
using ks::us_english;

// Sentences typed as a user types them, with the program's own model: the keys (as the US keyboard labels
// them, "|" for the layout hotkey, "🖱" for a click at the caret), the layout active when typing begins,
// what the editor must show and the layout active at the end. The desktop has the sentence's Cyrillic layout
// and its partner: the US layout, or the Ukrainian one beside the Russian.
struct sentence {
  const char* keys;
  os::hkl start;
  std::u16string shown;
  os::hkl end;
  os::hkl cyrillic = russian;
  os::hkl partner = us_english;
  // The program does not yet come out as meant here: the row is typed and reported as skipped while it
  // does not, and fails once it does, so that the mark goes with the fault.
  bool known_miss = false;
};

// Which layout of the pair the desktop had installed first: the program must not depend on it.
enum class pair_order { partner_first, cyrillic_first };

void PrintTo(const sentence& s, std::ostream* out);
void PrintTo(pair_order first, std::ostream* out);

// Types a sentence of the table in one installation order and checks what the editor shows. The tables of
// the correction rules instantiate it in files of their own.
class RunningText : public program, public ::testing::WithParamInterface<std::tuple<sentence, pair_order>> {};

// Every sentence of the table in both installation orders.
template <typename Rows>
auto in_both_orders(const Rows& rows) {
  return ::testing::Combine(::testing::ValuesIn(rows),
                            ::testing::Values(pair_order::partner_first, pair_order::cyrillic_first));
}

}  // namespace e2e
