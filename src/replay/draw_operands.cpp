// What the drawing and picture lines (DRAW, BITMAP, EPS, SVG) share.
#include "replay/draw_operands.h"

#include "core/objects.h"
#include "core/state.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {

namespace {

// Object operand k (operand 0 is the network): resolved when above 0; a
// number that does not resolve draws without the object, which a note says.
template <class T>
T* Optional(const MacroLine& line, std::size_t k, char kind, MacroRole role, T* const& current) {
  const std::int32_t m = line.Int(k);
  if (m <= 0) return nullptr;
  return line.Resolve(kind, role, m, "the picture is drawn without it") ? current : nullptr;
}

}  // namespace

PictureSwitches ResolvePictureOperands(State& st, const MacroLine& l, bool labelPartitions) {
  net1* net = st.CurrentNetwork;
  PictureSwitches r;
  r.partition = Optional(l, 1, 'C', MacroRole::Partition, st.CurrentPartition) != nullptr;
  r.vector = Optional(l, 2, 'V', MacroRole::Vector, st.CurrentVector) != nullptr;
  clu1* first = st.CurrentPartition;
  vec* firstVector = st.CurrentVector;
  // The second vector only sizes vertices next to a first one.
  st.SecondVector = r.vector ? Optional(l, 3, 'V', MacroRole::Vector2, st.CurrentVector) : nullptr;
  if (labelPartitions) {
    st.SecondPartition = Optional(l, 4, 'C', MacroRole::Partition2, st.CurrentPartition);
    st.ThirdPartition = Optional(l, 5, 'C', MacroRole::Partition3, st.CurrentPartition);
  }
  st.CurrentPartition = first;
  st.CurrentVector = firstVector;
  st.CurrentNetwork = net;
  r.labelColours = st.SecondPartition != nullptr;
  r.labelSizes = st.ThirdPartition != nullptr;
  return r;
}

LineDrawing::LineDrawing(State& st, const MacroLine& line) {
  if (line.run != nullptr && line.run->hooks != nullptr) window_ = line.run->hooks->drawing;
  if (window_ == nullptr) {
    own_.emplace(st, line.Settings() ? line.Settings()->draw : DrawWindowSettings{});
    own_->session.ds.InterruptOn = false;
  }
}

int LineDrawing::ClientWidth() const {
  if (window_ != nullptr && window_->view != nullptr) return window_->view->ClientWidth();
  const DrawWindowSettings& o = window_ != nullptr ? window_->o : own_->options;
  const int w = o.place.ClientWidth.value_or(kDrawClientWidth);
  return w > 0 ? w : kDrawClientWidth;
}

int LineDrawing::ClientHeight() const {
  if (window_ != nullptr && window_->view != nullptr) return window_->view->ClientHeight();
  const DrawWindowSettings& o = window_ != nullptr ? window_->o : own_->options;
  const int h = o.place.ClientHeight.value_or(kDrawClientHeight);
  return h > 0 ? h : kDrawClientHeight;
}

}  // namespace vexal
