// The command bracket: every command opens a block in the report, logs
// "Msg <title>", disables the other windows while it runs, and closes the
// block with the time it took. While the last command is repeated the
// bracket and ReportLine write nothing.
#pragma once

#include <string>

namespace vexal {

class State;

inline constexpr int kDashLineLength = 78;

void BeginCommand(State& st, const std::string& title);
// As BeginCommand, for commands whose results follow the title at once.
void BeginReport(State& st, const std::string& title);
void ReportLine(State& st, const std::string& text);
void EndCommand(State& st);
// Leaves the busy state without a time line: after an error, and by the
// "#" key of the report window.
void EndCommandNoTime(State& st);
// Closes the block of a command that the user stopped: "Stopped." and the
// time spent since `startedAt` (the clock reading when the command began),
// then the busy state left. Wherever the stop lands (in the command's block,
// between the blocks of the commands it runs, before its block opens) the
// report ends with the same two lines.
void EndStoppedCommand(State& st, double startedAt);

// Elapsed time between two clock readings (days) as "h:mm:ss"; the hours
// restart after 24, as a time of day does.
std::string ElapsedText(double fromDays, double toDays);
// The report's " Time spent:" line for the time since `startedAt` (days).
std::string TimeSpentSince(const State& st, double startedAt);

// The progress convention of long workers: at a check point, when more than
// 10 seconds have passed since the last progress line, writes
// "<p>% finished. Time spent: <h:mm:ss>" with p = share * 100. Every check
// point is where the command can be stopped (CheckStop).
void ReportProgress(State& st, double share);
// The same for runs counted in repetitions: "Repetition <done> of <total>".
void ReportRepetition(State& st, long long done, long long total);

}  // namespace vexal
