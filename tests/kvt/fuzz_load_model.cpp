// libFuzzer target: any bytes as "model.kbm". Loading must answer a matcher exactly when the bytes parse as
// one model message (and are not empty), and a loaded matcher must walk texts without leaving its data.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "kbm.pb.h"
#include "kvt/layout/loader.h"
#include "os/sim/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const os::sim::temp_folder folder("kestrune-fuzz-model-");
  static const std::filesystem::path file = folder.path() / "model.kbm";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto matcher = layout_detection::load_model(file.u16string());
  KBM parsed;
  const bool parses = size > 0 && parsed.ParseFromArray(data, static_cast<int>(size));
  if ((matcher != nullptr) != parses)
    __builtin_trap();
  if (matcher) {
    for (const language_pair& pair : matcher->language_pairs()) {
      for (const std::u16string& text :
           {std::u16string(u"ghbdtn"), std::u16string(u"\u041F\u0440\u0438\u0432\u0435\u0442"),
            std::u16string(u"\U0001F600a\u0002b\u0003")})
        for (int flags : {1, 2})
          matcher->match(text, pair, flags);
    }
  }
  return 0;
}
