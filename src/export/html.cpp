// The HTML page written beside every SVG picture.
#include "export/html.h"

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/parallel.h"

namespace vexal {

namespace {

// Characters XML 1.0 allows.
bool XmlAllowed(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Decodes one UTF-8 character at s[i]; invalid sequences give U+FFFD and
// consume one byte.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return ++i, b0;
  int len = 0;
  std::uint32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07;
  else return ++i, 0xFFFD;
  if (i + static_cast<std::size_t>(len) > s.size()) return ++i, 0xFFFD;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return ++i, 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ++i, 0xFFFD;
  i += static_cast<std::size_t>(len);
  return cp;
}

void AppendReference(std::string& out, std::uint32_t cp) {
  out += "&#";
  out += std::to_string(cp);
  out += ';';
}

// Length of a numeric reference "&#<digits>;" at s[i] naming an allowed
// character; 0 when there is none.
std::size_t KeptReference(std::string_view s, std::size_t i) {
  if (i + 3 >= s.size() || s[i + 1] != '#') return 0;
  std::size_t k = i + 2;
  std::uint64_t value = 0;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9' && k - i < 12)
    value = value * 10 + static_cast<std::uint64_t>(s[k] - '0'), ++k;
  if (k == i + 2 || k >= s.size() || s[k] != ';') return 0;
  if (value > 0x10FFFF || !XmlAllowed(static_cast<std::uint32_t>(value))) return 0;
  return k + 1 - i;
}

}  // namespace

namespace {

std::string Escaped(std::string_view text, bool keepReferences) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    switch (ch) {
      case '&': {
        const std::size_t keep = keepReferences ? KeptReference(text, i) : 0;
        if (keep) out.append(text.substr(i, keep)), i += keep;
        else out += "&amp;", ++i;
        continue;
      }
      case '<': out += "&lt;", ++i; continue;
      case '>': out += "&gt;", ++i; continue;
      case '"': out += "&#34;", ++i; continue;
      case '\'': out += "&#39;", ++i; continue;
      default: break;
    }
    const std::uint32_t cp = DecodeUtf8(text, i);
    if (!XmlAllowed(cp) || cp == 0x9 || cp == 0xA || cp == 0xD) {
      // Line breaks and tabs would change the line structure of the file;
      // other control characters are not allowed at all.
      AppendReference(out, cp == 0x9 ? 0x20 : (cp == 0xA || cp == 0xD) ? 0x20 : 0xFFFD);
    } else if (cp >= 0x80) {
      AppendReference(out, cp);
    } else {
      out += static_cast<char>(cp);
    }
  }
  return out;
}

}  // namespace

std::string XmlEscape(std::string_view text) { return Escaped(text, false); }

std::string XmlEscapeKeepingReferences(std::string_view text) { return Escaped(text, true); }

std::string XmlCommentText(std::string_view text) {
  std::string e = XmlEscape(text);
  std::string out;
  out.reserve(e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    out += e[i];
    if (e[i] == '-' && (i + 1 == e.size() || e[i + 1] == '-')) out += ' ';
  }
  return out;
}

std::string SafeLinkAddress(std::string_view word) {
  std::string_view w = word;
  while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.remove_prefix(1);
  while (!w.empty() && (w.back() == ' ' || w.back() == '\t')) w.remove_suffix(1);
  if (w.size() >= 2 && ((w.front() == '"' && w.back() == '"') || (w.front() == '\'' && w.back() == '\'')))
    w = w.substr(1, w.size() - 2);
  if (w.empty()) return {};
  for (char c : w)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') return {};
  // A scheme is what comes before the first ":" when that precedes any "/",
  // "?" or "#"; browsers ignore blanks and case there, so compare loosely.
  const std::size_t colon = w.find(':');
  const std::size_t stop = w.find_first_of("/?#");
  if (colon != std::string_view::npos && (stop == std::string_view::npos || colon < stop)) {
    std::string scheme;
    for (char c : w.substr(0, colon))
      if (c != ' ') scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (scheme != "http" && scheme != "https") return {};
  }
  return std::string(w);
}

// ---- ExportFile ----

