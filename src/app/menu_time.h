// Time events networks and networks in time from the menus: File > Time
// Events Network (Read, Save), Net > Transform > Generate in Time (All, Only
// Different, Interval) and Operations > Transform > Add > Time Intervals
// determined by Partitions.
#pragma once

namespace vexal {

class CommandRegistry;
class State;

void RegisterTimeCommands(CommandRegistry& registry);

// The save dialog of a time events network ("Vexal time events (*.tim)"),
// after the time records were checked; Net_Dir becomes the file's folder.
bool SaveTimeEventsDialog(State& st);

}  // namespace vexal
