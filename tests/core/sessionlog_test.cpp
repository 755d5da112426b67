// The session log takes a line whole or not at all: a disk that fills while
// a line is written leaves no start of it behind, which a replay would run
// as a line of its own (a rename to a truncated name).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/sessionlog.h"
#include "core/state.h"

namespace vexal {
namespace {

// The file size limit of the process, set for as long as this object lives:
// a write past it fails as on a full disk (EFBIG, after a short write),
// and its signal is ignored so that the write fails instead of ending the
// program.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ok_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = ok_ && (old_.rlim_max == RLIM_INFINITY || bytes <= old_.rlim_max) &&
          ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previous_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*previous_)(int) = SIG_DFL;
  bool ok_ = false;
};

class SessionLogFile : public test::FolderTest {};

TEST_F(SessionLogFile, ALineIsAppendedWholeOrNotAtAll) {
  LogLine(st, "C 1 CLUNAME first");
  const std::string before = Log();
  ASSERT_NE(before.find("C 1 CLUNAME first\r\n"), std::string::npos);
  const std::string line = "C 1 CLUNAME " + std::string(300, 'x');
  const std::string second = "C 1 CLUNAME second";
  // Where the disk fills: at once, within the line, just before its line
  // end, within the line end; and within the second of two lines logged
  // together, which go whole too.
  const std::size_t whole = line.size() + 2;
  const struct {
    std::size_t room;
    bool twoLines;
  } cases[] = {{0, false},     {1, false},   {whole / 2, false}, {line.size(), false},
               {whole - 1, false}, {whole + 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("room " + std::to_string(c.room) + (c.twoLines ? ", two lines" : ""));
    bool appended = true;
    {
      FileSizeLimit limit(before.size() + c.room);
      ASSERT_TRUE(limit.ok()) << "the file size limit cannot be set";
      if (c.twoLines) {
        const std::string_view both[] = {line, second};
        appended = st.log.Append(both, 2);
      } else {
        appended = st.log.Append(line);
      }
    }
    EXPECT_FALSE(appended);
    EXPECT_EQ(Log(), before);
  }
  // Through LogLine the line is counted as lost and the user told once.
  {
    FileSizeLimit limit(before.size() + 10);
    ASSERT_TRUE(limit.ok());
    LogLine(st, line);
  }
  EXPECT_EQ(Log(), before);
  EXPECT_EQ(st.log.LostLines(), 1);
  ASSERT_EQ(p.messages.size(), 1u);
  EXPECT_NE(p.messages[0].text.find("The session is not being recorded."), std::string::npos) << p.messages[0].text;
  // With room again the next line is whole, right after the last whole one.
  LogLine(st, second);
  EXPECT_EQ(Log(), before + second + "\r\n");
  EXPECT_EQ(test::LogCommandLines(st.log.FileName()), (std::vector<std::string>{"C 1 CLUNAME first", second}));
}

}  // namespace
}  // namespace vexal