// Starts the disk on the written stretches of a large file on a thread of
// its own: asking for the write-out makes the kernel map and submit the
// pages on the asking thread, work that would otherwise hold up the one
// thread that copies the file into the page cache.
class ExportFile::DiskStarter {
 public:
  explicit DiskStarter(int fd) : fd_(fd), thread_([this] { Run(); }) {}
  ~DiskStarter() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  DiskStarter(const DiskStarter&) = delete;
  DiskStarter& operator=(const DiskStarter&) = delete;

  // The bytes before `to` are written: the thread starts the disk on them.
  void StartUpTo(std::uint64_t to) {
    {
      std::lock_guard lock(m_);
      to_ = to;
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || to_ > done_; });
      // What is not started when the file closes is written by its sync.
      if (stop_) return;
      const std::uint64_t from = done_, to = to_;
      lock.unlock();
#ifdef __linux__
      ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
#endif
      lock.lock();
      done_ = to;
    }
  }

  const int fd_;
  std::mutex m_;
  std::condition_variable wake_;
  std::uint64_t to_ = 0, done_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts when the rest is ready
};

ExportFile::ExportFile() = default;
ExportFile::~ExportFile() = default;  // an unclosed file is abandoned

void ExportFile::StopDiskStarter() { starter_.reset(); }

bool ExportFile::Create(const std::string& fileName) {
  StopDiskStarter();
  save_.Abandon();
  fileName_ = fileName;
  counting_ = false;
  file_ = save_.Begin(fileName) ? save_.File() : nullptr;
  failed_ = file_ == nullptr;
  buf_.clear();
  buf_.reserve(kFlushAt + 4096);
  written_ = startedTo_ = allocated_ = 0;
  preallocate_ = false;
#ifdef __linux__
  struct stat st {};
  preallocate_ = file_ != nullptr && ::fstat(::fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
#endif
  return file_ != nullptr;
}

void ExportFile::CreateCounter() {
  StopDiskStarter();
  save_.Abandon();
  fileName_.clear();
  file_ = nullptr;
  failed_ = false;
  counting_ = true;
  buf_.clear();
  buf_.reserve(kFlushAt + 4096);
  written_ = startedTo_ = allocated_ = 0;
  preallocate_ = false;
}

void ExportFile::Flush() {
  if (!file_) {
    if (counting_) written_ += buf_.size();
    buf_.clear();
    return;
  }
  Put(buf_);
  buf_.clear();
}

void ExportFile::Write(std::string_view bytes) {
  if (bytes.size() < kFlushAt / 4) {
    Text(bytes);
    return;
  }
  Flush();
  if (file_) Put(bytes);
  else if (counting_) written_ += bytes.size();
}

void ExportFile::Preallocate(std::size_t more) {
#ifdef __linux__
  // A large file is given its room on the disk ahead, in large steps:
  // writing into room already given skips reserving it page by page, which
  // makes the one thread that copies the file into the page cache faster.
  // The room past the end is cut off when the file is closed. Where room
  // cannot be given ahead, the file is simply written.
  constexpr std::uint64_t kFrom = std::uint64_t{16} << 20, kStep = std::uint64_t{64} << 20;
  // A file kept in memory (a bounded save) would take memory ahead.
  if (!preallocate_ || save_.Limited() || written_ < kFrom || written_ + more <= allocated_) return;
  const std::uint64_t from = (std::max(allocated_, written_) + 4095) / 4096 * 4096;
  const std::uint64_t to = std::max(written_ + more, from + kStep);
  if (::fallocate(::fileno(file_), 0, static_cast<off_t>(from), static_cast<off_t>(to - from)) != 0) {
    // Room it gave in part (a nearly full disk) is handed back, so that it
    // never keeps a file that fits from being written.
    preallocate_ = false;
    if (std::fflush(file_) == 0 && ::ftruncate(::fileno(file_), static_cast<off_t>(written_)) == 0)
      allocated_ = written_;
    return;
  }
  allocated_ = to;
#else
  (void)more;
#endif
}

void ExportFile::Put(std::string_view bytes) {
  if (bytes.empty() || failed_) return;
  if (!save_.Admit(bytes.size())) {
    failed_ = true;
    return;
  }
  Preallocate(bytes.size());
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    save_.NoteWriteError(errno);
    return;
  }
  written_ += bytes.size();
#ifdef __linux__
  // The file is synced to the disk when it is closed; for a large one the
  // disk starts on what is written while the rest is being made, so that the
  // sync waits for the last stretch only. A file that cannot (a pipe) is
  // simply synced at the end.
  constexpr std::uint64_t kStretch = std::uint64_t{16} << 20;
  if (written_ - startedTo_ >= kStretch && std::fflush(file_) == 0) {
    // Without a thread to spare, this one starts the disk itself.
    if (!starter_) TryThreads([&] { starter_ = std::make_unique<DiskStarter>(::fileno(file_)); });
    if (starter_) {
      starter_->StartUpTo(written_);
    } else {
      ::sync_file_range(::fileno(file_), static_cast<off_t>(startedTo_), static_cast<off_t>(written_ - startedTo_),
                        SYNC_FILE_RANGE_WRITE);
    }
    startedTo_ = written_;
  }
#endif
}

