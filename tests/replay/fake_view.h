// A drawing window without Qt for the replay tests: the default client
// area, every presentation counted, bitmaps written as a small file that
// starts with "BM" (or refused when asked to).
#pragma once

#include <fstream>
#include <string>

#include "core/settings.h"
#include "drawing/session.h"

namespace vexal::test {

class FakeView : public DrawingView {
 public:
  int ClientWidth() const override { return 629; }
  int ClientHeight() const override { return 295; }
  void BeforePainting(bool show) override { shown = shown || show; }
  void Present(const DisplayList& list, bool show, const std::string& caption) override {
    (void)list;
    (void)caption;
    ++presented;
    shown = shown || show;
  }
  bool SaveBitmap(const std::string& fileName, std::string&) override {
    if (!saveWorks) return false;
    std::ofstream(fileName, std::ios::binary) << "BM fake";
    return true;
  }

  bool shown = false;
  int presented = 0;
  bool saveWorks = true;
};

// A drawing session over its own options, presented by a FakeView.
struct FakeDrawingWindow {
  explicit FakeDrawingWindow(State& st) : session(st, options) { session.view = &view; }
  DrawWindowSettings options;
  DrawingSession session;
  FakeView view;
};

}  // namespace vexal::test
