// Macro files through the runner's parser, with rows of its own that touch
// no files: every word of the runner, object numbers and their mapping,
// repetitions and the operand codes. The session log the run writes is
// played again in a fresh program with the same objects: it must give the
// same command lines.
#include <vector>

#include "core/sessionlog.h"
#include "core/store.h"
#include "fuzz_common.h"
#include "objects/clusters.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace {

// Logs the line as a worker would: the kind, the object the number field
// stands for in this run, the keyword and the operands with the numbers of
// this run.
bool LogResolved(vexal::State& st, vexal::MacroLine& l, std::int32_t number) {
  std::string text = std::string(1, l.kind) + " " + std::to_string(number) + " " + l.keyword;
  for (const vexal::MacroOperand& op : l.operands) {
    // The operand of the number field is written there, not again after the keyword.
    if (!op.code.empty() && op.code[0] == '#') continue;
    const bool object = op.network || op.partition || op.cluster || op.hierarchy || op.vector;
    std::string written = object ? std::to_string(op.number) : op.text;
    // A word is written as a worker writes a name: between quotes that it
    // does not hold, so that it reads back as one operand.
    if (op.code == "w")
      for (const char quote : {'"', '\'', '|', '#', '~', '^'})
        if (written.find(quote) == std::string::npos) {
          written = quote + written + quote;
          break;
        }
    text += " " + written;
  }
  vexal::LogLine(st, text);
  return true;
}

const vexal::MacroInterpreters& Rows() {
  static const vexal::MacroInterpreters rows = [] {
    vexal::MacroInterpreters r;
    r.Add('N', "SHOW", "#N1 i? si? r? sr? b? t? [list]?", [](vexal::State& st, vexal::MacroLine& l) {
      return LogResolved(st, l, l.Int(0));
    });
    r.Add('C', "PAIR", "#C1 C2 N1? V?", [](vexal::State& st, vexal::MacroLine& l) {
      return LogResolved(st, l, l.Int(0));
    });
    r.Add('E', "LOOK", "N1 P? S? H? V2? w?", [](vexal::State& st, vexal::MacroLine& l) {
      return LogResolved(st, l, l.Int(0));
    });
    // A row that makes an object, so that numbers move on during a run.
    r.Add('C', "NEWC", "i", [](vexal::State& st, vexal::MacroLine& l) {
      vexal::clu1* c = vexal::NewPartition(st, 1 + (l.Int(0) & 7), true);
      c->vsebina = std::to_string(c->oznaka_tabele) + ". made (" + std::to_string(c->dimen) + ")";
      vexal::LogLine(st, "C " + std::to_string(c->oznaka_tabele) + " NEWC " + l.Text(0));
      return true;
    });
    return r;
  }();
  return rows;
}

// Two objects of every kind.
void MakeObjects(vexal::State& st) {
  for (int k = 0; k < 2; ++k) {
    st.NewEmptyNetwork(3, 0)->vsebina = "n";
    vexal::NewPartition(st, 3, true)->vsebina = "c";
    vexal::NewPartition(st, 3, false)->vsebina = "p";
    vexal::NewVector(st, 3)->vsebina = "v";
    vexal::NewCluster(st)->vsebina = "s";
    vexal::NewHierarchy(st)->vsebina = "h";
  }
}

std::vector<std::string> CommandLines(const std::string& log) {
  std::vector<std::string> lines;
  std::string line;
  bool header = true;
  for (char c : fuzz::ReadBytes(log)) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (header) header = !line.empty();
    else if (!line.empty()) lines.push_back(line);
    line.clear();
  }
  return lines;
}

bool Play(fuzz::Session& s, const std::string& macro, const std::string& log) {
  MakeObjects(s.st);
  s.st.log.Assign(log);
  vexal::WriteSessionLogHeader(s.st);
  return vexal::RunMacroFile(s.st, Rows(), macro, vexal::OffsetsFromCounters(s.st));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string macro = fuzz::PathOf("in.mcr"), first = fuzz::PathOf("first.log"),
                    second = fuzz::PathOf("second.log");
  fuzz::WriteBytes(macro, std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::Session a;
  Play(a, macro, first);
  fuzz::Check(!a.platform.busy);

  fuzz::Session b;
  Play(b, first, second);
  // A log may name an object that was there before it began (a line counting
  // back from the newest object reaches one): replaying it needs that object
  // as a parameter, which the answering platform cannot name, so the replay
  // ends there with a message.
  if (b.platform.texts.count("Error Executing Macro File!") == 0)
    fuzz::Check(CommandLines(first) == CommandLines(second));
  return 0;
}
