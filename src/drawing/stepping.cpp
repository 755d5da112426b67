// Previous and Next of the drawing window.
#include "drawing/stepping.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/objects.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/components_layout.h"
#include "drawing/layouts.h"
#include "drawing/session.h"
#include "platform/platform.h"

namespace vexal {

namespace {

// A starting value for the minimum, meant to lie above real counts of objects; AvailableSteps
// returns 0 instead when no kind of object was counted.
constexpr long long kInfinity = 999999999;

// Compares addresses, not contents or titles. The result is -1 both for null and for an object
// that is not in the list.
template <class T>
std::ptrdiff_t IndexOf(const std::vector<std::unique_ptr<T>>& list, const T* obj) {
  if (!obj) return -1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == obj) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

// Does not wrap round: at either end of the list, or when the current object is not in it, the
// result is null.
template <class T>
T* Neighbour(const std::vector<std::unique_ptr<T>>& list, const T* obj, bool next) {
  const std::ptrdiff_t i = IndexOf(list, obj);
  if (i < 0) return nullptr;
  const std::ptrdiff_t j = next ? i + 1 : i - 1;
  return j >= 0 && j < static_cast<std::ptrdiff_t>(list.size()) ? list[j].get() : nullptr;
}

// The run of objects of the current one's dimension right after (or right
// before) the current one.
template <class T>
long long SameDimensionRun(const std::vector<std::unique_ptr<T>>& list, const T* obj, bool next) {
  // With dimensions 5, 5, 5, 7, 5 and the first object current, the run forward is 2: it ends at
  // the 7, and the last 5 is not reached.
  const std::ptrdiff_t i = IndexOf(list, obj);
  if (i < 0) return 0;
  long long count = 0;
  const std::ptrdiff_t step = next ? 1 : -1;
  for (std::ptrdiff_t j = i + step; j >= 0 && j < static_cast<std::ptrdiff_t>(list.size()); j += step) {
    if (list[j]->dimen != obj->dimen) break;
    ++count;
  }
  return count;
}

// BitmapMode makes DrawNetwork clear the old picture although show is false, so the window is
// redrawn without being raised.
void Repaint(DrawingSession& s) {
  s.BitmapMode = true;
  s.DrawNetwork(s.o.MarkMode, false);
}

// After a new network: the next (previous) vector or partition comes along
// when it fits, and a drawn object that does not fit is switched off.
template <class T>
void Follow(const std::vector<std::unique_ptr<T>>& list, T*& current, bool& drawn,
            bool applied, Selector& shown, std::int32_t n, bool next) {
  // Both current and drawn are references into the state, so this changes the selection itself.
  // When the neighbour is missing or of another size, the selection stays and only its drawing is
  // switched off.
  if (drawn && applied) {
    T* other = Neighbour(list, static_cast<const T*>(current), next);
    if (other && other->dimen == n) {
      current = other;
      shown.SelectTitle(other->vsebina);
    } else {
      drawn = false;
    }
  }
  // Also covers an object that Apply to leaves alone: it stays selected, but it is drawn with the
  // new network only if its dimension matches.
  if (drawn && (!current || current->dimen != n)) drawn = false;
}

// Network stepping takes precedence: when it applies, vectors and partitions only follow the
// network, and the branches below are not reached.
bool Step(DrawingSession& s, bool next) {
  State& st = s.st;
  DrawingState& ds = s.ds;
  const ApplyTo a = EffectiveApplyTo(s.o);
  bool changed = false;
  if (a.network) {
    net1* net = Neighbour(st.Networks, static_cast<const net1*>(st.CurrentNetwork), next);
    // Returning before any assignment keeps the promise that a failed step changes nothing.
    if (!net) return false;
    st.CurrentNetwork = net;
    st.selectors.Relations.SelectTitle(net->vsebina);
    const std::int32_t n = net->dimen;
    // Vector and partition are brought into line before the single repaint, so no picture mixes
    // the new network with objects of the old one.
    Follow(st.Vectors, st.CurrentVector, ds.DrawVector, a.vector, st.selectors.Vector, n, next);
    Follow(st.Partitions, st.CurrentPartition, ds.DrawPartition, a.partition,
           st.selectors.Clustering, n, next);
    Repaint(s);
    return true;
  }
  // Partition and vector can both move in one step, each with its own repaint, and one of them
  // moving is enough for true. Dimensions are not compared here; StepObjects bounds its run by
  // AvailableSteps, which counts only neighbours of the same dimension.
  if (ds.DrawPartition && a.partition) {
    if (clu1* p = Neighbour(st.Partitions, static_cast<const clu1*>(st.CurrentPartition), next)) {
      st.CurrentPartition = p;
      st.selectors.Clustering.SelectTitle(p->vsebina);
      Repaint(s);
      changed = true;
    }
  }
  if (ds.DrawVector && a.vector) {
    if (vec* v = Neighbour(st.Vectors, static_cast<const vec*>(st.CurrentVector), next)) {
      st.CurrentVector = v;
      st.selectors.Vector.SelectTitle(v->vsebina);
      Repaint(s);
      changed = true;
    }
  }
  return changed;
}

// Waits in slices of at most 20 ms, letting the platform process events
// between them (the windows are painted, a stop request is seen), until the
// time is over or `stop` says so.
void WaitSeconds(Platform& platform, double seconds, const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once on the steady clock, so time spent in processing events counts as
  // waiting and changes of the system time have no effect.
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    // Events are processed before the first look at the clock, so even a very short wait handles
    // them once.
    platform.ProcessEvents();
    if (stop && stop()) return;
    const auto now = Clock::now();
    if (now >= end) return;
    // The last slice is cut to what remains: with 5 ms left it sleeps 5 ms, not 20.
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
  }
}

}  // namespace

