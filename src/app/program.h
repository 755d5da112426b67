// The program's windows, created in their fixed order: the main window first
// (its creation settles the working directory and the start values), then the
// fourteen others.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace vexal {

class State;
class MainWindow;
class ReportWindow;
class DrawWindow;
class ExportDefaultsWindow;
class WindowKeeper;

// The About box ("Form11"): the program's name and what it is for.
class AboutBox : public QWidget {
 public:
  AboutBox();
  // The memo's lines get the height (memo height / 7 - 2 pixels for every
  // 96 pixels per inch): its seven lines fill it at any size of the box.
  void FitMemoFont(double pixelsPerInch);
};

class Program {
 public:
  Program(State& st, std::vector<std::string> args, std::string startDirectory);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Creates the fifteen windows in their order. False when the user
  // cancelled the choice of a working directory: nothing was written and the
  // program must end.
  bool Create();

  MainWindow* Main() const { return main_; }
  ReportWindow* Report() const { return report_; }
  DrawWindow* Draw() const { return drawWindow_; }
  // The export defaults ("Form10"; the drawing window's Export > Options).
  ExportDefaultsWindow* ExportWindow() const { return exportDefaults_; }
  // The windows in creation order.
  const std::vector<QWidget*>& Windows() const { return order_; }
  QWidget* Window(const std::string& objectName) const;

 private:
  template <class W>
  W* Add(std::unique_ptr<W> w, bool staysEnabledDuringCommands);

  State& st_;
  std::unique_ptr<WindowKeeper> keeper_;  // every window whole on its screen
  std::vector<std::string> args_;
  std::string startDirectory_;
  std::vector<std::unique_ptr<QWidget>> owned_;  // destroyed in reverse order
  std::vector<QWidget*> order_;
  MainWindow* main_ = nullptr;
  ReportWindow* report_ = nullptr;
  DrawWindow* drawWindow_ = nullptr;
  ExportDefaultsWindow* exportDefaults_ = nullptr;
};

}  // namespace vexal
