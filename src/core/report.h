// The text of the report window, kept apart from any widget: the command
// bracket and ReportLine write here, the report window shows it, and the
// report file is written from it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vexal {

class ReportModel {
 public:
  enum class Change { Appended, LastReplaced, Cleared, Reset, Work };
  using Listener = std::function<void(Change)>;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const std::string& Last() const;

  // A line may hold line breaks; it then stands for several lines.
  void Append(const std::string& line);
  // Room for `more` lines beyond those there, so that a command about to
  // append a great many does not move the lines again and again.
  void Reserve(std::size_t more) { lines_.reserve(lines_.size() + more); }
  void ReplaceLast(const std::string& line);
  void Clear();
  // Lines [from, to) become `with` (the user's edit in the report window).
  // In place: a report of millions of lines is not copied for one typed
  // character. When the memory runs out the report stays as it was and
  // std::bad_alloc passes.
  void ReplaceLines(std::size_t from, std::size_t to, std::vector<std::string> with);

  std::string caption = "Report";
  // The report window's menu: "Stop and Exit" during a command, "File" otherwise.
  bool stopAndExitVisible = false;
  // The caption of the report window's "Work" item, which counts the
  // repetitions of a long search; empty (the item hidden) while none runs.
  const std::string& Work() const { return work_; }
  void SetWork(const std::string& caption);

  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }

 private:
  void Notify(Change c);
  std::vector<std::string> lines_;
  std::string work_;
  std::vector<Listener> listeners_;
};

}  // namespace vexal
