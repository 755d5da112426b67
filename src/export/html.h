// The HTML page written beside every SVG picture: it embeds the picture and,
// for the grouped kinds, lists the picture's groups as check boxes that show
// and hide them through a small script. Pages of a numbered series link to
// each other with Previous and Next.
//
// The page is written in pieces that the SVG writer interleaves with its own
// output (head, script, body start and form start before the groups, one row
// per group, form end and page end after them). Every value that comes from
// the user (the network's description, file names, group titles) is escaped
// for HTML before it is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/safesave.h"
#include "core/text.h"

namespace vexal {

// Text safe inside XML/HTML character data and attribute values: "&", "<",
// ">", double and single quotes become entities, characters of code point 128
// or more become numeric character references (so the file is plain ASCII
// whatever its declared encoding), control characters that XML forbids become
// U+FFFD. Labels and names are text: one that holds "&#39;" shows "&#39;".
std::string XmlEscape(std::string_view text);
// The same, but a numeric reference "&#<digits>;" already in the text is kept
// when it names a character XML allows: for the words of vertex
// descriptions, which are never decoded, so that a link address written
// with its entities reaches the page as the address they spell.
std::string XmlEscapeKeepingReferences(std::string_view text);
// The same for the inside of an XML comment: no "--" and no trailing "-".
std::string XmlCommentText(std::string_view text);
// A link address that is safe to put into an href: the word with its quotes
// removed, when it is an http or https address or a relative one (no scheme);
// empty for any other scheme (javascript:, data:, ...) or a text with control
// characters. The result still needs XmlEscape.
std::string SafeLinkAddress(std::string_view word);

// A line built piece by piece in place at the end of Self's Buffer(), ended
// by Self's EndLine(): numbers as AppendReal and AppendInt write them,
// without temporary strings.
template <class Self>
class LinePieces {
 public:
  Self& operator<<(std::string_view s) {
    Out().append(s);
    return Me();
  }
  Self& operator<<(char c) {
    Out().push_back(c);
    return Me();
  }
  Self& Real(double x, int decimals, int width = 0) {
    AppendReal(Out(), width, decimals, x);
    return Me();
  }
  Self& Int(std::int64_t x, int width = 0) {
    AppendInt(Out(), x, width);
    return Me();
  }

 private:
  Self& Me() { return static_cast<Self&>(*this); }
  std::string& Out() { return Me().Buffer(); }
};

// Buffered text output of one file: large writes, CRLF line ends, the first
// failure remembered.
class ExportFile : public LinePieces<ExportFile> {
 public:
  ExportFile();
  ~ExportFile();
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // Starts the file, saved safely: it replaces the named file only when
  // Close() succeeds; false when it cannot be made.
  bool Create(const std::string& fileName);
  // Opens no file: what is written is only counted (Counted()), so that a
  // writer can tell the exact size of its file before it makes it.
  void CreateCounter();
  std::uint64_t Counted() const { return written_ + buf_.size(); }
  bool IsOpen() const { return file_ != nullptr; }
  void Text(std::string_view s) {
    buf_.append(s);
    if (buf_.size() >= kFlushAt) Flush();
  }
  void Line(std::string_view s) {
    buf_.append(s);
    buf_.append("\r\n");
    if (buf_.size() >= kFlushAt) Flush();
  }
  void EndLine() { Line({}); }
  // A large piece written straight to the file after what is buffered.
  void Write(std::string_view bytes);
  std::string& Buffer() { return buf_; }  // for in-place formatting; call Check() after
  void Check() {
    if (buf_.size() >= kFlushAt) Flush();
  }
  void Flush();
  // Bounds the size of the file (after Create): a write past the bound
  // fails the save as a failed write does.
  void Limit(const SaveLimit& limit) { save_.Limit(limit); }
  // Flushes and closes; false when any write failed.
  bool Close();
  bool Failed() const { return failed_; }
  // The warning for a failed Create() or Close(), with what failed.
  std::string FailureMessage() const { return CannotSaveMessage(fileName_, save_.Problem()); }

 private:
  static constexpr std::size_t kFlushAt = std::size_t{1} << 20;
  void Put(std::string_view bytes);  // to the file, unless a write failed
  void Preallocate(std::size_t more);  // room on the disk ahead of what is written

  class DiskStarter;
  void StopDiskStarter();

  SafeSave save_;
  // Declared after save_: it stops before the file is closed.
  std::unique_ptr<DiskStarter> starter_;
  std::string fileName_;
  std::FILE* file_ = nullptr;
  std::string buf_;
  bool failed_ = false;
  bool counting_ = false;
  std::uint64_t written_ = 0, startedTo_ = 0;  // bytes written; those the disk was told to start on
  std::uint64_t allocated_ = 0;                // the file's length with the room given ahead
  bool preallocate_ = false;                   // a regular file on a file system that gives room ahead
};

// ---- Names ----

// The page beside an SVG: the name up to and including its last ".", then
// "htm" ("net005.svg" -> "net005.htm"; a name without "." gets ".htm").
std::string HtmlPageFileName(const std::string& svgFileName);
// The SVG name without its folder (after the last "\" or "/").
std::string EmbeddedSvgName(const std::string& svgFileName);
// The three characters before the first ".svg" read as a number; 0 when
// they are not digits.
int SvgPageNumber(const std::string& svgFileName);
// The name of page k of the series of this SVG, without folder.
std::string NumberedPageName(const std::string& svgFileName, int k);

// ---- The page ----

class HtmlPage {
 public:
  // Creates the page file beside the SVG; false when it cannot be created.
  bool Open(const std::string& svgFileName);
  bool IsOpen() const { return out_.IsOpen(); }

  // "<HTML>", " <HEAD>", the title (the network's description, escaped).
  void WriteHead(std::string_view description);
  // The script with hilite_elem; `nested` adds the part of the nested kinds
  // (4 and 6) that hides the groups before and shows those after.
  void WriteToggleScript(bool nested);
  void WriteBodyStart(int width, int height);
  void WriteFormStart();
  // One row per group; `id` is the group's id as the script gets it: the
  // number g, or 'c<g>' (with the quotes) in the form with controls.
  void WriteGroupRow(std::string_view id, std::string_view title);
  void WriteFormEnd();
  // End of the table, the Previous/Next links of a numbered page, end of the
  // page; closes the file. False when any write failed.
  bool WriteEnd(bool canStepToNext);
  // The warning for a page that could not be made or written whole.
  std::string FailureMessage() const { return out_.FailureMessage(); }

 private:
  ExportFile out_;
  std::string svgName_;
  bool rowWritten_ = false;
};

}  // namespace vexal
