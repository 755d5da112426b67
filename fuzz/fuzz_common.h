// What the fuzz targets share: a platform that answers every question at
// once, a scratch folder of the process for the files read and written, and
// checks that end the run with a finding.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "core/state.h"
#include "platform/scripted.h"

namespace fuzz {

// Answers every question with its first button or Cancel: a reader asks
// none, but a question must never end the run.
class AnsweringPlatform : public vexal::ScriptedPlatform {
 public:
  vexal::Button Message(const vexal::MessageRequest& r) override {
    ++shown;
    last = r.text;
    texts.insert(r.text);
    return r.buttons.empty() ? vexal::Button::Ok : r.buttons.front();
  }
  std::optional<std::string> InputQuery(const vexal::InputRequest&) override { return {}; }
  std::optional<vexal::FileAnswer> OpenFile(const vexal::FileRequest&) override { return {}; }
  std::optional<vexal::FileAnswer> SaveFile(const vexal::FileRequest&) override { return {}; }
  std::optional<std::string> SelectDirectory(const std::string&, const std::string&) override {
    return {};
  }
  std::optional<std::uint32_t> ChooseColour(std::uint32_t) override { return {}; }
  std::optional<vexal::FontSpec> ChooseFont(const vexal::FontSpec&) override { return {}; }
  bool StartProgram(const vexal::ProgramStart&) override { return false; }
  bool ShellExecute(const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  int shown = 0;
  std::string last;  // the text of the last message, for a look at a finding
  std::set<std::string> texts;  // every message shown
};

// Ends the run with the line of the check that failed, so that a crash
// report says which promise was broken.
#define Check(condition) CheckAt((condition), __FILE__, __LINE__)
inline void CheckAt(bool condition, const char* file, int line) {
  if (condition) return;
  std::fprintf(stderr, "check failed at %s:%d\n", file, line);
  std::abort();
}

// A folder of this process under the temporary folder.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    const auto d = std::filesystem::temp_directory_path() /
                   ("vexal-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline std::string PathOf(const std::string& name) { return (Scratch() / name).string(); }

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh program state over the answering platform: little memory, so that
// a large count from the input is refused rather than slow; the working
// directory is the scratch folder; the session log goes nowhere.
struct Session {
  AnsweringPlatform platform;
  vexal::State st{platform};
  Session() {
    platform.memory.totalPhys = std::uint64_t{1} << 30;
    platform.memory.availPhys = std::uint64_t{2} << 20;
    platform.useRealFolderTest = false;
    st.WorkingDirectory = Scratch().string();
    st.Net_Dir = st.Export_Dir = st.Macro_Dir = st.Model_Dir = Scratch().string();
    st.log.Assign("/dev/null");
  }
  // The options that steer the writers, from one byte of the input.
  void OptionsFrom(std::uint8_t b) { st.options.SaveUnicode = (b & 1) != 0; }
};

}  // namespace fuzz
