// Previous and Next of the drawing window: walking through the networks (and
// with them the partition and vector drawn) or through partitions or vectors
// alone, as Options > Previous/Next > Apply to says. Also the step of the
// exports that write a numbered series of pictures.
#pragma once

#include <functional>
#include <string>

namespace vexal {

class DrawingSession;
struct DrawWindowSettings;

// The Apply to check marks as they act: Network counts as checked whenever
// neither Partition nor Vector is, so that something is always stepped.
struct ApplyTo {
  bool network = true, partition = false, vector = false;
};
ApplyTo EffectiveApplyTo(const DrawWindowSettings& o);

// The numbers in the captions "Max. number: <m>" and "Seconds to wait: <s>"
// (0 when the caption holds none).
int MaxNumberFromCaption(const std::string& caption);
double WaitSecondsFromCaption(const std::string& caption);

// How many steps one Previous/Next can take before it runs out of objects:
// the smallest of the networks, partitions and vectors that follow (or
// precede) the current ones, as far as Apply to and the drawing switches make
// them count. A large number when none counts.
long long AvailableSteps(const DrawingSession& s, bool next);

// One step forward / backward. True when a current object changed (the
// network is then repainted without bringing the window up); false and no
// change when there is nothing to step to.
bool StepToNextObjects(DrawingSession& s);
bool StepToPreviousObjects(DrawingSession& s);

// What a run of Previous/Next needs from the window.
struct StepRunHooks {
  // Shows the "Wait" item with the steps still to come; -1 hides it.
  std::function<void(int)> waitCaption;
  // After each step (the window's caption).
  std::function<void()> afterStep;
  // Waits the given seconds; the default waits in short slices while the
  // platform processes events, so the windows stay painted and the run can
  // be stopped during a wait.
  std::function<void(double)> wait;
  // Asked after every step and during the default wait: true ends the run.
  std::function<bool()> stop;
};

// One Previous (next = false) or Next run: up to Max. number steps, each with
// its waits and the layout chosen under Optimize Layouts. Beeps and changes
// nothing when there is no previous/next object (or no current network).
// The run ends early when `hooks.stop` says so. Returns the number of steps
// taken.
int StepObjects(DrawingSession& s, bool next, const StepRunHooks& hooks = {});

}  // namespace vexal
