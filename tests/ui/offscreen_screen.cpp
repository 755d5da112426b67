// The windows are made for screens of 1280 x 800 and larger. Qt's offscreen
// platform shows one screen of 800 x 800 unless told otherwise, so before any
// test makes the application, the offscreen platform of these tests is given
// a screen of 1280 x 800 (the smallest the windows must open whole on).
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool UseScreenOf1280x800() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::strcmp(platform, "offscreen") != 0) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec);
  if (ec) return false;
  const fs::path config = dir / "vexal-offscreen-1280x800.json";
  // Written under a name of its own and renamed, so that test programs
  // starting side by side never read half a file.
  const fs::path part = dir / ("vexal-offscreen-" + std::to_string(::getpid()) + ".json");
  {
    std::ofstream out(part);
    out << R"({"screens":[{"name":"screen","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96}]})";
    if (!out) return false;
  }
  fs::rename(part, config, ec);
  if (ec) return false;
  return ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1) == 0;
}

const bool kScreenSet = UseScreenOf1280x800();

}  // namespace
