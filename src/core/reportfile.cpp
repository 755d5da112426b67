// The report file "rep1.rep", the temporary file "x.tmp" and the report window's settings keys.
#include "core/reportfile.h"

#include <filesystem>
#include <system_error>

#include "core/bracket.h"
#include "core/fileroom.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/text.h"

namespace vexal {

namespace {

std::string CannotOpenMessage(const std::string& fileName) {
  return "Cannot open file " + fileName;
}

template <typename Lines>
bool WriteUtf8File(State& st, const std::string& fileName, const Lines& lines) {
  // The size is known exactly: refused at once where it would not fit.
  FileNeed need{0, "lines", 3, 0};
  for (const std::string& line : lines) {
    ++need.count;
    need.bytes += line.size() + kLineEnd.size();
  }
  SaveLimit limit;
  if (!RoomForFile(st, fileName, need, limit)) return false;
  TextWriter out;
  if (!out.Create(fileName, true)) {
    st.platform.ShowWarning(out.FailureMessage());
    return false;
  }
  out.Limit(limit);
  for (const std::string& line : lines) out.WriteOutputLine(line);
  if (!out.Close()) {
    st.platform.ShowWarning(out.FailureMessage());
    return false;
  }
  return true;
}

// "x.tmp" is UTF-8 even without the mark, but TextReader takes a file
// without it for 8-bit text: undo that conversion when the original bytes are
// valid UTF-8. Bytes that are not (a file written by another program) keep
// their 8-bit reading, which loses nothing.
std::string Utf8FromUnmarkedLine(const std::string& converted) {
  std::string raw = Utf8ToCp1252(converted);
  if (Cp1252ToUtf8(raw) == converted && SanitizeUtf8(raw) == raw) return raw;
  return converted;
}

}  // namespace

bool CreateReportFile(State& st, const std::string& folder) {
  st.ReportFileName =
      (std::filesystem::path(folder.empty() ? "." : folder) / "rep1.rep").string();
  TextWriter out;
  // Created empty: a file of no bytes, not even the byte-order mark.
  if (!out.Create(st.ReportFileName, false) || !out.Close()) {
    st.platform.ShowWarning(out.FailureMessage());
    return false;
  }
  return true;
}

bool SaveReportFile(State& st) {
  if (st.ReportFileName.empty()) return false;  // no report file made yet
  return WriteUtf8File(st, st.ReportFileName, st.report.Lines());
}

bool SaveLinesAsUtf8(State& st, const std::string& fileName,
                     const std::vector<std::string>& lines) {
  return WriteUtf8File(st, fileName, lines);
}

bool AppendTempFileToReport(State& st, const std::string& caption) {
  const std::string tempName = st.InWorkingDirectory("x.tmp");
  TextReader in;
  if (!in.Open(tempName)) {
    st.platform.ShowWarning(CannotOpenMessage(tempName));
    return false;
  }
  ReportLine(st, "");
  ReportLine(st, Dashes(kDashLineLength));
  ReportLine(st, caption);
  ReportLine(st, Dashes(kDashLineLength));
  const bool utf8 = in.IsUtf8();
  std::string line;
  while (in.ReadLine(line)) {
    if (!utf8 && !IsAscii(line)) line = Utf8FromUnmarkedLine(line);
    ReportLine(st, line);
  }
  const bool failed = in.Failed();
  in.Close();
  ReportLine(st, "");
  if (failed) {
    st.platform.ShowWarning(CannotOpenMessage(tempName));
    return false;
  }
  return true;
}

bool AppendLinesToReport(State& st, const std::string& caption,
                         const std::vector<std::string>& lines, const std::string& fileName,
                         bool isReportWindow) {
  if (!fileName.empty()) return SaveLinesAsUtf8(st, fileName, lines);
  bool ok = true;
  if (!isReportWindow) {
    ok = SaveLinesAsUtf8(st, st.InWorkingDirectory("x.tmp"), lines) &&
         AppendTempFileToReport(st, caption);
    st.platform.ShowReport();
  }
  return SaveReportFile(st) && ok;
}

ReportWindowSettings ReadReportWindowSettings(State& st, const std::string& fileName) {
  ReportWindowSettings s;
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return s;  // no settings yet: nothing to do
  TextReader in;
  if (!in.OpenSystemText(fileName)) {
    st.platform.ShowWarning(CannotOpenMessage(fileName));
    return s;
  }
  std::string line;
  while (in.ReadLine(line)) {
    std::size_t pos = 0;
    const std::string key = NextToken(line, pos);
    if (key.size() < 7 || key.compare(0, 6, "Form4.") != 0) continue;
    std::optional<int>* target = nullptr;
    if (key == "Form4.Left") target = &s.Left;
    else if (key == "Form4.Top") target = &s.Top;
    else if (key == "Form4.Height") target = &s.Height;
    else if (key == "Form4.Width") target = &s.Width;
    else if (key == "Form4.ClientHeight") target = &s.ClientHeight;
    else if (key == "Form4.ClientWidth") target = &s.ClientWidth;
    // A damaged value keeps the window's own (the main window's reader
    // names the line to the user).
    if (target == nullptr) continue;
    if (auto v = UsablePlaceValue(std::string_view(key).substr(6), NextSignedField(line, pos)))
      *target = *v;
  }
  if (in.Failed()) st.platform.ShowWarning(CannotOpenMessage(fileName));
  return s;
}

}  // namespace vexal
