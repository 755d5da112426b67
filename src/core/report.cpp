// The text of the report window, kept apart from any widget.
#include "core/report.h"

#include <algorithm>
#include <iterator>

namespace vexal {

// The static string gives the reference something to refer to while there are no lines.
const std::string& ReportModel::Last() const {
  static const std::string empty;
  return lines_.empty() ? empty : lines_.back();
}

// Splits at each LF and drops one CR ending a part: "a\r\nb" adds "a" and "b", "a\n" adds "a" and
// an empty line, and an empty string adds one empty line. Listeners are told once, at the end.
void ReportModel::Append(const std::string& line) {
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = line.find('\n', start);
    std::string part = line.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!part.empty() && part.back() == '\r') part.pop_back();
    lines_.push_back(std::move(part));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  Notify(Change::Appended);
}

void ReportModel::ReplaceLast(const std::string& line) {
  if (lines_.empty()) lines_.push_back(line);
  else lines_.back() = line;
  Notify(Change::LastReplaced);
}

void ReportModel::Clear() {
  lines_.clear();
  Notify(Change::Cleared);
}

void ReportModel::ReplaceLines(std::size_t from, std::size_t to, std::vector<std::string> with) {
  to = std::min(to, lines_.size());
  // With `to` clamped first, from <= to <= size holds; a reversed range becomes an empty one at
  // `to`, where `with` is inserted.
  from = std::min(from, to);
  const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(from);
  const std::size_t replaced = to - from;
  if (with.size() > replaced) {
    // The only step that allocates comes first: it either succeeds or
    // leaves the lines untouched.
    lines_.insert(at + static_cast<std::ptrdiff_t>(replaced),
                  std::make_move_iterator(with.begin() + static_cast<std::ptrdiff_t>(replaced)),
                  std::make_move_iterator(with.end()));
    // When five lines replace two, the last three are now inserted behind the range and the first
    // two remain to be moved over the old ones.
    with.resize(replaced);
  } else {
    lines_.erase(at + static_cast<std::ptrdiff_t>(with.size()), at + static_cast<std::ptrdiff_t>(replaced));
  }
  // begin() is taken anew, since the insert may have moved the lines and left `at` invalid.
  std::move(with.begin(), with.end(), lines_.begin() + static_cast<std::ptrdiff_t>(from));
  Notify(Change::Reset);
}

void ReportModel::SetWork(const std::string& caption) {
  if (caption == work_) return;
  work_ = caption;
  Notify(Change::Work);
}

void ReportModel::Notify(Change c) {
  for (auto& l : listeners_) l(c);
}

}  // namespace vexal
