// Texts that the log's lines carry (the titles of objects, names given to
// them, file names) stay in their line whatever they hold: a line break in
// a title read from a file must not end the "Msg" line and turn its second
// half into a command of its own. Each text reads back as the same text,
// and the replay of a session's log is that session: the same lines, the
// same titles, the same files, and nothing the user did not do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/test_folder.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal {
namespace {

namespace fs = std::filesystem;

// The lines of a log after its header, "Msg" lines included, each as it
// stands between two line feeds (a carriage return inside a line stays).
std::vector<std::string> LinesOfLog(const std::string& file) {
  const std::string text = test::ReadFile(file);
  std::vector<std::string> out;
  std::size_t at = text.find("\r\n\r\n");
  at = at == std::string::npos ? text.size() : at + 4;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
    at = end + 1;
  }
  return out;
}

std::vector<std::string> ObjectTitles(const State& st) {
  std::vector<std::string> t;
  for (const auto& n : st.Networks) t.push_back(n->vsebina);
  for (const auto& c : st.Partitions) t.push_back(c->vsebina);
  for (const auto& v : st.Vectors) t.push_back(v->vsebina);
  return t;
}

class LoggedTexts : public ::testing::Test {
 public:  // the cases of the tables call them
  LoggedTexts() { RegisterMacroLines(rows); }

  // A session of its own in a subfolder; the files named by the test are in
  // the common folder.
  std::unique_ptr<State> Session(ScriptedPlatform& p, const std::string& sub) {
    auto st = std::make_unique<State>(p);
    fs::create_directories(folder / sub);
    st->WorkingDirectory = (folder / sub).string();
    st->Net_Dir = folder.path().string();
    EXPECT_TRUE(CreateSessionLogFile(*st, (folder / sub).string()));
    return st;
  }
  // Plays a macro written by the user (file names relative to the folder).
  bool Play(State& st, std::string macro) {
    for (std::size_t at; (at = macro.find('@')) != std::string::npos;) macro.replace(at, 1, folder.path().string() + "/");
    test::WriteFile(folder / "m.mcr", macro);
    return RunMacroFile(st, rows, (folder / "m.mcr").string(), OffsetsFromCounters(st));
  }
  std::string At(const std::string& name) const { return (folder / name).string(); }

  test::TempFolder folder;
  MacroInterpreters rows;
};

const char kNet[] = "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Edges\r\n1 2\r\n2 3\r\n";

TEST_F(LoggedTexts, ATextWithALineBreakStaysInItsLineAndTheLogReplaysAsTheSession) {
  test::WriteFile(folder / "plain.net", kNet);
  test::WriteFile(folder / "w.vec", "*Vertices 3\r\n0.5\r\n-1\r\n2\r\n");
  // Titles of a project's sections (8-bit text holds a line break as its
  // entity).
  test::WriteFile(folder / "proj.vxp",
                  "*Network n&#10;N 1 WN \"" + At("injn.net") + "\" 1\r\n" + kNet +
                      "\r\n*Vector v&#10;V 1 WV \"" + At("injv.vec") + "\" 0\r\n*Vertices 3\r\n1\r\n2\r\n3\r\n"
                      "\r\n*Partition p&#13;C 1 WC \"" + At("injc.clu") + "\"\r\n*Vertices 3\r\n1\r\n1\r\n2\r\n\r\n");
  const std::string oddName = "a\nb \"q\" &#38; c\r.vec";
  struct Case {
    const char* name;
    std::function<bool(LoggedTexts&, State&)> session;
    std::vector<std::string> commands;  // the command lines of its log
    const char* written;                // a file the session writes ("" for none)
  };
  const std::vector<Case> cases = {
      {"titles of a project, written and read again",
       [](LoggedTexts& t, State& st) {
         return t.Play(st, "N 9999 RDVXP \"@proj.vxp\"\r\nN 9999 WRVXP \"@out.vxp\"\r\n"
                           "N 9999 RDVXP \"@out.vxp\"\r\n");
       },
       {"N 9999 RDVXP \"@proj.vxp\"", "N 9999 WRVXP \"@out.vxp\"", "N 9999 RDVXP \"@out.vxp\""},
       "out.vxp"},
      {"a name given by NETNAME, written in a project and read again",
       [](LoggedTexts& t, State& st) {
         return t.Play(st, "N 1 RDN \"@plain.net\" (3)\r\nN 1 NETNAME m&#10;V 1 WV \"@injm.vec\" 0\r\n"
                           "N 9999 WRVXP \"@named.vxp\"\r\nN 9999 RDVXP \"@named.vxp\"\r\n");
       },
       {"N 1 RDN \"@plain.net\" (3)", "N 1 NETNAME m&#10;V 1 WV \"@injm.vec\" 0",
        "N 9999 WRVXP \"@named.vxp\"", "N 9999 RDVXP \"@named.vxp\""},
       "named.vxp"},
      {"a file name with line breaks, quotes and the text of an entity, from the menu",
       [oddName](LoggedTexts& t, State& st) {
         return ReadVectorFile(st, t.At("w.vec"), true) &&
                WriteVectorFile(st, st.CurrentVector, t.At(oddName), 0, true) &&
                ReadVectorFile(st, t.At(oddName), true);
       },
       {"V 1 RDV \"@w.vec\" (3)", "V 1 WV \"@a&#10;b &#34;q&#34; &#38;#38; c&#13;.vec\" 0 (3)",
        "V 2 RDV \"@a&#10;b &#34;q&#34; &#38;#38; c&#13;.vec\" (3)"},
       "a\nb \"q\" &#38; c\r.vec"},
      {"the same file name in a macro line",
       [](LoggedTexts& t, State& st) {
         return t.Play(st, "V 1 RDV \"@w.vec\" (3)\r\n"
                           "V 1 WV \"@m&#10;b &#34;q&#34; &#38;#38; c&#13;.vec\" 0 (3)\r\n");
       },
       {"V 1 RDV \"@w.vec\" (3)", "V 1 WV \"@m&#10;b &#34;q&#34; &#38;#38; c&#13;.vec\" 0 (3)"},
       "m\nb \"q\" &#38; c\r.vec"},
  };
  const std::vector<std::string> injected = {"injn.net", "injv.vec", "injc.clu", "injm.vec"};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sub = "s" + std::to_string(++k);
    ScriptedPlatform p1;
    auto first = Session(p1, sub + "a");
    ASSERT_TRUE(c.session(*this, *first)) << ::testing::PrintToString(p1.MessageTexts());
    if (*c.written) EXPECT_TRUE(fs::exists(folder / c.written));
    std::vector<std::string> expected = c.commands;
    for (std::string& l : expected)
      if (const std::size_t at = l.find('@'); at != std::string::npos) l.replace(at, 1, folder.path().string() + "/");
    const std::vector<std::string> lines = LinesOfLog(first->log.FileName());
    EXPECT_EQ(test::LogCommandLines(first->log.FileName()), expected);
    for (const std::string& l : lines) EXPECT_EQ(l.find('\r'), std::string::npos) << l;

    ScriptedPlatform p2;
    auto again = Session(p2, sub + "b");
    EXPECT_TRUE(RunMacroFile(*again, rows, first->log.FileName(), OffsetsFromCounters(*again)))
        << ::testing::PrintToString(p2.MessageTexts());
    EXPECT_EQ(LinesOfLog(again->log.FileName()), lines);
    EXPECT_EQ(ObjectTitles(*again), ObjectTitles(*first));
    for (const std::string& name : injected) EXPECT_FALSE(fs::exists(folder / name)) << name;
  }
}

}  // namespace
}  // namespace vexal
