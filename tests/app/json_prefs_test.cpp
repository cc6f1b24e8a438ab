/*
 * Tests json_prefs, the settings store that loads from and saves to a JSON file. The cases cover
 * how texts read as switches, how the language pair splits, which key holds the version, and what
 * saves keep. They also cover failed, blocked and raced saves, damaged and oversized files, and
 * the install id. Each test works in its own scratch_folder. The usual order is to construct with
 * a path, load, change values through setters and save; a second json_prefs loading the same path
 * plays the next run. Damaged files are moved aside under a ".damaged" name rather than
 * overwritten.
 */
#include "app/json_prefs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "os/sim/world.h"
#include "scratch_folder.h"

namespace {

using change = std::function<void(json_prefs&)>;
using observe = std::function<std::string(json_prefs&, const std::filesystem::path&)>;

// For cases that check only what load read.
const change nothing = [](json_prefs&) {};

// Shows whether the value is set as well as its reading, because an absent single-shift switch
// reads as true, the same reading as one set to true.
std::string singleshift(json_prefs& settings, const std::filesystem::path&) {
  return std::string(settings.has_singleshift_enabled() ? "set," : "absent,") +
         (settings.singleshift_enabled() ? "true" : "false");
}

std::string automatic(json_prefs& settings, const std::filesystem::path&) {
  return settings.auto_enabled() ? "true" : "false";
}

// Joins the two parts with "|" so that an empty part stays visible. For example, "-en" shows as
// "|en".
std::string pair(json_prefs& settings, const std::filesystem::path&) {
  const auto [first, second] = settings.language_pair();
  return first + "|" + second;
}

std::string version(json_prefs& settings, const std::filesystem::path&) {
  return settings.last_version();
}

// Saves and returns the file's text, so a case checks the exact output: four-space indents, values
// as quoted text, and a final newline.
std::string saved_file(json_prefs& settings, const std::filesystem::path& file) {
  settings.save();
  return read_text(file);
}

// One case runs as follows. file_before is written first, or no file is made when it is nullopt.
// apply runs after load, and look produces the text compared with expected.
struct settings_case {
  const char* name;
  std::optional<std::string> file_before;
  change apply;
  observe look;
  std::string expected;
};

// From these cases: only "true"/"false" and "1"/"0", lower case and with surrounding blanks
// ignored, set a switch; anything else reads as absent. An absent or unreadable switch is on. A
// reset switch is written as "--". The pair splits at a run of dashes and keeps the first and last
// pieces; with no dash, the text stands for both parts. last_version wins over latestUsedVersion
// even when empty. An update counts as declined only when both versions match non-empty stored
// texts.
const settings_case settings_cases[] = {
    {"dashes read as absent", R"({"singleshift":{"enabled":"--"}})", nothing, singleshift, "absent,true"},
    {"empty text reads as absent", R"({"singleshift":{"enabled":""}})", nothing, singleshift, "absent,true"},
    {"other word reads as absent", R"({"singleshift":{"enabled":"yes"}})", nothing, singleshift,
     "absent,true"},
    {"capitals read as absent", R"({"singleshift":{"enabled":"TRUE"}})", nothing, singleshift, "absent,true"},
    {"digit zero reads as false", R"({"singleshift":{"enabled":"0"}})", nothing, singleshift, "set,false"},
    {"digit two reads as absent", R"({"auto":{"enabled":"2"}})", nothing, automatic, "true"},
    {"digit one reads as true", R"({"auto":{"enabled":"1"}})", nothing, automatic, "true"},
    {"false with blanks reads as false", R"({"auto":{"enabled":"  false "}})", nothing, automatic, "false"},
    {"JSON literal false reads as false", R"({"auto":{"enabled":false}})", nothing, automatic, "false"},
    {"missing switch is on", R"({})", nothing, automatic, "true"},
    {"malformed file gives defaults", R"({"auto":{"enabled":"false"})", nothing, automatic, "true"},
    {"no file gives defaults", std::nullopt, nothing, singleshift, "absent,true"},
    {"reset reads as absent", R"({"singleshift":{"enabled":"false"}})",
     [](json_prefs& s) { s.reset_singleshift_enabled(); }, singleshift, "absent,true"},
    {"reset is written as dashes", R"({"singleshift":{"enabled":"false"}})",
     [](json_prefs& s) { s.reset_singleshift_enabled(); }, saved_file,
     "{\n    \"singleshift\": {\n        \"enabled\": \"--\"\n    }\n}\n"},
    {"pair default", R"({})", nothing, pair, "en|el"},
    {"pair split at one dash", R"({"auto":{"languagePair":"ru-en"}})", nothing, pair, "ru|en"},
    {"pair run of dashes is one separator", R"({"auto":{"languagePair":"ru--en"}})", nothing, pair, "ru|en"},
    {"pair leading dash gives empty first", R"({"auto":{"languagePair":"-en"}})", nothing, pair, "|en"},
    {"pair without dash gives itself twice", R"({"auto":{"languagePair":"uk"}})", nothing, pair, "uk|uk"},
    {"pair first and last of three", R"({"auto":{"languagePair":"a-b-c"}})", nothing, pair, "a|c"},
    {"pair is written joined", std::nullopt,
     [](json_prefs& s) {
       // A pair is stored as one text, its two parts joined by a single dash.
       s.set_language_pair({"uk", "en"});
     },
     saved_file, "{\n    \"auto\": {\n        \"languagePair\": \"uk-en\"\n    }\n}\n"},
    {"version falls back to older key", R"({"user":{"latestUsedVersion":"1.0.1"}})", nothing, version,
     "1.0.1"},
    {"version prefers current key", R"({"user":{"latestUsedVersion":"1.0.1","last_version":"2.0.0"}})",
     nothing, version, "2.0.0"},
    {"empty current version hides older key", R"({"user":{"latestUsedVersion":"1.0.1","last_version":""}})",
     nothing, version, ""},
    {"no version", R"({})", nothing, version, ""},
    {"unknown members and member order kept",
     R"({"zeta":{"x":"1"},"auto":{"extra":"e","enabled":"false"},"alpha":7})",
     [](json_prefs& s) {
       // Changing an existing member keeps its place; here "enabled" stays after "extra". The
       // number 7 is written back as the text "7". A new object is appended after all the existing
       // members.
       s.set_auto_enabled(true);
       s.set_last_version("2.0");
     },
     saved_file,
     "{\n    \"zeta\": {\n        \"x\": \"1\"\n    },\n    \"auto\": {\n        \"extra\": \"e\",\n"
     "        \"enabled\": \"true\"\n    },\n    \"alpha\": \"7\",\n    \"user\": {\n"
     "        \"last_version\": \"2.0\"\n    }\n}\n"},
    {"first run writes version then answer", std::nullopt,
     [](json_prefs& s) {
       // Objects absent from the file are created in the order of the setter calls, so "user"
       // comes before "singleshift".
       s.set_last_version("2020.2.20.1");
       s.set_singleshift_enabled(true);
     },
     saved_file,
     "{\n    \"user\": {\n        \"last_version\": \"2020.2.20.1\"\n    },\n    \"singleshift\": {\n"
     "        \"enabled\": \"true\"\n    }\n}\n"},
    {"update declined when both match", R"({"update":{"decline_src_ver":"1.0","decline_dst_ver":"2.0"}})",
     nothing,
     [](json_prefs& s, const std::filesystem::path&) {
       // Both the source and the target version must equal the stored pair.
       return s.is_update_declined("1.0", "2.0") ? "yes" : "no";
     },
     "yes"},
    {"update not declined for empty texts", R"({"update":{"decline_src_ver":"","decline_dst_ver":""}})",
     nothing,
     [](json_prefs& s, const std::filesystem::path&) { return s.is_update_declined("", "") ? "yes" : "no"; },
     "no"},
};

// Every case gets a fresh folder and its own json_prefs. SCOPED_TRACE names the case in any
// failure.
TEST(json_prefs, settings_cases) {
  for (const auto& c : settings_cases) {
    SCOPED_TRACE(c.name);
    scratch_folder folder;
    const auto file = folder.path() / "appconfig.json";
    if (c.file_before) {
      write_text(file, *c.file_before);
    }
    json_prefs settings(file);
    settings.load();
    c.apply(settings);
    EXPECT_EQ(c.look(settings, file), c.expected);
  }
}

// Setters change only memory. Without a save the file is never created.
TEST(json_prefs, setters_do_not_write_the_file) {
  scratch_folder folder;
  const auto file = folder.path() / "appconfig.json";
  json_prefs settings(file);
  settings.set_auto_enabled(false);
  settings.set_singleshift_enabled(false);
  settings.set_update_declined("1", "2");
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A save that cannot reach the file's folder (a file stands in its place) is reported and leaves the settings
// unsaved for the next save, which writes them.
TEST(json_prefs, failed_save_is_reported_and_kept_for_the_next) {
  // The "data" folder is moved away and a plain file takes its name. The save then cannot reach
  // the settings file; it returns false and keeps the change pending. The blocking file stays
  // untouched.
  scratch_folder folder;
  const auto data = folder.path() / "data";
  const auto away = folder.path() / "data away";
  const auto file = data / "appconfig.json";
  const std::string before = R"({"auto":{"enabled":"true"}})";
  std::filesystem::create_directories(data);
  write_text(file, before);
  json_prefs settings(file);
  settings.load();
  EXPECT_FALSE(settings.has_unsaved_changes());
  std::filesystem::rename(data, away);
  write_text(data, "in the way");
  settings.set_auto_enabled(false);
  EXPECT_TRUE(settings.has_unsaved_changes());
  EXPECT_FALSE(settings.save());
  EXPECT_TRUE(settings.has_unsaved_changes());
  EXPECT_EQ(read_text(data), "in the way");

  // Once the folder is back, the old file is unchanged. The pending change is written by the next
  // save, after which the folder holds only the settings file.
  std::filesystem::remove(data);
  std::filesystem::rename(away, data);
  EXPECT_EQ(read_text(file), before);
  EXPECT_TRUE(settings.save());
  EXPECT_FALSE(settings.has_unsaved_changes());
  json_prefs next_run(file);
  next_run.load();
  EXPECT_FALSE(next_run.auto_enabled());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 1);
}

// A folder at the temporary name, left there or put there, does not keep the settings from the file, now or
// on a later save.
TEST(json_prefs, folder_at_the_temporary_name_does_not_block_saves) {
  // A non-empty folder named like the temporary file must not stop either of two saves. The folder
  // is left as it was, and nothing else appears beside the settings file.
  scratch_folder folder;
  const auto file = folder.path() / "appconfig.json";
  const auto in_the_way = folder.path() / "appconfig.json.tmp" / "in the way";
  write_text(file, R"({"auto":{"enabled":"true"}})");
  std::filesystem::create_directories(in_the_way);
  json_prefs settings(file);
  settings.load();
  for (const bool enabled : {false, true}) {
    settings.set_auto_enabled(enabled);
    EXPECT_TRUE(settings.save());
    EXPECT_FALSE(settings.has_unsaved_changes());
    json_prefs next_run(file);
    next_run.load();
    EXPECT_EQ(next_run.auto_enabled(), enabled);
  }
  EXPECT_TRUE(std::filesystem::is_directory(in_the_way));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2)
      << "the settings file and the folder only";
}

