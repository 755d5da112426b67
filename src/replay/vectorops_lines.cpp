// Replay of the lines of the vectors computed over networks and of the
// networks changed by vectors.
#include "core/state.h"
#include "replay/interpreter.h"

namespace vexal {

void RegisterVectorOpsMacroLines(MacroInterpreters& reg) {
  (void)reg;
}

}  // namespace vexal
