#include "keyboard/layout_service.h"
#include "os/registry.h"
#include "sim_fixture.h"

using namespace keyboard_test;
namespace ks = libkeyboard::sim;

namespace {

const std::u16string sort_order_key = u"Software\\Microsoft\\CTF\\SortOrder\\Language";

class layout_service : public desktop_test {
 protected:
  void SetUp() override {
    desktop_test::SetUp();
    install({ks::us_english, ks::german, ks::russian});
  }
};

TEST_F(layout_service, lists_the_installed_layouts_and_the_language_order) {
  CWinLayoutService service;
  const auto layouts = service.get_layouts();
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(layouts[0]->hkl(), ks::us_english);
  EXPECT_EQ(layouts[2]->hkl(), ks::russian);
  EXPECT_TRUE(service.has_layout(ks::german));
  EXPECT_FALSE(service.has_layout(ks::ukrainian));
  EXPECT_TRUE(service.has_input_source(layouts[1]));
  EXPECT_FALSE(service.has_input_source(nullptr));
  const std::map<std::u16string, std::int32_t> expected{{u"00000409", 0}, {u"00000407", 1}, {u"00000419", 2}};
  EXPECT_EQ(service.get_sort_order(), expected);
}

TEST_F(layout_service, switch_distance_counts_presses_through_the_language_order) {
  CWinLayoutService service;
  const os::hkl english_other{0xF0020409};
  const struct {
    os::hkl from;
    os::hkl to;
    std::int32_t presses;
  } cases[] = {
      {ks::us_english, ks::german, 1},  {ks::us_english, ks::russian, 2},   {ks::german, ks::russian, 1},
      {ks::russian, ks::us_english, 1},                                      // wraps at the end of the order
      {ks::german, ks::us_english, 2},  {ks::us_english, english_other, 0},  // the same language
      {ks::russian, ks::russian, 0},    {os::hkl{}, ks::russian, 1},        {ks::russian, os::hkl{}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(service.switch_distance(c.from, c.to), c.presses) << c.from.value() << " " << c.to.value();
  }
}

TEST_F(layout_service, without_a_language_order_the_distance_follows_the_layout_list) {
  desktop().registry_remove_key(os::hkey_current_user, sort_order_key);
  CWinLayoutService service;
  EXPECT_TRUE(service.get_sort_order().empty());
  EXPECT_EQ(service.switch_distance(ks::us_english, ks::russian), 2);
  EXPECT_EQ(service.switch_distance(ks::russian, ks::us_english), 1);
  EXPECT_EQ(service.switch_distance(ks::german, ks::russian), 1);
}

TEST_F(layout_service, only_text_values_count_in_the_language_order) {
  desktop().registry_set_dword(os::hkey_current_user, sort_order_key, u"00000003", 0x422);
  desktop().registry_set_string(os::hkey_current_user, sort_order_key, u"x", u"00000422");
  CWinLayoutService service;
  const auto order = service.get_sort_order();
  EXPECT_EQ(order.size(), 4u);
  EXPECT_EQ(order.at(u"00000422"), 0);  // a name without digits is position 0
}

TEST_F(layout_service, pairs_rank_by_the_positions_of_their_languages) {
  CWinLayoutService service;
  const auto layouts = service.get_layouts();
  const layout_pair en_de{layouts[0], layouts[1]};
  const layout_pair de_ru{layouts[1], layouts[2]};
  const layout_pair en_ru{layouts[0], layouts[2]};
  EXPECT_EQ(service.pair_rank(en_de), 1u);
  EXPECT_EQ(service.pair_rank(en_ru), 2u);
  EXPECT_EQ(service.pair_rank(de_ru), 3u);
  EXPECT_EQ(service.pair_rank({nullptr, nullptr}), 0u);  // languages missing from the order count 0
}

TEST_F(layout_service, the_watcher_rereads_when_the_language_order_changes) {
  CWinLayoutService service;
  const std::map<std::u16string, std::int32_t> expected{{u"00000409", 2}, {u"00000407", 1}, {u"00000419", 0}};
  // The change is made again while waiting, since the watcher may not have asked for notices yet; the wait
  // stays far below the watcher's time-out, so only a notice can have woken it.
  EXPECT_TRUE(advance_until([&] {
    desktop().registry_set_string(os::hkey_current_user, sort_order_key, u"00000000", u"00000419");
    desktop().registry_set_string(os::hkey_current_user, sort_order_key, u"00000002", u"00000409");
    return service.get_sort_order() == expected;
  }));
  EXPECT_LT(desktop().now_ms(), 10000u + 300000u);
  EXPECT_EQ(service.switch_distance(ks::russian, ks::us_english), 2);
}

// Another program removes the language order, with the keys above it or alone, and writes it again: the
// watcher sees it go and come back each time, long before its time-out.
TEST_F(layout_service, the_watcher_follows_the_language_order_removed_and_written_again) {
  CWinLayoutService service;
  const std::u16string removed_keys[] = {sort_order_key, u"Software\\Microsoft\\CTF\\SortOrder",
                                         u"Software\\Microsoft\\CTF", sort_order_key};
  const std::u16string languages[] = {u"00000409", u"00000407", u"00000419"};
  // The watcher follows a change first, so it has asked for its notices before the key goes.
  ASSERT_TRUE(advance_until([&] {
    desktop().registry_set_string(os::hkey_current_user, sort_order_key, u"00000009", u"00000422");
    return service.get_sort_order().count(u"00000422") == 1;
  }));
  int round = 0;
  for (const std::u16string& removed : removed_keys) {
    const std::uint64_t start = desktop().now_ms();
    desktop().registry_remove_key(os::hkey_current_user, removed);
    ASSERT_TRUE(advance_until([&] { return service.get_sort_order().empty(); })) << round;
    std::map<std::u16string, std::int32_t> expected;
    for (int i = 0; i < 3; ++i) {
      const std::u16string& language = languages[(i + round) % 3];
      desktop().registry_set_string(os::hkey_current_user, sort_order_key,
                                    u"0000000" + std::u16string(1, u'0' + i), language);
      expected[language] = i;
    }
    EXPECT_TRUE(advance_until([&] { return service.get_sort_order() == expected; })) << round;
    EXPECT_LT(desktop().now_ms() - start, 300000u) << round;
    ++round;
  }
}

TEST_F(layout_service, refresh_rereads_the_layout_list) {
  CWinLayoutService service;
  ks::install_layouts({ks::us_english, ks::ukrainian});
  service.refresh();
  EXPECT_TRUE(
      advance_until([&] { return service.get_layouts().size() == 2 && service.has_layout(ks::ukrainian); }));
  EXPECT_FALSE(service.has_layout(ks::russian));
}

TEST_F(layout_service, after_a_reload_the_watcher_waits_for_the_next_notice) {
  CWinLayoutService service;
  ks::install_layouts({ks::us_english, ks::ukrainian});
  service.refresh();
  ASSERT_TRUE(advance_until([&] { return service.get_layouts().size() == 2; }));
  const auto settle = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      desktop().advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  settle(100);
  // The layout list changes without a notice: it is not read again before the next notice, refresh or
  // time-out.
  desktop().set_installed_layouts({ks::us_english, ks::german, ks::russian});
  settle(200);
  EXPECT_EQ(service.get_layouts().size(), 2u);
}

// A layout whose module file name cannot be made into a path (it holds a lone surrogate) is listed without
// tables, and the watcher goes on rereading.
TEST_F(layout_service, a_layout_file_name_that_is_no_path_gives_a_layout_without_tables) {
  const os::hkl polish{0x04150415};
  const std::u16string no_path = std::u16string(u"/layouts/kbd") + char16_t{0xD800} + u".so";
  CWinLayoutService service;
  desktop().install_layout(polish, no_path);
  service.refresh();
  ASSERT_TRUE(advance_until([&] { return service.has_layout(polish); }));
  ks::install_layouts({ks::us_english, ks::ukrainian});
  desktop().install_layout(polish, no_path);
  service.refresh();
  EXPECT_TRUE(
      advance_until([&] { return service.has_layout(ks::ukrainian) && !service.has_layout(ks::russian); }));
}

// The one service outlives the desktop's resets (and an earlier run of the test in the same process): it
// follows this test's desktop once it has reread the layouts.
TEST_F(layout_service, the_one_service_lives_for_the_process) {
  EXPECT_EQ(get_layout_service(), get_layout_service());
  ASSERT_TRUE(ks::wait_for_layout_service());
  const auto layouts = get_layout_service()->get_layouts();
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_TRUE(layout_pair_less({layouts[0], layouts[1]}, {layouts[1], layouts[2]}));
  EXPECT_FALSE(layout_pair_less({layouts[1], layouts[2]}, {layouts[0], layouts[2]}));
}

}  // namespace