// Three places that cannot be written: a folder at the settings path, a named pipe there, and a
// missing parent folder. For each, save returns false and the place is left as it was. No
// temporary file is left and no folder is created.
TEST(json_prefs, unwritable_places_change_nothing) {
  scratch_folder folder;
  const auto settings_is_a_folder = folder.path() / "appconfig.json";
  std::filesystem::create_directory(settings_is_a_folder);
  json_prefs over_folder(settings_is_a_folder);
  over_folder.load();
  over_folder.set_auto_enabled(false);
  EXPECT_FALSE(over_folder.save());
  EXPECT_TRUE(std::filesystem::is_directory(settings_is_a_folder));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "appconfig.json.tmp"));

  // Opening a named pipe would wait for a writer: it is neither read nor replaced.
  scratch_folder pipe_folder;
  const auto settings_is_a_pipe = pipe_folder.path() / "appconfig.json";
  ASSERT_EQ(mkfifo(settings_is_a_pipe.c_str(), 0600), 0);
  json_prefs over_pipe(settings_is_a_pipe);
  over_pipe.load();
  over_pipe.set_auto_enabled(false);
  EXPECT_FALSE(over_pipe.save());
  EXPECT_EQ(std::filesystem::status(settings_is_a_pipe).type(), std::filesystem::file_type::fifo);

  json_prefs missing_folder(folder.path() / "missing" / "appconfig.json");
  missing_folder.set_auto_enabled(false);
  EXPECT_FALSE(missing_folder.save());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

