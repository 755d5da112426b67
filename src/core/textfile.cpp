// The text file reader and writer (TextReader, TextWriter), the lines of the
// system code page, and the appending of a line to a file.
#include "core/textfile.h"

#include "core/stop.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/text.h"

namespace vexal {

using encoding::AppendCp1252;
using encoding::Cp1252ToUtf8Into;
using encoding::IsValidUtf8;
using encoding::SanitizeUtf8Into;

// ---- TextReader ----

namespace {
constexpr std::size_t kReadBufferSize = std::size_t{1} << 20;
constexpr std::size_t kWriteBufferSize = std::size_t{1} << 16;
}  // namespace

// Only the first line break is judged: "a\rb" gives true, while "a\r\nb", "a\nb" and a text
// without a break give false.
bool LinesEndAtCr(std::string_view bytes) {
  const std::size_t k = bytes.find_first_of("\r\n");
  if (k == std::string_view::npos || bytes[k] == '\n') return false;
  // A CR as the last byte known ends the file's only line, or is not known yet.
  if (k + 1 >= bytes.size() || bytes[k + 1] == '\n') return false;
  // Binary data (a NUL byte near the start) is no old Mac text.
  constexpr std::size_t kLook = 4096;
  return bytes.substr(0, kLook).find('\0') == std::string_view::npos;
}

TextReader::TextReader() = default;
TextReader::~TextReader() { Close(); }

// Leaves buf_, failed_ and lineNumber_ as they are, so a read error can still be asked about and
// the next Open can reuse the buffer.
void TextReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  beg_ = end_ = 0;
  eofSeen_ = false;
}

void TextReader::Release() {
  Close();
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<char>().swap(buf_);
}

bool TextReader::OpenSystemText(const std::string& fileName) {
  const bool ok = Open(fileName);
  // Set after Open, which resets the flag.
  systemText_ = true;
  return ok;
}

bool TextReader::Open(const std::string& fileName) {
  Close();
  fileName_ = fileName;
  utf8_ = false;
  systemText_ = false;
  failed_ = false;
  lineNumber_ = 0;
  consumed_ = 0;
  file_ = std::fopen(fileName.c_str(), "rb");
  if (file_ == nullptr) return false;
  // A small file gets a small buffer: filling a megabyte for a few lines
  // would cost more than reading them.
  std::size_t want = kReadBufferSize;
  // A regular file gets its size plus one byte, within 4096 bytes and 1 MiB: 10 bytes give 4096,
  // 5000 give 5001. Anything else, such as a pipe, keeps the full megabyte.
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode))
    want = std::clamp<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 4096, kReadBufferSize);
  if (buf_.size() != want) buf_.assign(want, '\0');
  // One fread may deliver fewer than three bytes, so this repeats until the mark can be checked or
  // the input ends.
  while (end_ < 3 && Fill()) {
  }
  if (end_ >= 3 && static_cast<unsigned char>(buf_[0]) == 0xEF &&
      static_cast<unsigned char>(buf_[1]) == 0xBB && static_cast<unsigned char>(buf_[2]) == 0xBF) {
    utf8_ = true;
    beg_ = 3;
    consumed_ = 3;
  }
  crLines_ = LinesEndAtCr(std::string_view(buf_.data() + beg_, end_ - beg_));
  skipLf_ = false;
  return true;
}

// Moves the unread bytes to the front and reads behind them: with beg_ 4000 and end_ 4096, 96
// bytes move and up to 4000 are read. True means that at least one unread byte is there. Pointers
// into buf_ taken before the call no longer fit.
bool TextReader::Fill() {
  if (file_ == nullptr || eofSeen_) return false;
  CheckStop();  // a read can be stopped at every buffer
  if (beg_ > 0) {
    std::memmove(buf_.data(), buf_.data() + beg_, end_ - beg_);
    end_ -= beg_;
    beg_ = 0;
  }
  if (end_ == buf_.size()) return true;  // still unread data
  const std::size_t n = std::fread(buf_.data() + end_, 1, buf_.size() - end_, file_);
  // A read error ends the input just as the end of the file does; only failed_ tells the two
  // apart.
  if (n == 0) {
    if (std::ferror(file_)) failed_ = true;
    eofSeen_ = true;
    return false;
  }
  end_ += n;
  return true;
}

