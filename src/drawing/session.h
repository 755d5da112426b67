// The drawing window without Qt: its state, the preparation of a painting
// (the steps before anything is drawn), the display list, the log lines of
// drawing and the entry points of the layouts. The Qt window implements
// DrawingView and paints what the session hands it.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/displaylist.h"
#include "drawing/drawstate.h"
#include "drawing/layouts.h"

namespace vexal {

class State;
struct DrawWindowSettings;

class DrawingView {
 public:
  virtual ~DrawingView() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual double PixelsPerInch() const { return 96; }
  // Called before the list is built: `show` brings the window up, so that
  // the client size is the one the picture will have.
  virtual void BeforePainting(bool show) { (void)show; }
  // Shows the list: `show` brings the window up with the caption; `offscreen`
  // paints into a bitmap first and copies it.
  virtual void Present(const DisplayList& list, bool show, const std::string& caption) = 0;
  // A view that paints the list in parts as it is built, so that the list of
  // a huge network is never held whole, says so here and takes the parts in
  // PresentPart, in painting order; Present then gets the last part.
  virtual bool PresentsParts() const { return false; }
  virtual void PresentPart(const DisplayList& part) { (void)part; }
  // Saves the picture last presented as a bitmap file, safely (a failed
  // save leaves an old file as it was); false on failure, with why in
  // `problem` when it is known.
  virtual bool SaveBitmap(const std::string& fileName, std::string& problem) = 0;
  // Options > Layout > Real xy Proportions: gives the client area the
  // proportions of the visible area (nothing while the option is off).
  virtual void ApplyRealProportions() {}
  // Options > Colors > Partition Colors and Relation Colors: shows the colour
  // panels of a colour order table (1 vertices, 2 font, 0 relations).
  virtual void ShowColourTable(int table) { (void)table; }
};

class DrawingSession {
 public:
  DrawingSession(State& st, DrawWindowSettings& options) : st(st), o(options) {}

  State& st;
  DrawWindowSettings& o;
  DrawingState ds;
  DrawingView* view = nullptr;
  DisplayList list;
  bool BitmapMode = false;
  std::string BitmapFileName;
  bool BitmapSaved = false;  // the last painting with a file name wrote it

  // A current network that can be drawn: vertex data, 1 <= n <= MaxDrawVertices.
  bool Drawable() const;
  // Steps before painting: AutoSize, size caps, circle for a network never
  // laid out, the partition and vector switches. False when nothing is drawn.
  bool Prepare();
  // Paints the current network (nothing when it is not drawable).
  void DrawNetwork(int mode, bool show);
  // "E <net> DRAW <partition> <vector> <vector2> <colourpartition> <sizepartition>".
  std::string DrawFields() const;
  void LogDrawCommand();
  // Paints into a bitmap and saves it under the name with its BITMAP line;
  // false (the user told) when nothing was drawn or the file not written.
  bool ExportBitmap(const std::string& fileName);
  // The window caption of a painting.
  std::string Caption() const;

  LayoutEnv Env();
};

// The Draw commands' warning for n vertices above "Max. vertices to draw"
// (the limit and where to raise it); false after the warning, true within
// the limit.
bool WithinDrawLimit(State& st, std::int64_t n);

}  // namespace vexal