// A folder name in Cyrillic and CJK letters must work for both writing and reading back the same
// file.
TEST(json_prefs, path_outside_ansi_code_page_keeps_settings) {
  scratch_folder folder;
  const auto user_folder = folder.path() / std::filesystem::path(u"Пользователь 用户");
  std::filesystem::create_directory(user_folder);
  const auto file = user_folder / "appconfig.json";
  json_prefs first(file);
  first.load();
  first.set_auto_enabled(false);
  first.save();

  json_prefs second(file);
  second.load();
  EXPECT_FALSE(second.auto_enabled());
}

// Wraps innermost in the given number of objects. For example, nested(2, "1") is {"a":{"a":1}}.
std::string nested(std::size_t levels, const std::string& innermost) {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i)
    text += "{\"a\":";
  return text + innermost + std::string(levels, '}');
}

// A settings file of the given text, with a file kept aside at an earlier start beside it, loaded.
struct loaded_file {
  // Writing the earlier set-aside first takes the plain ".damaged" name, so a load that sets this
  // file aside must use ".damaged.1" and leave the earlier one alone.
  explicit loaded_file(const std::string& text)
      : file(folder.path() / "appconfig.json"),
        earlier_aside(folder.path() / "appconfig.json.damaged"),
        next_aside(folder.path() / "appconfig.json.damaged.1"),
        settings(std::make_unique<json_prefs>(file)) {
    write_text(earlier_aside, "damaged at an earlier start");
    write_text(file, text);
    settings->load();
  }
  // What the load set aside, beside the earlier set-aside, which stays as it was; none when it set nothing
  // aside.
  std::optional<std::string> set_aside() const {
    // Whatever the load did, the earlier set-aside keeps its text.
    EXPECT_EQ(read_text(earlier_aside), "damaged at an earlier start");
    if (!std::filesystem::exists(next_aside)) {
      return std::nullopt;
    }
    return read_text(next_aside);
  }
  scratch_folder folder;
  std::filesystem::path file;
  std::filesystem::path earlier_aside;
  std::filesystem::path next_aside;
  std::unique_ptr<json_prefs> settings;
};