bool TextReader::Eof() {
  if (file_ == nullptr) return true;
  // The LF of a CR LF pair still belongs to the line already returned. Without this step a file
  // ending in "b\r\n" would seem to hold one more, empty line.
  if (skipLf_ && (beg_ < end_ || Fill()) && buf_[beg_] == '\n') {
    ++beg_;
    ++consumed_;
  }
  skipLf_ = false;
  if (beg_ < end_) return false;
  return !Fill();
}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return false;
  // Tells an empty line from the end of the input: "a\n" gives one line, "a\n\n" two, and a last
  // line without a break still counts.
  bool any = false;
  if (skipLf_) {
    skipLf_ = false;
    if ((beg_ < end_ || Fill()) && buf_[beg_] == '\n') {
      ++beg_;
      ++consumed_;
    }
  }
  for (;;) {
    if (beg_ == end_ && !Fill()) break;
    const char* b = buf_.data() + beg_;
    const std::size_t avail = end_ - beg_;
    any = true;
    if (crLines_) {
      const char* e = std::find_if(b, b + avail, [](char c) { return c == '\r' || c == '\n'; });
      if (e != b + avail) {
        const auto k = static_cast<std::size_t>(e - b);
        line.append(b, k);
        beg_ += k + 1;
        consumed_ += k + 1;
        // The LF after this CR may lie in the next buffer, so it is remembered here and skipped by
        // the next call.
        skipLf_ = *e == '\r';
        break;
      }
      line.append(b, avail);
      beg_ = end_;
      consumed_ += avail;
      continue;
    }
    const void* nl = std::memchr(b, '\n', avail);
    if (nl != nullptr) {
      const auto k = static_cast<std::size_t>(static_cast<const char*>(nl) - b);
      line.append(b, k);
      beg_ += k + 1;
      consumed_ += k + 1;
      break;
    }
    // The line goes on past the buffer: keep this part, then let Fill bring more.
    line.append(b, avail);
    beg_ = end_;
    consumed_ += avail;
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lineNumber_;
  if (!IsAscii(line)) {
    if (utf8_) {
      if (!IsValidUtf8(line)) {
        SanitizeUtf8Into(line, scratch_);
        // The swap keeps both buffers' capacity in use from line to line.
        line.swap(scratch_);
      }
    } else if (!systemText_ || !IsValidUtf8(line)) {
      Cp1252ToUtf8Into(line, scratch_);
      line.swap(scratch_);
    }
  }
  return true;
}

// The lone byte E9 is invalid UTF-8 and is converted from Windows-1252, while C3 A9 passes
// unchanged; both give the same letter.
std::string SystemTextToUtf8(std::string_view line) {
  if (IsValidUtf8(line)) return std::string(line);
  std::string out;
  Cp1252ToUtf8Into(line, out);
  return out;
}

// ---- TextWriter ----

TextWriter::TextWriter() = default;
// Text reaches its file for good only through Close; a writer destroyed while open drops the save.
TextWriter::~TextWriter() { save_.Abandon(); }

bool TextWriter::Create(const std::string& fileName, bool utf8) {
  return Open(fileName, utf8, utf8);
}

bool TextWriter::CreateScratch(const std::string& fileName, bool utf8) {
  return Open(fileName, utf8, utf8, false);
}

bool TextWriter::CreateSystemText(const std::string& fileName) {
  return Open(fileName, true, false);
}

// Text takes the same path as in a real save, but Put only adds up sizes. counted_ lacks what is
// still in buf_ until Flush or Close.
void TextWriter::CreateCounter(bool utf8) {
  Close();
  fileName_.clear();
  utf8_ = utf8;
  failed_ = false;
  buf_.clear();
  counting_ = true;
  counted_ = utf8 ? 3 : 0;  // the byte-order mark
}

