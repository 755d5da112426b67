// A large output buffer in front of a TextWriter for the writers of big
// files: numbers are formatted in place (std::to_chars) and the text goes to
// the writer in large chunks, never split inside a piece of text, so that
// the writer's Windows-1252 conversion always sees whole characters.
//
// The number formats are exactly those of IntToStrWidth and RealToStr.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vexal {

class TextWriter;

// Writes RealToStr(width, decimals, x) at p and returns the end. The space
// needed is at most RealFormatSpace(width, decimals) bytes, unless the value
// is beyond 1e15: such values return nullptr (the caller uses RealToStr).
char* FormatReal(char* p, int width, int decimals, double x);
// Writes IntToStrWidth(x, width) at p and returns the end (at most
// max(width, 20) bytes).
char* FormatInt(char* p, std::int64_t x, int width);
// A value that is not 0 but smaller in magnitude than one unit of the last of
// `decimals` decimals, in its shortest exact form ("1e-10"); empty for any
// other value. The writers of line values use it so that a small value is
// not written as 0: a line of value 0 is not read, so it would be lost.
std::string TinyRealText(double x, int decimals);

class OutputBuffer {
 public:
  explicit OutputBuffer(TextWriter& out, std::size_t capacity = std::size_t{1} << 20);
  // The text appended to `text` instead: a piece of a file formatted apart
  // from the others, to be written in its place later.
  explicit OutputBuffer(std::string& text, std::size_t capacity = std::size_t{1} << 20);
  ~OutputBuffer();  // flushes
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Text(std::string_view s);
  void Char(char c) {
    Reserve(1);
    *pos_++ = c;
  }
  void Blanks(int n);
  // IntToStrWidth(x, width).
  void Int(std::int64_t x, int width);
  // RealToStr(width, decimals, x).
  void Real(int width, int decimals, double x);
  // Real and Int for a column of fixed width: a number that fills its field
  // (or is wider) gets one blank before it, so that it never runs into what
  // precedes it; one that fits is written exactly as Real and Int write it.
  void RealField(int width, int decimals, double x);
  void IntField(std::int64_t x, int width);
  // The line end of every file the program writes.
  void LineEnd() {
    Reserve(2);
    *pos_++ = '\r';
    *pos_++ = '\n';
  }
  void Line(std::string_view s) {
    Text(s);
    LineEnd();
  }
  // Room for n bytes (at most 256) written in place from the returned
  // position, for a writer that formats a whole line itself; Done takes
  // the end of what was written.
  char* Room(std::size_t n) {
    Reserve(n);
    return pos_;
  }
  void Done(char* end) { pos_ = end; }
  // Hands everything buffered to the writer.
  void Flush();

 private:
  void Reserve(std::size_t n) {
    if (static_cast<std::size_t>(end_ - pos_) < n) Flush();
  }
  // Hands text on to the file or the string.
  void Pass(std::string_view s);
  TextWriter* out_ = nullptr;
  std::string* text_ = nullptr;
  std::unique_ptr<char[]> data_;
  char* pos_;
  char* end_;
};

}  // namespace vexal
