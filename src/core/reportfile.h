// The report file "rep1.rep", the temporary file "x.tmp" through which the
// windows copy their contents into the report, and the report window's keys
// of the settings file. Qt-free: the windows hand over their lines.
//
// Report files, "x.tmp" and files saved from the windows are UTF-8 with a
// byte-order mark, so that every reader of the program (which tells UTF-8 by
// its mark) reads them back correctly; the readers here accept files with and
// without the mark.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"

namespace vexal {

class State;

// Creates "<folder>/rep1.rep" empty (truncating an existing one) and keeps its
// full name in State::ReportFileName. On failure the user is warned and false
// is returned; the name is kept all the same, so that a later save retries.
bool CreateReportFile(State& st, const std::string& folder);

// Writes the whole report, one line per report line, to State::ReportFileName.
bool SaveReportFile(State& st);

// Writes lines to a file as UTF-8 (with the mark); warns and returns false
// when the file cannot be written.
bool SaveLinesAsUtf8(State& st, const std::string& fileName,
                     const std::vector<std::string>& lines);

// Adds to the report an empty line, 78 "-", the caption, 78 "-", every line of
// "<WorkingDirectory>/x.tmp" and an empty line. Warns and returns false when
// the file cannot be read.
bool AppendTempFileToReport(State& st, const std::string& caption);

// A window's contents into the report (the list box of the line editor and
// the tree of the hierarchy window pass their lines the same way, a tree one
// node per line indented by one tab per level). With a file name the lines
// are only saved to that file. Without one they go through "x.tmp" into the
// report (unless the window is the report window itself), the report window
// is shown, and the report file is saved.
bool AppendLinesToReport(State& st, const std::string& caption,
                         const std::vector<std::string>& lines, const std::string& fileName,
                         bool isReportWindow);

// The report window's geometry keys of a settings file; a key that is absent
// stays empty.
using ReportWindowSettings = WindowPlace;

// Reads "Form4.Left", "Form4.Top", "Form4.Height", "Form4.Width",
// "Form4.ClientHeight" and "Form4.ClientWidth" (a value that is not a usable
// place, UsablePlaceValue, is not taken; the last occurrence of a key wins). Other lines are ignored. A
// missing file gives no values and no message; a file that exists but cannot
// be read gives a warning.
ReportWindowSettings ReadReportWindowSettings(State& st, const std::string& fileName);

}  // namespace vexal
