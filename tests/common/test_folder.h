// Shared test set-up: a temporary folder of the test's own, whole-file
// reading and writing, and a State over a ScriptedPlatform that works and
// logs its session in that folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#include <cstdint>

#include "core/sessionlog.h"
#include "core/state.h"
#include "platform/scripted.h"

namespace vexal::test {

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes the bytes as they are (no line-end translation), replacing the file.
inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines of a session log after its header, without empty lines and,
// unless `withTitles`, without "Msg" lines: the command lines of the session.
inline std::vector<std::string> LogCommandLines(const std::string& file, bool withTitles = false) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header) {
      header = !line.empty();
      continue;
    }
    if (!line.empty() && (withTitles || line.rfind("Msg ", 0) != 0)) out.push_back(line);
  }
  return out;
}

// A new empty folder under the system's temporary folder, removed with all it
// holds when this object goes. The name carries the running test's suite and
// name (for finding leftovers) and a part that mkdtemp makes unique, so tests
// of parallel test programs and repeated runs never share a folder.
class TempFolder {
 public:
  explicit TempFolder(std::string_view tag = {}) {
    std::string name = "vexal-";
    if (!tag.empty()) name.append(tag).append("-");
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
      name.append(info->test_suite_name()).append("-").append(info->name());
    }
    // Parameterised tests have '/' in their names; long names stay within
    // the file system's limit.
    for (char& c : name)
      if (c == '/' || c == '\\' || c == ' ') c = '_';
    if (name.size() > 120) name.resize(120);
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (std::filesystem::remove_all(path_, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
    // A test made a folder unwritable: give the owner its rights back and retry.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code ignored;
      if (it->is_directory(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A test whose State runs over a ScriptedPlatform with its working directory
// in a temporary folder of the test's own and its session log ("log1.log")
// there.
class FolderTest : public ::testing::Test {
 protected:
  explicit FolderTest(std::string_view tag = {}) : folder(tag), dir(folder.path()) {
    st.WorkingDirectory = dir.string();
    if (!CreateSessionLogFile(st, dir.string())) ADD_FAILURE() << "no session log in " << dir;
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  // The session log as written so far.
  std::string Log() const { return ReadFile(st.log.FileName()); }

  TempFolder folder;  // first, so it goes last: after the State
  std::filesystem::path dir;
  ScriptedPlatform p;
  State st{p};
};

}  // namespace vexal::test
