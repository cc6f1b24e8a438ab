#include <string>

#include "base/utf.h"
#include "os/keys.h"
#include "program.h"

namespace {

using e2e::ks::russian;
using e2e::ks::ukrainian;
using e2e::ks::us_english;

// What the engine keeps between keys: the readings of a run of keys longer than any word, and the layouts'
// tables while layouts are removed and added again.
class KeptState : public e2e::program {
 protected:
  // The US keys of "hello" again and again, `count` keys in all.
  static std::string run_of_keys(std::size_t count) {
    std::string keys;
    while (keys.size() < count)
      keys += "hello";
    keys.resize(count);
    return keys;
  }

  // What those keys type in the Russian layout.
  static std::u16string russian_reading(std::size_t count) {
    std::u16string text;
    while (text.size() < count)
      text += u"руддщ";
    text.resize(count);
    return text;
  }

  std::string shown() const { return base::utf16_to_utf8(text()); }
};

TEST_F(KeptState, ARunLongerThanAnyWordIsNotJudgedButConvertsWholeByHand) {
  constexpr std::size_t run_length = 300;
  run({true, false}, [&] {
    desktop.type(run_of_keys(200));
    desktop.clear_records();
    desktop.type(run_of_keys(run_length).substr(200));
    EXPECT_TRUE(desktop.input_batches().empty()) << "nothing is retyped past the longest word";
    EXPECT_EQ(text(), base::utf8_to_utf16(run_of_keys(run_length)));
    double_tap(os::vk_lshift);
    EXPECT_EQ(text(), russian_reading(run_length)) << "shows " << shown();
    EXPECT_EQ(layout(), russian);
  });
}

TEST_F(KeptState, LayoutsRemovedAndAddedAgainReadTheirKeysAsBefore) {
  run({}, [&] {
    desktop.type("ghbdtn ");
    ASSERT_EQ(text(), u"привет ") << "shows " << shown();
    e2e::ks::install_layouts({us_english, ukrainian});
    ASSERT_TRUE(e2e::ks::wait_for_layout_service());
    e2e::ks::install_layouts({us_english, russian});
    ASSERT_TRUE(e2e::ks::wait_for_layout_service());
    desktop.set_thread_layout(editor.thread, us_english);
    desktop.type("vbh ");
    EXPECT_EQ(text(), u"привет мир ") << "shows " << shown();
    EXPECT_EQ(layout(), russian);
    double_tap(os::vk_lshift);
    EXPECT_EQ(text(), u"привет vbh ") << "shows " << shown();
  });
}

}  // namespace