// With only Both1 checked the result is the vector alone; with nothing checked it is the network.
ApplyTo EffectiveApplyTo(const DrawWindowSettings& o) {
  ApplyTo a;
  a.partition = o.Partition1;
  a.vector = o.Both1;
  a.network = o.Network1 || (!a.partition && !a.vector);
  return a;
}

// The head must match exactly: "Max. number: 10" gives 10. The 0 for other captions makes
// StepObjects beep and take no step.
int MaxNumberFromCaption(const std::string& caption) {
  const std::string head = "Max. number: ";
  if (caption.compare(0, head.size(), head) != 0) return 0;
  return StrToIntOrZero(caption.substr(head.size()));
}

double WaitSecondsFromCaption(const std::string& caption) {
  const std::string head = "Seconds to wait: ";
  if (caption.compare(0, head.size(), head) != 0) return 0;
  const double s = StrToSingleOrZero(caption.substr(head.size()));
  // Negative, infinite and NaN times become 0, which the run treats as no wait.
  return std::isfinite(s) && s > 0 ? s : 0;
}

long long AvailableSteps(const DrawingSession& s, bool next) {
  const State& st = s.st;
  const ApplyTo a = EffectiveApplyTo(s.o);
  long long b = kInfinity;
  bool counted = false;
  // Partition and vector runs are left out when networks are stepped, because Follow then copes
  // with objects that do not fit instead of ending the run.
  if (s.ds.DrawPartition && a.partition && !a.network) {
    b = std::min(b, SameDimensionRun(st.Partitions, static_cast<const clu1*>(st.CurrentPartition), next));
    counted = true;
  }
  if (s.ds.DrawVector && a.vector && !a.network) {
    b = std::min(b, SameDimensionRun(st.Vectors, static_cast<const vec*>(st.CurrentVector), next));
    counted = true;
  }
  if (a.network) {
    const std::ptrdiff_t i = IndexOf(st.Networks, static_cast<const net1*>(st.CurrentNetwork));
    // With five networks and the second current (i = 1) there are 5 - 1 - 1 = 3 steps forward and
    // 1 back.
    const long long count =
        i < 0 ? 0 : (next ? static_cast<long long>(st.Networks.size()) - 1 - i : static_cast<long long>(i));
    b = std::min(b, count);
    counted = true;
  }
  // Apply to names only a partition or vector that is not drawn: nothing
  // would change, so there is nothing to step to.
  return counted ? b : 0;
}

bool StepToNextObjects(DrawingSession& s) { return Step(s, true); }
bool StepToPreviousObjects(DrawingSession& s) { return Step(s, false); }

int StepObjects(DrawingSession& s, bool next, const StepRunHooks& hooks) {
  if (!s.st.CurrentNetwork) return 0;
  const long long m = MaxNumberFromCaption(s.o.Maxnumber1Caption);
  const double seconds = WaitSecondsFromCaption(s.o.Wait1Caption);
  // Whichever is smaller ends the run: a maximum of 10 with 3 objects left gives 3 steps.
  const long long b = std::min(m, AvailableSteps(s, next));
  if (b <= 0) {
    s.st.platform.Beep();
    return 0;
  }
  // LastProgressTime is set before the test for zero, so it is renewed at each pause even when no
  // waiting time is chosen. A wait hook replaces the default wait entirely, including its polling
  // of stop.
  auto wait = [&](double sec) {
    s.st.LastProgressTime = s.st.platform.Now();
    if (sec <= 0) return;
    if (hooks.wait) hooks.wait(sec);
    else WaitSeconds(s.st.platform, sec, hooks.stop);
  };
  auto stopped = [&]() { return hooks.stop && hooks.stop(); };
  // Maps the option to an EnergyLayout type, with the numbers the drawing window's Layout menu
  // uses: 1 is Kamada-Kawai Free, 7 Fruchterman Reingold 2D and 6 its 3D form. Other settings give
  // 0, no layout.
  const int layout = s.o.OptimizeLayouts == 0 ? 1 : s.o.OptimizeLayouts == 1 ? 7 : s.o.OptimizeLayouts == 2 ? 6 : 0;
  int taken = 0;
  for (long long k = 1; k <= b; ++k) {
    // The count includes the step about to be taken: a run of 3 shows 3, 2, 1. A single step shows
    // nothing.
    if (b > 1 && hooks.waitCaption) hooks.waitCaption(static_cast<int>(b - k + 1));
    if (!(next ? StepToNextObjects(s) : StepToPreviousObjects(s))) break;
    ++taken;
    if (hooks.afterStep) hooks.afterStep();
    // The time is split so that the new picture can be seen both before and after the layout: 4
    // seconds become 2 and 2. Without a layout the two halves still add up to the full time.
    wait(seconds / 2);
    if (stopped()) break;
    if (layout != 0) {
      EnergyLayout(s.Env(), layout, 0);
      if (hooks.afterStep) hooks.afterStep();
    }
    wait(seconds / 2);
    if (stopped()) break;
  }
  // Placed after the loop so that the item is hidden however the run ended, by count, stop or a
  // failed step.
  if (b > 1 && hooks.waitCaption) hooks.waitCaption(-1);
  if (taken == 0) s.st.platform.Beep();
  return taken;
}

}  // namespace vexal