// What a load of the file sets aside: the whole of a damaged one, nothing of another.
std::optional<std::string> aside_if(bool damaged, const std::string& file) {
  // A damaged file is expected to be set aside byte for byte.
  return damaged ? std::optional<std::string>(file) : std::nullopt;
}

// A damaged file gives the defaults and is kept aside whole, beside what an earlier start set aside; the next
// save writes a fresh file. A file within the limits loads.

TEST(json_prefs, damaged_file_is_kept_aside) {
  // Depth counts objects and arrays, not brackets inside texts. "one level too deep" has 65 levels
  // (1 outer object plus 64 from nested), while "as deep as allowed" has 64 (1 plus 62 plus the
  // array). The one-megabyte member alone pushes the file over 1 MiB; 1024 fewer bytes keep it
  // under.
  const std::string inner = R"({"enabled":"false"})";
  const std::string big_member(1024 * 1024, 'x');
  struct damage_case {
    const char* name;
    std::string file;
    bool damaged;
  };
  const damage_case cases[] = {
      {"not JSON", R"({"auto":{"enabled":"false"})", true},
      {"empty", "", true},
      {"nested far too deep", nested(100000, inner), true},
      {"one level too deep", R"({"auto":)" + nested(64, "1") + "}", true},
      {"as deep as allowed", R"({"x":)" + nested(62, "[1]") + R"(,"auto":{"enabled":"false"}})", false},
      {"brackets in texts do not nest", R"({"t":"{{{{[[[[\"{{{{","auto":{"enabled":"false"}})", false},
      {"over 1 MiB", R"({"auto":{"enabled":"false"},"big":")" + big_member + "\"}", true},
      {"under 1 MiB", R"({"auto":{"enabled":"false"},"big":")" + big_member.substr(1024) + "\"}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const loaded_file placed(c.file);
    const auto& file = placed.file;
    json_prefs& settings = *placed.settings;
    // A damaged file gives the defaults, with automatic switching on. A file within the limits
    // gives its stored false.
    EXPECT_EQ(settings.auto_enabled(), c.damaged);
    EXPECT_EQ(placed.set_aside(), aside_if(c.damaged, c.file));
    // A damaged file is moved aside, not copied, so nothing remains at the settings path until the
    // save writes a fresh file.
    EXPECT_EQ(std::filesystem::exists(file), !c.damaged);
    settings.set_last_version("2.0");
    settings.save();
    json_prefs next_run(file);
    next_run.load();
    EXPECT_EQ(next_run.last_version(), "2.0");
    EXPECT_EQ(next_run.auto_enabled(), c.damaged);
  }
}

// Every setting the program has, set and saved; and how the next run reads them.
void set_every_setting(json_prefs& settings) {
  settings.set_auto_enabled(false);
  settings.set_language_pair({"uk", "en"});
  settings.set_last_version("2.0");
  settings.set_singleshift_enabled(false);
  settings.set_update_declined("1.0", "1.1");
}

// Puts all five readings into one text, so a single comparison covers every setting.
std::string every_setting(json_prefs& settings) {
  const auto [first, second] = settings.language_pair();
  return std::string(settings.auto_enabled() ? "auto on" : "auto off") + "," + first + "-" + second + "," +
         settings.last_version() + "," +
         (settings.singleshift_enabled() ? "singleshift on" : "singleshift off") + "," +
         (settings.is_update_declined("1.0", "1.1") ? "declined" : "not declined");
}

// JSON that the program's settings cannot be written into, or whose program values cannot be written back
// within the reader's limit, is damaged: kept aside, with the defaults in its place. Any other JSON object
// loads, and every setting of the program then saves and reads back.
TEST(json_prefs, shapes_the_settings_cannot_be_written_into_are_damaged) {
  // The cases show that the root must be an object, and the program's sections must be objects,
  // not texts, null or arrays. The program's values must not be objects or arrays, and a later
  // duplicate name counts too. A byte-order mark and leading blanks are accepted, and members the
  // program does not use may take any shape. If each slash is written as two characters, 600 KiB
  // of slashes gives 1,228,800 bytes, over 1 MiB, while 400 KiB gives 819,200 bytes.
  struct shape_case {
    const char* name;
    std::string file;
    bool damaged;
  };
  const shape_case cases[] = {
      {"a text", R"("hello")", true},
      {"a number", "42", true},
      {"null", "null", true},
      {"true", " true ", true},
      {"an array", "[1]", true},
      {"an empty array", "[]", true},
      {"an empty text", R"("")", true},
      {"a text in an object's place", R"({"auto":"yes"})", true},
      {"null in an object's place", R"({"user":null})", true},
      {"an array in an object's place", R"({"singleshift":["enabled"]})", true},
      {"an object in a value's place", R"({"auto":{"enabled":{"on":"1"}}})", true},
      {"an array in a value's place", R"({"update":{"decline_src_ver":[1,2]}})", true},
      {"a text in a second object of the name", R"({"auto":{},"auto":"yes"})", true},
      {"an empty object", "{}", false},
      {"an object after a byte-order mark and blanks", "\xEF\xBB\xBF \n{\"zeta\":[1,2]}", false},
      {"an empty object in an object's place", R"({"auto":{},"user":""})", false},
      {"other members of any shape", R"({"zeta":"yes","list":[1,{"a":null}],"auto":{"x":[1]}})", false},
      {"a program value the writer's escapes take over 1 MiB",
       R"({"user":{"install_id":")" + std::string(600 * 1024, '/') + "\"}}", true},
      {"a program value the writer's escapes keep within 1 MiB",
       R"({"user":{"install_id":")" + std::string(400 * 1024, '/') + "\"}}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const loaded_file placed(c.file);
    const auto& file = placed.file;
    json_prefs& settings = *placed.settings;
    EXPECT_EQ(placed.set_aside(), aside_if(c.damaged, c.file));
    // A save succeeds whatever shape was loaded, and the set-aside is unchanged after it.
    set_every_setting(settings);
    EXPECT_TRUE(settings.save());
    EXPECT_FALSE(settings.has_unsaved_changes());
    json_prefs next_run(file);
    next_run.load();
    EXPECT_EQ(every_setting(next_run), "auto off,uk-en,2.0,singleshift off,declined");
    EXPECT_EQ(placed.set_aside(), aside_if(c.damaged, c.file));
  }
}

// The writer keeps within the 1 MiB the reader takes: pretty printed while that fits, compact when it does
// not, and without the members that are not the program's own when not even that fits.
TEST(json_prefs, saved_file_stays_within_what_the_reader_takes) {
  // 20001 ones. Pretty printed 62 levels deep, each one sits on its own line behind about 248
  // spaces, roughly 5 MB in all. Written compact, it takes about 40 KB.
  std::string wide_array = "[";
  for (int i = 0; i < 20000; ++i)
    wide_array += "1,";
  wide_array += "1]";
  struct size_case {
    const char* name;
    std::string file;
    std::string other_member;  // as the saved file shows it; empty when it is dropped
    bool pretty;
  };
  // The wide array fits only compact, so the whole file loses its indents. The escaped slashes do
  // not fit even compact, so "other" is dropped and the rest stays pretty.
  const size_case cases[] = {
      {"a small file", R"({"other":[1,2]})", "\"other\": [\n        \"1\",", true},
      {"a wide array deep down", R"({"other":)" + nested(60, wide_array) + "}", "{\"other\":{\"a\"", false},
      {"slashes, which the writer escapes", R"({"other":")" + std::string(600 * 1024, '/') + "\"}", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_folder folder;
    const auto file = folder.path() / "appconfig.json";
    write_text(file, c.file);
    json_prefs settings(file);
    settings.load();
    set_every_setting(settings);
    EXPECT_TRUE(settings.save());
    const std::string saved = read_text(file);
    EXPECT_LE(saved.size(), 1024u * 1024u);
    // A pretty-printed file has its first member's indent straight after the opening brace, at
    // index 1.
    EXPECT_EQ(saved.find("\n    "), c.pretty ? 1u : std::string::npos);
    if (c.other_member.empty()) {
      EXPECT_EQ(saved.find("other"), std::string::npos);
    } else {
      EXPECT_NE(saved.find(c.other_member), std::string::npos);
    }
    json_prefs next_run(file);
    next_run.load();
    EXPECT_EQ(every_setting(next_run), "auto off,uk-en,2.0,singleshift off,declined");
    // A file the writer had to shrink still loads whole, so nothing is set aside.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "appconfig.json.damaged"));
  }
}

// A damaged file that cannot be moved aside, every name for it being taken, is never replaced.
TEST(json_prefs, damaged_file_that_cannot_be_moved_is_kept) {
  // The plain ".damaged" name is a folder and the numbers 1 to 99 are taken. With every name tried
  // in use, the unreadable file stays, and the save does not overwrite it.
  scratch_folder folder;
  const auto file = folder.path() / "appconfig.json";
  std::filesystem::create_directories(folder.path() / "appconfig.json.damaged" / "in the way");
  for (int number = 1; number < 100; ++number) {
    write_text(folder.path() / ("appconfig.json.damaged." + std::to_string(number)), "set aside before");
  }
  write_text(file, "not JSON");
  json_prefs settings(file);
  settings.load();
  settings.set_auto_enabled(false);
  settings.save();
  EXPECT_EQ(read_text(file), "not JSON");
}

// A file that cannot be opened (its rights, or another program holding it without sharing) may hold the
// user's settings whole: the defaults stand meanwhile, and nothing is set aside or saved over it; once it
// can be opened again, a save keeps the user's settings and adds the program's changes.
TEST(json_prefs, file_that_cannot_be_opened_is_left_until_it_can_be_read) {
  // While access is denied, the load gives the defaults and the save fails. The install id is
  // still made in memory, and the file and folder are left exactly as they were.
  scratch_folder folder;
  const auto file = folder.path() / "appconfig.json";
  const std::string users = R"({"auto":{"enabled":"false"},"user":{"last_version":"1.0"}})";
  write_text(file, users);
  auto& desktop = os::sim::desktop();
  desktop.deny_file_access(file.u16string(), true);
  json_prefs settings(file);
  settings.load();
  EXPECT_TRUE(settings.auto_enabled());
  EXPECT_EQ(settings.last_version(), "");
  settings.set_last_version("2.0");
  EXPECT_FALSE(settings.save());
  EXPECT_EQ(settings.install_id().size(), 36u);
  EXPECT_EQ(read_text(file), users);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
      << "nothing set aside, no temporary file left";

  // The first save after access returns reads the file first: the user's false replaces the
  // default in memory. The program's version and its earlier id are then written over it.
  desktop.deny_file_access(file.u16string(), false);
  const std::string id = settings.install_id();
  EXPECT_TRUE(settings.save());
  EXPECT_FALSE(settings.auto_enabled()) << "the user's setting, read with the file";
  json_prefs next_run(file);
  next_run.load();
  EXPECT_FALSE(next_run.auto_enabled());
  EXPECT_EQ(next_run.last_version(), "2.0");
  EXPECT_EQ(next_run.install_id(), id);
}

// Another program's change of the file between two saves is kept, whatever it changed, while the program's
// own changes since its last save are put over it; one that made the file no JSON is set aside whole.
TEST(json_prefs, a_file_changed_by_another_writer_keeps_its_settings) {
  // The file starts with pair ru-en and version 1.0. The program saves single shift off, another
  // writer changes or removes the file, and the program saves automatic switching off. Only that
  // last change is put over the writer's file. So when the writer drops single shift, it reads as
  // on again, and when the writer drops the pair, it falls back to en-el.
  struct writer_case {
    const char* name;
    std::string written;
    std::string after;  // every setting of the next load
    bool set_aside;
  };
  const writer_case cases[] = {
      {"an edit of other settings",
       R"({"auto":{"enabled":"true","languagePair":"uk-en"},"user":{"last_version":"1.0"}})",
       "auto off,uk-en,1.0,singleshift on,not declined", false},
      {"an edit of a setting the program saved before",
       R"({"auto":{"enabled":"true"},"singleshift":{"enabled":"true"},"user":{"last_version":"1.0"}})",
       "auto off,en-el,1.0,singleshift on,not declined", false},
      {"the file removed", "", "auto off,ru-en,1.0,singleshift off,not declined", false},
      {"no JSON", "{\"auto\":", "auto off,ru-en,1.0,singleshift off,not declined", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_folder folder;
    const auto file = folder.path() / "appconfig.json";
    write_text(file, R"({"auto":{"languagePair":"ru-en"},"user":{"last_version":"1.0"}})");
    json_prefs settings(file);
    settings.load();
    settings.set_singleshift_enabled(false);
    ASSERT_TRUE(settings.save());
    // A removed file is written afresh from the program's state in memory. Text that is not JSON
    // is first moved to ".damaged" whole.
    if (c.written.empty())
      std::filesystem::remove(file);
    else
      write_text(file, c.written);
    settings.set_auto_enabled(false);
    EXPECT_TRUE(settings.save());
    json_prefs next_run(file);
    next_run.load();
    EXPECT_EQ(every_setting(next_run), c.after);
    EXPECT_EQ(std::filesystem::exists(folder.path() / "appconfig.json.damaged"), c.set_aside);
    if (c.set_aside) {
      EXPECT_EQ(read_text(folder.path() / "appconfig.json.damaged"), c.written);
    }
  }
}

// 36 lower-case hexadecimal digits in groups of 8-4-4-4-12, version 4, variant 10.
bool is_version4_uuid(const std::string& id) {
  // For example, id[14] is the first digit of the third group, which holds the version. id[19]
  // begins the fourth group, whose top two bits 10 allow only 8, 9, a or b.
  if (id.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < id.size(); ++i) {
    const bool dash_place = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    if (dash_place ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

// No save is called. The first install_id call makes the id and puts it in the file, where the
// next run's load finds it. A second call returns the same id.
TEST(json_prefs, install_id_is_created_once_and_saved) {
  scratch_folder folder;
  const auto file = folder.path() / "appconfig.json";
  json_prefs settings(file);
  const auto id = settings.install_id();
  EXPECT_TRUE(is_version4_uuid(id)) << id;
  EXPECT_EQ(settings.install_id(), id);

  json_prefs next_run(file);
  next_run.load();
  EXPECT_EQ(next_run.install_id(), id);
}

}  // namespace