bool ExportFile::Close() {
  if (!file_) return false;
  Flush();
  StopDiskStarter();
#ifdef __linux__
  if (!failed_ && allocated_ > written_ &&
      (std::fflush(file_) != 0 || ::ftruncate(::fileno(file_), static_cast<off_t>(written_)) != 0)) {
    failed_ = true;
    save_.NoteWriteError(errno);
  }
#endif
  file_ = nullptr;
  if (failed_) save_.Abandon();
  else if (!save_.Commit()) failed_ = true;
  return !failed_;
}

// ---- Names ----

std::string HtmlPageFileName(const std::string& svgFileName) {
  const std::size_t slash = svgFileName.find_last_of("\\/");
  const std::size_t dot = svgFileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return svgFileName + ".htm";
  return svgFileName.substr(0, dot + 1) + "htm";
}

std::string EmbeddedSvgName(const std::string& svgFileName) {
  const std::size_t slash = svgFileName.find_last_of("\\/");
  return slash == std::string::npos ? svgFileName : svgFileName.substr(slash + 1);
}

int SvgPageNumber(const std::string& svgFileName) {
  const std::size_t p = svgFileName.find(".svg");
  if (p == std::string::npos || p < 3) return 0;
  int k = 0;
  for (std::size_t i = p - 3; i < p; ++i) {
    const char c = svgFileName[i];
    if (c < '0' || c > '9') return 0;
    k = k * 10 + (c - '0');
  }
  return k;
}

std::string NumberedPageName(const std::string& svgFileName, int k) {
  const std::size_t p = svgFileName.find(".svg");
  std::string base = svgFileName.substr(0, p == std::string::npos ? svgFileName.size() : p);
  base.resize(base.size() >= 3 ? base.size() - 3 : 0);
  std::string digits = std::to_string(k);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return EmbeddedSvgName(base + digits + ".htm");
}

// ---- The page ----

bool HtmlPage::Open(const std::string& svgFileName) {
  svgName_ = svgFileName;
  rowWritten_ = false;
  return out_.Create(HtmlPageFileName(svgFileName));
}

void HtmlPage::WriteHead(std::string_view description) {
  out_.Line("<HTML>");
  out_.Line(" <HEAD>");
  out_.Line("  <TITLE>" + XmlEscape(description) + "</TITLE>");
}

void HtmlPage::WriteToggleScript(bool nested) {
  static constexpr const char* kStart[] = {
      "<SCRIPT LANGUAGE=\"JavaScript1.2\"><!--",
      "/*",
      "* This function turns on/off various layers of the SVG picture.",
      "* It is called when the user clicks on any of the checkboxes in",
      "* the form below.",
      "*",
      "* Input Parameters:",
      "*   checkbox     - Form object (checkbox) that was clicked on.",
      "*   element_name - SVG element name that should be made visible/",
      "*                  invisible.",
      "*/",
      "function hilite_elem (checkbox, element_name)",
      "{",
      "   var svgobj;",
      "   var svgstyle;",
      "   var svgdoc = document.network.getSVGDocument();",
      "  // For selected element, get the elements style object, then set",
      "  // its visibility according to the state of the checkbox.",
      "   svgobj = svgdoc.getElementById(element_name);",
      "   if (!checkbox.checked)",
      "   { // Hide layer.",
      "      svgobj.setAttribute('display', 'none');",
      "   }",
      "   else",
      "   { // Show layer.",
      "      svgobj.setAttribute('display', 'inline');",
      "   }",
  };
  static constexpr const char* kNested[] = {
      "  // For all other elements set",
      "  // its visibility to true/false according to position",
      "   for (var i = 0;  i < element_name;  i++)",
      "    { svgobj = svgdoc.getElementById(i);",
      "      svgobj.setAttribute('display', 'none');",
      "      document.hilite_form.elements[i].checked = false;  }",
      "   for (var i = element_name+1;  i < document.hilite_form.elements.length;  i++)",
      "    { svgobj = svgdoc.getElementById(i);",
      "      svgobj.setAttribute('display', 'inline');",
      "      document.hilite_form.elements[i].checked = true;   }",
  };
  for (const char* s : kStart) out_.Line(s);
  if (nested)
    for (const char* s : kNested) out_.Line(s);
  out_.Line("}");
  out_.Line("// -->");
  out_.Line("</SCRIPT>");
}

