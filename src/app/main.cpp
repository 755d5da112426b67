// Program entry: the Qt application, the platform, the program state and the
// fifteen windows; the event loop runs until the main window closes.
//
// Built with VEXAL_VERTEX_DATA_KEPT=0 it is the edition for very large
// networks, which keeps no vertex data; the main window then shows the
// edition's caption, colour, menu and disabled items.
#include <QApplication>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/program.h"
#include "core/state.h"
#include "core/stop.h"
#include "platform/ui/qt_platform.h"

#ifndef VEXAL_VERTEX_DATA_KEPT
#define VEXAL_VERTEX_DATA_KEPT 1
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vexal");
  // The main window ends the program itself, after its exit question.
  QApplication::setQuitOnLastWindowClosed(false);

  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
  std::error_code ec;
  const std::string startDirectory = std::filesystem::current_path(ec).string();

  // Ctrl-C and SIGTERM stop the running command (its temporary files
  // removed, its log lines taken back) and then end the program.
  vexal::InstallStopSignals();
  vexal::QtPlatform platform;
  platform.exitAfterStartupMacro = platform.Headless();
  vexal::State st(platform);
  st.VertexDataKept = VEXAL_VERTEX_DATA_KEPT != 0;
  vexal::Program program(st, args, startDirectory);
  if (!program.Create()) return 0;  // the choice of a working directory was cancelled
  program.Main()->onClosed = [] { QApplication::quit(); };
  program.Main()->show();
  return app.exec();
}
