// The drawing window's state without Qt: what is shown (the visible area and
// its zoom stack), how (mark mode, switches that the settings file does not
// keep) and the options kept in DrawWindowSettings (sizes, colours, check
// marks). One instance for the whole run, owned by the drawing session.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vexal {

struct VisibleArea {
  double XMin = 0, YMin = 0, XMax = 1, YMax = 1;
  bool Full() const { return XMin == 0 && YMin == 0 && XMax == 1 && YMax == 1; }
  bool Contains(double x, double y) const {
    return XMin <= x && x <= XMax && YMin <= y && y <= YMax;
  }
};

// A parsed relation list such as "[1-3,6]": ranges of relation numbers.
struct RelationFilter {
  bool present = false;
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  bool Passes(std::int32_t relation) const {
    if (!present) return true;
    for (const auto& r : ranges)
      if (r.first <= relation && relation <= r.second) return true;
    return false;
  }
};
// "1-3,6" (with or without brackets) into ranges; bad pieces are skipped.
RelationFilter ParseRelationFilter(const std::string& text);

struct DrawingState {
  VisibleArea area;
  std::vector<VisibleArea> zoomStack;
  bool DrawPartition = false;
  bool DrawVector = false;
  int DrawTag = 0;  // the main window's Draw item: 0 one vector, 1 two, 2 keep second
  RelationFilter relations;
  std::string relationsHint;
  double GridStepX = 0, GridStepY = 0;
  double MaxLineValue = 1e-7;
  // Check marks of the window that the settings file does not keep.
  bool Edges2 = true, Arcs1 = true;
  bool Fixedsizes1 = true;  // Spin > Perspective
  bool InterruptOn = true;  // Options > Interrupt: "Every <p> seconds" checked
  // Spin: the axis (a unit vector), the step in degrees and the caption of
  // Spin > Step in degrees, which shows the step.
  std::array<double, 3> SpinNormal{0.5773502691896, 0.5773502691896, 0.5773502691896};
  double SpinStep = 2;
  std::string SpinStepCaption = "Step in degrees: 2";
  bool ScrollBarsVisible = false;  // Options > ScrollBar On/Off
  // Export > Append to Vexal Project File: the project file chosen with
  // Select File (empty until one is chosen).
  std::string ProjectFile;
  int MouseBusyCount = 0;
};

}  // namespace vexal