bool TextWriter::Open(const std::string& fileName, bool utf8, bool mark, bool synced) {
  // This commits a file still open, and its result is lost when failed_ is reset below; a caller
  // who needs it calls Close first.
  Close();
  counting_ = false;
  counted_ = 0;
  fileName_ = fileName;
  utf8_ = utf8;
  failed_ = false;
  buf_.clear();
  if (!save_.Begin(fileName, synced)) return false;
  file_ = save_.File();
  buf_.reserve(kWriteBufferSize);
  if (mark) buf_ += "\xEF\xBB\xBF";
  return true;
}

void TextWriter::WriteOutputText(std::string_view text) {
  // ASCII bytes are the same in both encodings, so they need no conversion.
  if (utf8_ || IsAscii(text)) {
    WriteBytes(text);
    return;
  }
  if (!IsOpen()) {
    failed_ = true;
    return;
  }
  if (failed_) return;  // the save is lost already
  AppendCp1252(buf_, text);
  if (buf_.size() >= kWriteBufferSize) Flush();
}

void TextWriter::WriteBytes(std::string_view bytes) {
  if (!IsOpen()) {
    failed_ = true;
    return;
  }
  if (failed_) return;
  if (bytes.size() >= kWriteBufferSize) {
    // A large block bypasses the buffer, so the earlier text must go out first to keep the order.
    Flush();
    if (IsOpen() && !failed_) Put(bytes);
    return;
  }
  buf_.append(bytes);
  if (buf_.size() >= kWriteBufferSize) Flush();
}

void TextWriter::WriteOutputLine(std::string_view text) {
  WriteOutputText(text);
  WriteOutputText(kLineEnd);
}

void TextWriter::Put(std::string_view bytes) {
  // A save the user stops leaves the old file (the SafeSave is abandoned).
  CheckStop();
  if (counting_) {
    counted_ += bytes.size();
    return;
  }
  if (!save_.Admit(bytes.size())) {
    failed_ = true;
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    save_.NoteWriteError(errno);
  }
}

bool TextWriter::Flush() {
  if (!IsOpen()) return !failed_;
  if (!buf_.empty()) {
    if (!failed_) Put(buf_);
    // Emptied after a failure too, so that a lost save does not keep collecting text.
    buf_.clear();
  }
  if (counting_) return true;
  if (!failed_ && std::fflush(file_) != 0) {
    failed_ = true;
    save_.NoteWriteError(errno);
  }
  return !failed_;
}

bool TextWriter::Close() {
  if (counting_) {
    Flush();
    counting_ = false;
    return true;
  }
  if (file_ == nullptr) return !failed_;
  Flush();
  // The handle came from save_, so it is not closed here. Flush has to come before this, as it
  // needs the file, and before Commit, which must see the complete text.
  file_ = nullptr;
  if (failed_) save_.Abandon();
  else if (!save_.Commit()) failed_ = true;
  return !failed_;
}

std::string TextWriter::FailureMessage() const {
  return CannotSaveMessage(fileName_, save_.Problem());
}

std::string CannotWriteFileMessage(const std::string& fileName) {
  return "It is not possible to write to file " + fileName;
}

bool AppendLineToFile(const std::string& fileName, std::string_view line, bool utf8) {
  std::FILE* f = std::fopen(fileName.c_str(), "ab");
  if (f == nullptr) return false;
  std::string text;
  if (utf8) {
    // The position right after opening for append is not guaranteed to be the end, so it is set
    // before ftell tests for an empty file; only an empty file gets the mark.
    const bool seekOk = std::fseek(f, 0, SEEK_END) == 0;
    if (seekOk && std::ftell(f) == 0) text += "\xEF\xBB\xBF";
    text += line;
  } else {
    AppendCp1252(text, line);
  }
  text += kLineEnd;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that it runs even after a short write; it can also report errors of
  // buffered data.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace vexal