void HtmlPage::WriteBodyStart(int width, int height) {
  auto two = [](int v) { return std::to_string(v) + ".00"; };
  out_.Line(" </HEAD>");
  out_.Line(
      "<BODY bgcolor=\"darkgreen\" text=\"yellow\" link=\"#FFFFFF\" vlink=\"#FFFF00\" "
      "alink=\"#FFFF00\">");
  out_.Line(" <center>");
  out_.Line(" <table><tr><td>");
  out_.Line("  <EMBED SRC=\"" + XmlEscape(EmbeddedSvgName(svgName_)) + "\" NAME=\"network\"");
  out_.Line("   HEIGHT=\"" + two(height) + "\" WIDTH=\"" + two(width) + "\"");
  out_.Line("   TYPE=\"image/svg+xml\"");
  out_.Line("   PLUGINSPAGE=\"https://www.w3.org/Graphics/SVG/\">");
  out_.Line(" </td><td>");
}

void HtmlPage::WriteFormStart() {
  out_.Line("<FORM NAME=\"hilite_form\">");
  out_.Line(" <TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"2\" WIDTH=\"100%\">");
}

void HtmlPage::WriteGroupRow(std::string_view id, std::string_view title) {
  // Every row is opened with its own <TR>, so that the table is well formed.
  out_.Line("  <TR>");
  rowWritten_ = true;
  std::string line = "   <TD><INPUT TYPE=\"checkbox\" VALUE=\"\" ONCLICK=\"hilite_elem(this,";
  line += id;
  line += ")\">";
  line += XmlEscape(title);
  line += "</TD></tr>";
  out_.Line(line);
}

void HtmlPage::WriteFormEnd() {
  static constexpr const char* kEnd[] = {
      " </TABLE>",
      " <SCRIPT><!--",
      "  // Make sure all checkboxes are checked whenever the page",
      "  // is reloaded in the browser.",
      "    for (var i = 0;  i < document.hilite_form.elements.length;  i++)",
      "      if (document.hilite_form.elements[i].type == 'checkbox')",
      "        document.hilite_form.elements[i].checked = true;",
      "  // -->",
      " </SCRIPT>",
      "</FORM>",
      "</td></tr>",
  };
  for (const char* s : kEnd) out_.Line(s);
}

bool HtmlPage::WriteEnd(bool canStepToNext) {
  out_.Line(" </table>");
  const int p = SvgPageNumber(svgName_);
  if (p > 0) {
    std::string nav;
    if (p == 1) {
      nav = " ";
      for (int i = 0; i < 14; ++i) nav += "&nbsp;";
    } else {
      nav = " <a href=\"" + XmlEscape(NumberedPageName(svgName_, p - 1)) + "\">Previous</a>&nbsp;";
    }
    out_.Line(nav);
    if (canStepToNext) {
      out_.Line(" &nbsp;<a href=\"" + XmlEscape(NumberedPageName(svgName_, p + 1)) +
                "\">Next</a>&nbsp;&nbsp;");
    } else {
      std::string filler = " ";
      for (int i = 0; i < 10; ++i) filler += "&nbsp;";
      out_.Line(filler);
    }
  }
  out_.Line(" </center>");
  out_.Line("</BODY>");
  out_.Line("</HTML>");
  return out_.Close();
}

}  // namespace vexal
