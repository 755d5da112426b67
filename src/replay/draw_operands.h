// What the drawing and picture lines (DRAW, BITMAP, EPS, SVG) share: their
// five object operands, and the drawing session a line works with.
#pragma once

#include <optional>

#include "core/settings.h"
#include "drawing/session.h"

namespace vexal {

class State;
struct MacroLine;

// The switches that operands 1..5 of a picture line set: partition, vector,
// second vector, label-colour partition, label-size partition. Each number
// above 0 is resolved (an object that does not resolve is drawn without);
// the first partition, the first vector and the network stay current, and
// SecondVector, SecondPartition and ThirdPartition are set. Lines without
// the two label partitions (VRML) pass `labelPartitions` false: operands 4
// and 5 are then not read and the label partitions stay as they are.
struct PictureSwitches {
  bool partition = false;
  bool vector = false;
  bool labelColours = false;  // the second partition colours the labels
  bool labelSizes = false;    // the third partition sizes the labels
};
PictureSwitches ResolvePictureOperands(State& st, const MacroLine& line, bool labelPartitions = true);

// The drawing window's session when the program has one, otherwise a
// session of the line's own over a copy of the drawing window's settings,
// whose page is the window's default client area.
class LineDrawing {
 public:
  LineDrawing(State& st, const MacroLine& line);
  DrawingSession& session() { return window_ != nullptr ? *window_ : own_->session; }
  bool HasWindow() const { return window_ != nullptr; }
  int ClientWidth() const;
  int ClientHeight() const;

 private:
  struct Own {
    DrawWindowSettings options;
    DrawingSession session;
    Own(State& st, const DrawWindowSettings& o) : options(o), session(st, options) {}
  };
  DrawingSession* window_ = nullptr;
  std::optional<Own> own_;
};

// The default client area of the drawing window.
inline constexpr int kDrawClientWidth = 629;
inline constexpr int kDrawClientHeight = 295;

}  // namespace vexal
