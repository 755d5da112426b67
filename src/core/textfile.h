// The text file reader and writer: files of the UTF-8 / 8-bit convention
// (TextReader, TextWriter), the system code page of settings, logs and macros,
// and the appending of a line to a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/safesave.h"

namespace vexal {

// ---- The system code page ----
// The settings file, session logs and macro files are 8-bit text in the
// system's code page. On this system that code page is UTF-8, so they are
// written as UTF-8 without a byte-order mark, and a folder or file name with
// any letters comes back as it was. A line that is not valid UTF-8 comes from
// a file written in Windows-1252 (by another system or an older version) and
// is read as such.

// The line as the program keeps it: unchanged when it is valid UTF-8,
// converted from Windows-1252 otherwise.
std::string SystemTextToUtf8(std::string_view line);

// Reads a text file line by line as UTF-8: a file that begins with the UTF-8
// byte-order mark is UTF-8 (the mark is not part of the first line; invalid
// sequences become U+FFFD), any other file is Windows-1252 and is converted.
// A line ends at LF; a CR directly before the LF (or at the very end of the
// file) belongs to the line end, any other CR stays in the line. A file whose
// first line end is a CR alone (old Mac text) has its lines end at CR (and
// CR LF, LF) throughout. A missing final line end is accepted. Any bytes are
// safe (NUL, binary, huge lines).
//
// Open-file mode: a caller that holds the reader open passes it (with the
// line it has just read in State::CurrentLine) to an object reader, which
// reads on from there.
// True when the first line end in the bytes (the start of a file) is a CR
// not followed by LF: the file's lines end at CR.
bool LinesEndAtCr(std::string_view bytes);

class TextReader {
 public:
  TextReader();
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens the file (closing any open one); false when it cannot be opened.
  bool Open(const std::string& fileName);
  // Opens a file of the system code page (see above): a file without the
  // byte-order mark is read line by line with SystemTextToUtf8.
  bool OpenSystemText(const std::string& fileName);
  void Close();
  // Close, and gives the read buffer (a megabyte for a large file) back:
  // for a reader that goes on from BytesRead() by itself. The counts and
  // Failed() stay as they were; no further line is read until Open.
  void Release();
  bool IsOpen() const { return file_ != nullptr; }
  bool IsUtf8() const { return utf8_; }
  const std::string& FileName() const { return fileName_; }

  // The next line into `line`; false (and `line` empty) at the end of the file.
  bool ReadLine(std::string& line);
  // True when no further line can be read (also when not open).
  bool Eof();
  // Number of lines read so far.
  std::int64_t LineNumber() const { return lineNumber_; }
  // Bytes consumed so far (for progress displays).
  std::uint64_t BytesRead() const { return consumed_; }
  // True when a read error occurred (the reader then reports end of file).
  bool Failed() const { return failed_; }
  // How the lines of this file end, for a reader that goes on from
  // BytesRead() by itself: true when a CR alone ends a line too (old Mac
  // text), and whether the last line ended at a CR, so that an LF next
  // still belongs to it.
  bool LinesEndAtCrToo() const { return crLines_; }
  bool LfPending() const { return skipLf_; }

 private:
  bool Fill();

  std::FILE* file_ = nullptr;
  std::string fileName_;
  std::vector<char> buf_;
  std::size_t beg_ = 0, end_ = 0;
  bool utf8_ = false;
  bool systemText_ = false;
  bool eofSeen_ = false;
  bool failed_ = false;
  bool crLines_ = false;  // lines end at CR too
  bool skipLf_ = false;   // the last line ended at a CR: an LF next belongs to it
  std::int64_t lineNumber_ = 0;
  std::uint64_t consumed_ = 0;
  std::string scratch_;
};

// Writes a text file, buffered. UTF-8 files begin with EF BB BF; otherwise the
// text is converted to Windows-1252 (entity-encoding labels beforehand is the
// caller's business). Lines end with kLineEnd.
//
// The file is saved safely (SafeSave): the text goes to a temporary file and
// replaces the named file only when Close() succeeds. A writer destroyed
// without Close() leaves the named file as it was.
class TextWriter {
 public:
  TextWriter();
  ~TextWriter();  // abandons the save unless Close() was called
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Starts the file; false when it cannot be made: the caller then abandons
  // its command with FailureMessage().
  bool Create(const std::string& fileName, bool utf8);
  // As Create, for a scratch file the program rewrites at every run: it
  // still replaces the named file only when complete, but Close() does not
  // wait for the disk to hold it.
  bool CreateScratch(const std::string& fileName, bool utf8);
  // Creates a file of the system code page: UTF-8 without byte-order mark.
  bool CreateSystemText(const std::string& fileName);
  // Opens no file: what is written is only counted (Counted()), in the
  // encoding given, so that a writer can tell the exact size of its file
  // before it makes it.
  void CreateCounter(bool utf8);
  std::uint64_t Counted() const { return counted_; }
  bool IsOpen() const { return file_ != nullptr || counting_; }
  bool IsUtf8() const { return utf8_; }
  const std::string& FileName() const { return fileName_; }

  void WriteOutputLine(std::string_view text);  // text + kLineEnd
  void WriteOutputText(std::string_view text);
  // The bytes as they are, whatever the file's encoding.
  void WriteBytes(std::string_view bytes);
  // Bounds the size of the file (after Create): a write past the bound
  // fails the save as a failed write does.
  void Limit(const SaveLimit& limit) { save_.Limit(limit); }
  // Flushes the buffer; false when a write has failed.
  bool Flush();
  // Flushes and closes, replacing the named file; false when any write (or
  // the close) failed, and the named file is then unchanged.
  bool Close();
  bool Failed() const { return failed_; }
  // The warning for a failed Create() or Close(): CannotWriteFileMessage
  // with what failed.
  std::string FailureMessage() const;
  // What failed, as a phrase ("the disk is full"); empty when unknown.
  const std::string& Problem() const { return save_.Problem(); }
  // `text` followed by ": " and what failed, when that is known.
  std::string WithProblem(const std::string& text) const {
    return Problem().empty() ? text : text + ": " + Problem();
  }

 private:
  SafeSave save_;
  std::FILE* file_ = nullptr;
  std::string fileName_;
  std::string buf_;
  bool utf8_ = false;
  bool failed_ = false;
  bool counting_ = false;
  std::uint64_t counted_ = 0;

  bool Open(const std::string& fileName, bool utf8, bool mark, bool synced = true);
  void Put(std::string_view bytes);  // to the file, within the bound
};

// "It is not possible to write to file <name>".
std::string CannotWriteFileMessage(const std::string& fileName);

// Appends one line (+ kLineEnd) to a file, creating it when missing. With
// `utf8` a new (or empty) file first gets the byte-order mark; without it the
// line is converted to Windows-1252. False when the file cannot be written.
bool AppendLineToFile(const std::string& fileName, std::string_view line, bool utf8);

}  // namespace vexal
