// Layout > Energy > Kamada-Kawai > Selected group only: re-lays out the part
// of the drawing that a zoomed window shows, with the neighbours outside the
// view as fixed anchors, and fits the group back into the view.
#pragma once

namespace vexal {

class DrawingSession;

// Lays out the vertices inside the visible area of the session's drawing;
// the others keep their places. Works on a scratch subnetwork and partition
// that are disposed again (counters unchanged, nothing logged) and ends with
// a redraw. False when nothing was laid out (no vertex inside the area, no
// line among the group and its anchors, every vertex fixed).
bool SelectedGroupOnlyLayout(DrawingSession& s);

}  // namespace vexal
