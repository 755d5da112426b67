// The platform of the windowed program: Qt dialogs, the busy state of the
// windows during a command, and the system services.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

class QWidget;

namespace vexal {

class QtPlatform : public Platform {
 public:
  QtPlatform() = default;

  // Top-level windows take part in the busy state: during a command every
  // registered window is disabled unless it stays enabled (the report
  // window, the About box, the colour table). Windows that are destroyed
  // drop out by themselves.
  void RegisterWindow(QWidget* window, bool staysEnabledDuringCommands);
  // Called after every change of the busy state (the report window switches
  // its menu there).
  void AddBusyListener(std::function<void(bool busy)> listener);
  // What ShowReport does (the report window installs itself).
  void SetShowReportHandler(std::function<void()> handler);
  // Whether the memory has room for the windows' events now: their painting
  // and handling allocate inside the toolkit, which does not survive an
  // allocation that fails. While it says no (a command has the memory all
  // but used up), ProcessEvents leaves the events waiting.
  void SetEventRoomCheck(std::function<bool()> check) { eventRoom_ = std::move(check); }
  bool IsBusy() const { return busy_; }
  // Starts the threads of the toolkit's thread pool and keeps them for the
  // life of the program, so that no thread is ever started for it later:
  // called once the application is made, while the memory has room (the
  // program's windows do it when they are created).
  static void KeepToolkitThreads();

  // Without a display (Qt's "offscreen" platform) nobody can answer a
  // dialog: a message with only an OK button is written to stderr and
  // answered OK; any question (Yes/No, OK/Cancel, input, file, folder,
  // colour or font dialog) is written to stderr and the program ends with
  // status kHeadlessQuestionStatus instead of waiting for ever. Detected from
  // the platform name on first use; SetHeadless overrides it (tests that
  // drive real dialogs offscreen).
  bool Headless() const;
  void SetHeadless(bool headless) { headless_ = headless ? 1 : 0; }
  // Set by the program when it runs without a display: nobody could go on
  // after the start-up macro, so the program ends when the macro ends.
  bool exitAfterStartupMacro = false;
  // What stderr names as the cause of a headless message: the macro line
  // being run (set by the macro runner before each line, empty after it).
  void SetContextLine(std::string line) { contextLine_ = std::move(line); }
  static constexpr int kHeadlessQuestionStatus = 3;

  Button Message(const MessageRequest& request) override;
  std::optional<std::string> InputQuery(const InputRequest& request) override;
  std::optional<FileAnswer> OpenFile(const FileRequest& request) override;
  std::optional<FileAnswer> SaveFile(const FileRequest& request) override;
  std::optional<std::string> SelectDirectory(const std::string& caption,
                                             const std::string& start) override;
  std::optional<std::uint32_t> ChooseColour(std::uint32_t initial) override;
  std::optional<FontSpec> ChooseFont(const FontSpec& initial) override;

  void ShowReport() override;
  void ProcessEvents() override;
  void SetBusy(bool busy) override;
  // A running command lets the windows handle their events (Esc, the Stop
  // button) every few tens of milliseconds.
  int StopPollInterval() override { return 40; }
  bool PollStop() override {
    ProcessEvents();
    return false;
  }

  void Beep() override;
  bool StartProgram(const ProgramStart& start) override;
  bool ShellExecute(const std::string& file, const std::string& parameters,
                    const std::string& workingDir) override;
  double Now() override { return SystemNow(); }
  std::uint64_t ClockSeed() override { return SystemClockSeed(); }
  MemoryStatus QueryMemory() override { return QuerySystemMemory(); }
  MemoryCap CapMemoryGrowth() override { return SystemCapMemoryGrowth(); }
  void ReleaseMemoryCap(const MemoryCap& cap) override { SystemReleaseMemoryCap(cap); }
  bool Is64Bit() override { return SystemIs64Bit(); }
  bool IsFolderWritable(const std::string& folder) override {
    return SystemFolderWritable(folder);
  }
  FolderRoom QueryFolderRoom(const std::string& folder) override { return SystemFolderRoom(folder); }
  void Terminate() override;

  // The filter "Desc (*.a;*.b)|*.a;*.b|All (*.*)|*.*" in Qt's form, one entry
  // per pair; "*.*" becomes "*" so that files without an extension show.
  static QStringList QtFilters(const std::string& filter);
  // The folder a dialog starts in: an empty folder, a Windows drive ("c:\")
  // or a folder that does not exist becomes the home folder.
  static QString StartFolder(const std::string& folder);
  // Appends "." and the default extension when the file name has none.
  static std::string WithDefaultExtension(const std::string& fileName,
                                          const std::string& defaultExt);
  // True for an executable program (ELF binary or "#!" script); documents
  // with the executable bit (as on FAT or NTFS mounts) do not count.
  static bool IsProgramFile(const QString& path);
  // The program file a name stands for (looked up in PATH when it names no
  // folder); empty when it is no program.
  static QString ProgramPath(const QString& target);

 private:
  std::optional<FileAnswer> RunFileDialog(const FileRequest& request, bool save);
  // Writes the text (and the context line) to stderr.
  void HeadlessReport(const char* what, const std::string& text) const;
  // A question without a display: reported, then the program ends.
  [[noreturn]] void HeadlessQuestion(const char* what, const std::string& text) const;
  // The parent of a modal dialog: the active window when it is enabled.
  QWidget* DialogParent() const;

  struct Registered {
    QPointer<QWidget> window;
    bool staysEnabled;
  };
  std::vector<Registered> windows_;
  std::vector<std::function<void(bool)>> busyListeners_;
  std::function<void()> showReport_;
  std::function<bool()> eventRoom_;
  bool busy_ = false;
  mutable int headless_ = -1;  // -1: not yet detected
  std::string contextLine_;
  // Report lines pump the event queue; doing it for every line would make
  // long reports slow, so it is done at most every few milliseconds.
  QElapsedTimer lastPump_;
};

}  // namespace vexal
