// The platform of tests: every question is answered from a queue that the
// test fills beforehand, everything shown is recorded, and the clock and the
// random seed are fixed. A question without a queued answer of its kind
// throws ScriptedPlatform::Unanswered, which fails the test.
#pragma once

#include <deque>
#include <stdexcept>
#include <variant>

#include "platform/platform.h"

namespace vexal {

class ScriptedPlatform : public Platform {
 public:
  struct Unanswered : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  struct Cancel {};  // answers an input query or a dialog with Cancel
  using QueuedAnswer = std::variant<Button, std::string, FileAnswer, std::uint32_t, FontSpec, Cancel>;

  // Queue answers, consumed in order by the questions asked.
  ScriptedPlatform& Answer(Button b) { return Push(b); }
  ScriptedPlatform& AnswerText(std::string text) { return Push(std::move(text)); }
  ScriptedPlatform& AnswerFile(std::string path, int filterIndex = 1) {
    return Push(FileAnswer{{std::move(path)}, filterIndex});
  }
  ScriptedPlatform& AnswerColour(std::uint32_t c) { return Push(c); }
  ScriptedPlatform& AnswerFont(FontSpec f) { return Push(std::move(f)); }
  ScriptedPlatform& AnswerCancel() { return Push(Cancel{}); }
  std::size_t PendingAnswers() const { return answers_.size(); }
  // With the queue empty, every question is cancelled instead of failing:
  // a message box answers Cancel (No where it has none, else its last
  // button), and every input, file, folder, colour and font dialog is
  // cancelled. For tests that run commands without knowing their questions.
  bool cancelWhenUnanswered = false;
  // With the queue empty, accept what is proposed instead: Yes (or the first
  // button) in a message box and the proposed text of an input query; the
  // other dialogs are cancelled. Questions asked again and again (an answer
  // refused) are cancelled after `acceptLimit` accepted answers.
  bool acceptWhenUnanswered = false;
  int acceptLimit = 40;

  // What was shown.
  struct Shown {
    MessageKind kind;
    std::string text;
  };
  std::vector<Shown> messages;          // every message box, in order
  std::vector<InputRequest> queries;     // every input query
  std::vector<FileRequest> fileDialogs;  // every open/save dialog
  std::vector<std::string> executed;     // every shell execution: "<file> <parameters>"
  std::vector<ProgramStart> started;     // every program start
  int reportShown = 0;
  int beeps = 0;
  bool busy = false;
  int busyChanges = 0;
  bool terminated = false;

  // Fixed clock (days since 1899-12-30) and seed; tests may change them.
  double now = 46368.5;  // 2026-12-12 12:00:00
  std::uint64_t seed = 12345;
  MemoryStatus memory{};
  bool is64Bit = true;
  bool folderWritableAnswer = true;
  bool useRealFolderTest = true;  // test folders for real unless told otherwise
  // The room of every folder, where a test sets one; else the system's.
  std::optional<FolderRoom> folderRoom;
  bool shellExecuteResult = true;
  bool startProgramResult = true;

  // The texts of the messages shown, for short assertions.
  std::vector<std::string> MessageTexts() const;

  Button Message(const MessageRequest& request) override;
  std::optional<std::string> InputQuery(const InputRequest& request) override;
  std::optional<FileAnswer> OpenFile(const FileRequest& request) override;
  std::optional<FileAnswer> SaveFile(const FileRequest& request) override;
  std::optional<std::string> SelectDirectory(const std::string& caption,
                                             const std::string& start) override;
  std::optional<std::uint32_t> ChooseColour(std::uint32_t initial) override;
  std::optional<FontSpec> ChooseFont(const FontSpec& initial) override;
  void ShowReport() override { ++reportShown; }
  void ProcessEvents() override {}
  void SetBusy(bool b) override {
    busy = b;
    ++busyChanges;
  }
  // Stopping a command: with `countChecks` (or a stop asked for) every check
  // of a running command polls this platform, and `checks` counts them;
  // at the check numbered `stopAtCheck` (1-based; 0: never) the platform
  // asks for the stop, as a user pressing Esc there would.
  bool countChecks = false;
  std::int64_t stopAtCheck = 0;
  std::int64_t checks = 0;
  int StopPollInterval() override { return countChecks || stopAtCheck > 0 ? 0 : -1; }
  bool PollStop() override { return ++checks == stopAtCheck; }
  void Beep() override { ++beeps; }
  bool StartProgram(const ProgramStart& start) override;
  bool ShellExecute(const std::string& file, const std::string& parameters,
                    const std::string& workingDir) override;
  double Now() override { return now; }
  std::uint64_t ClockSeed() override { return seed; }
  MemoryStatus QueryMemory() override { return memory; }
  // Tests keep the limits of the process they run in.
  MemoryCap CapMemoryGrowth() override { return {}; }
  void ReleaseMemoryCap(const MemoryCap&) override {}
  bool Is64Bit() override { return is64Bit; }
  bool IsFolderWritable(const std::string& folder) override;
  FolderRoom QueryFolderRoom(const std::string& folder) override {
    return folderRoom ? *folderRoom : SystemFolderRoom(folder);
  }
  void Terminate() override { terminated = true; }

 private:
  ScriptedPlatform& Push(QueuedAnswer a);
  QueuedAnswer Take(const std::string& what);
  std::deque<QueuedAnswer> answers_;
  bool AcceptAgain() { return accepted_++ < acceptLimit; }
  int accepted_ = 0;
};

}  // namespace vexal
