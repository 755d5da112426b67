// The command bracket.
#include "core/bracket.h"

#include <cmath>

#include "core/reportfile.h"
#include "core/sessionlog.h"
#include "core/stop.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

static void OpenBlock(State& st, const std::string& title, bool working) {
  // The log gets the block's title also while Repeat Last Command keeps the
  // report quiet: every repetition is a command of the session. The title
  // may carry any text of a file (a name with a line break): it stays in its
  // line, and the replay shows it decoded.
  LogLine(st, "Msg " + LoggedText(title));
  if (st.RepeatingLastCommand == 0) {
    st.platform.ShowReport();
    ReportLine(st, "");
    ReportLine(st, std::string(kDashLineLength, '-'));
    ReportLine(st, title);
    ReportLine(st, std::string(kDashLineLength, '-'));
    st.report.caption = "Report";
    if (working) ReportLine(st, " Working...");
    st.report.stopAndExitVisible = true;
    st.platform.SetBusy(true);
  }
  st.LastProgressTime = st.CommandStartTime = st.platform.Now();
}

void BeginCommand(State& st, const std::string& title) { OpenBlock(st, title, true); }

void BeginReport(State& st, const std::string& title) { OpenBlock(st, title, false); }

void ReportLine(State& st, const std::string& text) {
  if (st.RepeatingLastCommand != 0) return;
  st.report.Append(text);
  st.platform.ProcessEvents();
}

static void LeaveBusyState(State& st) {
  if (st.options.AutoReport) SaveReportFile(st);
  st.report.stopAndExitVisible = false;
  // A search stopped inside (the memory ran out) leaves no repetition counter.
  st.report.SetWork(std::string());
  st.platform.SetBusy(false);
}

std::string TimeSpentSince(const State& st, double startedAt) {
  return " Time spent:  " + ElapsedText(startedAt, st.platform.Now()).substr(0, 50);
}

static std::string TimeSpentLine(const State& st) { return TimeSpentSince(st, st.CommandStartTime); }

void EndCommand(State& st) {
  if (st.RepeatingLastCommand != 0) return;
  const std::string line = TimeSpentLine(st);
  if (!st.report.empty() && st.report.Last() == " Working...") st.report.ReplaceLast(line);
  else st.report.Append(line);
  st.platform.ProcessEvents();
  LeaveBusyState(st);
}

void EndStoppedCommand(State& st, double startedAt) {
  if (st.RepeatingLastCommand != 0) return;
  // The block may have been closed already: a command that runs others
  // (each in a block of its own) is stopped between two of them. The time is
  // then the whole command's, not that of the last one it ran.
  const bool open = st.report.stopAndExitVisible;
  if (open && !st.report.empty() && st.report.Last() == " Working...") st.report.ReplaceLast("Stopped.");
  else st.report.Append("Stopped.");
  st.report.Append(TimeSpentSince(st, startedAt));
  if (open) LeaveBusyState(st);
}

void EndCommandNoTime(State& st) {
  if (st.RepeatingLastCommand != 0) return;
  LeaveBusyState(st);
}

std::string ElapsedText(double fromDays, double toDays) {
  double seconds = (toDays - fromDays) * 86400.0;
  if (!(seconds >= 0)) seconds = 0;
  const auto total = static_cast<long long>(std::floor(seconds + 1e-6));
  const long long h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", h, m, s);
  return buf;
}

void ReportProgress(State& st, double share) {
  CheckStop();
  const double now = st.platform.Now();
  if ((now - st.LastProgressTime) * 86400.0 <= 10.0) return;
  ReportLine(st, RealToStr(7, 2, share * 100.0) + "% finished. Time spent: " +
                     ElapsedText(st.CommandStartTime, now).substr(0, 50));
  st.LastProgressTime = now;
}

void ReportRepetition(State& st, long long done, long long total) {
  CheckStop();
  const double now = st.platform.Now();
  if ((now - st.LastProgressTime) * 86400.0 <= 10.0) return;
  st.LastProgressTime = now;
  ReportLine(st, "Repetition " + std::to_string(done) + " of " + std::to_string(total));
}

}  // namespace vexal
