// Program entry. The main window arrives later; until then the program opens
// a small window that closes on request.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setObjectName("Form1");
  window.setWindowTitle("Vexal");
  QMenu* file = window.menuBar()->addMenu("&File");
  file->addAction("E&xit", &window, &QWidget::close);
  window.resize(640, 120);
  window.show();
  return app.exec();
}
