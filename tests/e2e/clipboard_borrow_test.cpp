#include "engine/clipboard.h"
#include "os/clipboard.h"
#include "os/keys.h"
#include "program.h"

namespace {

using e2e::ks::russian;
using content = os::sim::world::clipboard_content;

// Format numbers such as RegisterClipboardFormat gives for "HTML Format", "PNG" and "Shell IDList Array".
constexpr std::uint32_t html_format = 0xC0F0;
constexpr std::uint32_t png_format = 0xC0F1;
constexpr std::uint32_t shell_id_list_format = 0xC0F2;

std::vector<std::uint8_t> text_bytes(const std::u16string& text) {
  return sysutil::clipboard_contents::of_text(text).formats.front().second;
}

const content users_text_and_html = {{os::cf_unicodetext, text_bytes(u"the user's text")},
                                     {html_format, {'<', 'b', '>', 'u', 's', 'e', 'r', 0}}};

// The two ways the program borrows the clipboard: the context capture after a caret move ("vbh" typed after
// "привет " in the Russian layout), and the conversion of the selected "ghbdtn vbh" by double Shift. Either
// way the editor ends with "привет мир" when the copy is answered in time.
enum class borrow { context_capture, selection_conversion };

const char* name(borrow kind) {
  return kind == borrow::context_capture ? "context capture" : "selection conversion";
}

class ClipboardBorrow : public e2e::program {
 protected:
  void prepare(borrow kind) {
    if (kind == borrow::context_capture) {
      desktop.set_field(editor.window, u"привет ");
      desktop.set_thread_layout(editor.thread, russian);
      desktop.advance(200);
      desktop.press(os::vk_left);
      desktop.press(os::vk_right);
    } else {
      desktop.set_field(editor.window, u"ghbdtn vbh", 10, 0);
      desktop.advance(200);
    }
  }

  void start(borrow kind) {
    if (kind == borrow::context_capture) {
      desktop.type("vbh");
    } else {
      desktop.press(os::vk_lshift);
      desktop.advance(50);
      desktop.press(os::vk_lshift);
    }
  }

  // Ends the word, so the next capture can begin, or empties it, so that double Shift converts the selection.
  void finish(borrow kind) {
    if (kind == borrow::context_capture) {
      desktop.type(" ");
    } else {
      click_in_editor();
    }
  }
};

// Every format the clipboard held comes back after the borrow. Content that cannot be put back (a handle the
// system makes from no memory format) is never borrowed: the clipboard is not touched, and the selection is
// not converted. A bitmap is a handle too, but the system makes it again from its device-independent form.
TEST_F(ClipboardBorrow, TheClipboardComesBackWithEveryFormat) {
  struct format_case {
    const char* name;
    content held;
    bool borrowed;
  };
  const std::vector<format_case> cases = {
      {"text only", {{os::cf_unicodetext, text_bytes(u"the user's text")}}, true},
      {"text and HTML", users_text_and_html, true},
      {"an image held as a bitmap", {{os::cf_bitmap, {1, 2, 3, 4}}}, true},
      {"an image as a device-independent bitmap and PNG",
       {{os::cf_dib, {1, 2, 3}}, {png_format, {4, 5}}},
       true},
      {"a file list", {{os::cf_hdrop, {20, 0, 0, 0, 'a', 0, 0}}, {shell_id_list_format, {6, 7}}}, true},
      {"text with an enhanced metafile",
       {{os::cf_unicodetext, text_bytes(u"text")}, {os::cf_enhmetafile, {9}}},
       false},
      {"text with a GDI object",
       {{os::cf_unicodetext, text_bytes(u"text")}, {os::cf_gdiobjfirst, {9}}},
       false},
      {"nothing", {}, true},
  };
  for (const borrow kind : {borrow::context_capture, borrow::selection_conversion}) {
    run({}, [&] {
      for (const format_case& c : cases) {
        SCOPED_TRACE(std::string(name(kind)) + ", " + c.name);
        desktop.set_clipboard_content(c.held);
        const content before = desktop.clipboard_content_now();
        prepare(kind);
        const std::uint32_t sequence = desktop.clipboard_sequence();
        start(kind);
        desktop.advance(1000);
        EXPECT_EQ(desktop.clipboard_content_now(), before);
        if (c.borrowed) {
          EXPECT_EQ(text(), u"привет мир");
        } else {
          EXPECT_EQ(desktop.clipboard_sequence(), sequence) << "the clipboard is left alone";
          EXPECT_EQ(text(), kind == borrow::context_capture ? u"привет мир" : u"ghbdtn vbh");
        }
        finish(kind);
      }
    });
  }
}

// However late the editor answers the copy within 5 s, the user's clipboard is what is left. What another
// program puts there meanwhile stays, before and after the editor's late answer.
TEST_F(ClipboardBorrow, ALateAnswerGivesWayToTheUsersClipboard) {
  const content another_programs = {{os::cf_unicodetext, text_bytes(u"another program's text")}};
  struct timing_case {
    const char* name;
    std::uint32_t copy_delay;
    std::optional<std::uint32_t> other_program_at;  // after the borrow began
    content left;
  };
  const std::vector<timing_case> cases = {
      {"answered within the wait", 20, std::nullopt, users_text_and_html},
      {"answered at 500 ms", 500, std::nullopt, users_text_and_html},
      {"answered at 2 s", 2000, std::nullopt, users_text_and_html},
      {"another program's change before the late answer", 2000, 1000, another_programs},
      {"another program's change after the late answer", 500, 1500, another_programs},
  };
  for (const borrow kind : {borrow::context_capture, borrow::selection_conversion}) {
    run({}, [&] {
      for (const timing_case& c : cases) {
        SCOPED_TRACE(std::string(name(kind)) + ", " + c.name);
        desktop.set_copy_delay(editor.window, c.copy_delay);
        desktop.set_clipboard_content(users_text_and_html);
        prepare(kind);
        if (c.other_program_at)
          desktop.schedule(*c.other_program_at, [&] { desktop.set_clipboard_content(another_programs); });
        start(kind);
        desktop.advance(c.copy_delay + 1000);
        EXPECT_EQ(desktop.clipboard_content_now(), c.left);
        finish(kind);
        desktop.advance(5000);
      }
    });
  }
}

}  // namespace
