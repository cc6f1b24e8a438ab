#include <string>

#include "base/utf.h"
#include "os/keys.h"
#include "os/window.h"
#include "program.h"

namespace {

using e2e::installed_first;
using e2e::ks::russian;
using e2e::ks::us_english;

// A sign-in form: one window with a name field and a password field (an edit control with the password
// style), the name field focused, the US layout active.
class PasswordField : public e2e::program, public ::testing::WithParamInterface<installed_first> {
 protected:
  void open_form() {
    install_us_and_russian(GetParam());
    form.process = desktop.create_process(u"C:\\Program Files\\Mail\\mail.exe");
    form.thread = desktop.create_thread(form.process);
    os::sim::window_spec frame;
    frame.title = u"Sign in";
    frame.class_name = u"#32770";
    frame.text_field = false;
    form.window = desktop.create_window(form.thread, frame);
    os::sim::window_spec field;
    field.parent = form.window;
    name_field = desktop.create_window(form.thread, field);
    field.style = os::es_password;
    password_field = desktop.create_window(form.thread, field);
    desktop.set_thread_layout(form.thread, us_english);
    desktop.set_foreground(form.window);
    desktop.set_focus(name_field);
  }

  void click_into(os::hwnd field) {
    click_in_editor();
    desktop.set_focus(field);
    desktop.advance(200);
  }

  os::sim::app form;
  os::hwnd name_field;
  os::hwnd password_field;
};

// Passwords typed on the US layout that read as Russian words on the other one.
const char* const passwords[] = {"gfhjkm", "ghbdtn2024", "vjq_gfhjkm"};

TEST_P(PasswordField, IsNeitherCorrectedNorCopiedNorConverted) {
  for (const char* password : passwords) {
    SCOPED_TRACE(password);
    open_form();
    desktop.set_clipboard_text(u"the user's text");
    run({true, false}, [&] {
      desktop.type("ghbdtn ");
      EXPECT_EQ(desktop.text(name_field), u"привет ") << "the name field is corrected";
      click_into(password_field);
      desktop.set_thread_layout(form.thread, us_english);
      const auto sequence = desktop.clipboard_sequence();
      const std::u16string typed = base::utf8_to_utf16(password);

      desktop.type(password);
      desktop.press(os::vk_return);
      EXPECT_EQ(desktop.text(password_field), typed + u"\n") << "no automatic correction";
      desktop.type(password);
      double_tap(os::vk_lshift);
      EXPECT_EQ(desktop.text(password_field), typed + u"\n" + typed) << "no conversion by double Shift";
      desktop.press(os::vk_pause);
      desktop.advance(200);
      EXPECT_EQ(desktop.text(password_field), typed + u"\n" + typed) << "no conversion by Pause";
      desktop.press(os::vk_left);
      desktop.press(os::vk_right);
      desktop.type("d");
      desktop.advance(400);
      EXPECT_EQ(desktop.text(password_field), typed + u"\n" + typed + u"d") << "no context capture";
      EXPECT_EQ(desktop.clipboard_sequence(), sequence) << "the clipboard is never borrowed";
      EXPECT_EQ(desktop.thread_layout(form.thread), us_english);

      click_into(name_field);
      desktop.set_field(name_field, u"");
      desktop.type("ntcn ");
      desktop.advance(400);
      EXPECT_EQ(desktop.text(name_field), u"тест ") << "the name field is corrected again";
      EXPECT_EQ(desktop.clipboard_text(), u"the user's text");
    });
    TearDown();
    SetUp();
  }
}

INSTANTIATE_TEST_SUITE_P(Orders,
                         PasswordField,
                         ::testing::Values(installed_first::us, installed_first::russian));

}  // namespace
