// The command lines of session logs and macro files, and the registry of their rows.
#include "replay/interpreter.h"

#include <new>
#include <stdexcept>
#include <string>

#include "core/bracket.h"
#include "core/memory.h"
#include "core/state.h"
#include "core/text.h"
#include "replay/operands.h"
#include "replay/runner.h"

namespace vexal {

namespace {

std::vector<std::string> SplitCodes(std::string_view operands) {
  std::vector<std::string> codes;
  std::size_t i = 0;
  while (i < operands.size()) {
    while (i < operands.size() && operands[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < operands.size() && operands[i] != ' ') ++i;
    if (i > start) codes.emplace_back(operands.substr(start, i - start));
  }
  return codes;
}

// The decimal value of the token's leading digits (0 when it has none);
// negative only when the token keeps a leading minus sign. Saturates instead
// of overflowing on absurdly long digit runs.
std::int32_t LeadingInt(std::string_view t) {
  bool negative = false;
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') {
    negative = true;
    ++i;
  }
  std::int64_t v = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    v = v * 10 + (t[i] - '0');
    if (v > INT32_MAX) {
      v = INT32_MAX;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -v : v);
}

// The value of the last "(<n>)" on the line, -1 when there is none.
std::int32_t TrailingDimension(std::string_view line) {
  const std::size_t open = line.rfind('(');
  if (open == std::string_view::npos) return -1;
  const std::size_t close = line.find(')', open);
  if (close == std::string_view::npos || close == open + 1) return -1;
  const std::string_view inner = line.substr(open + 1, close - open - 1);
  for (char c : inner)
    if (c < '0' || c > '9') return -1;
  return LeadingInt(inner);
}

struct ObjectCode {
  char kind;
  MacroRole role;
};

// Object operand codes; false for the others.
bool ObjectCodeOf(std::string_view code, ObjectCode& out) {
  static constexpr struct {
    std::string_view code;
    char kind;
    MacroRole role;
  } kTable[] = {
      {"N1", 'N', MacroRole::Network},     {"N2", 'N', MacroRole::Network2},
      {"C1", 'C', MacroRole::Partition},   {"C2", 'C', MacroRole::Partition2},
      {"C3", 'C', MacroRole::Partition3},  {"P", 'P', MacroRole::Permutation},
      {"S", 'S', MacroRole::Cluster},      {"H", 'H', MacroRole::Hierarchy},
      {"V", 'V', MacroRole::Vector},       {"V2", 'V', MacroRole::Vector2},
  };
  for (const auto& e : kTable)
    if (e.code == code) {
      out = {e.kind, e.role};
      return true;
    }
  return false;
}

std::string LineRef(const MacroRun& run, std::string_view line) {
  std::string s;
  if (run.lineNumber > 0) s = "Line " + std::to_string(run.lineNumber) + ": ";
  // A message quotes at most 300 characters of a line.
  s.append(line.substr(0, 300));
  if (line.size() > 300) s += "...";
  return s;
}

void TakeCurrentObject(const State& st, char kind, MacroOperand& op) {
  switch (kind) {
    case 'N': op.network = st.CurrentNetwork; break;
    case 'C': op.partition = st.CurrentPartition; break;
    case 'P': op.partition = st.CurrentPermutation; break;
    case 'S': op.cluster = st.CurrentCluster; break;
    case 'H': op.hierarchy = st.CurrentHierarchy; break;
    case 'V': op.vector = st.CurrentVector; break;
    default: break;
  }
}

}  // namespace

std::string AsciiUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

int MacroInterpreters::Index(char kind) {
  switch (kind) {
    case 'N': return 0;
    case 'C': return 1;
    case 'P': return 2;
    case 'S': return 3;
    case 'H': return 4;
    case 'V': return 5;
    case 'E': return 6;
    default: return -1;
  }
}

void MacroInterpreters::Add(char kind, std::string keyword, std::string_view operands,
                            MacroHandler handler) {
  const int k = Index(kind);
  if (k < 0) return;
  MacroRow row{keyword, SplitCodes(operands), std::move(handler), false};
  const auto [at, added] = exact_[k].insert_or_assign(std::move(keyword), std::move(row));
  if (!added) replaced_.push_back(std::string(1, kind) + " " + at->first);
}

void MacroInterpreters::AddPrefix(char kind, std::string prefix, std::string_view operands,
                                  MacroHandler handler) {
  const int k = Index(kind);
  if (k < 0) return;
  for (MacroRow& r : prefixes_[k])
    if (r.keyword == prefix) {
      r = MacroRow{std::move(prefix), SplitCodes(operands), std::move(handler), true};
      return;
    }
  prefixes_[k].push_back(MacroRow{std::move(prefix), SplitCodes(operands), std::move(handler), true});
}

const MacroRow* MacroInterpreters::Find(char kind, std::string_view keyword) const {
  const int k = Index(kind);
  if (k < 0 || keyword.empty()) return nullptr;
  if (auto it = exact_[k].find(keyword); it != exact_[k].end()) return &it->second;
  for (const MacroRow& r : prefixes_[k])
    if (keyword.substr(0, r.keyword.size()) == r.keyword) return &r;
  return nullptr;
}

bool IsObjectOperand(const MacroRow& row, int k) {
  int token = 0;
  for (const std::string& fullCode : row.operands) {
    const bool optional = !fullCode.empty() && fullCode.back() == '?';
    const std::string_view code =
        optional ? std::string_view(fullCode).substr(0, fullCode.size() - 1) : fullCode;
    if (!code.empty() && code[0] == '#') continue;  // the number field: no token of its own
    ObjectCode oc{};
    if (++token == k) return ObjectCodeOf(code, oc);
    // Text operands ("rest", "[list]", "w", "file") may span several of the
    // tokens the repetition counts: what follows them cannot be told.
    if (code == "rest" || code == "[list]" || code == "w" || code == "file") return true;
  }
  return true;
}

std::int32_t MacroLine::Resolve(char kind, MacroRole role, std::int32_t m) const {
  if (run == nullptr) return 0;
  return ResolveMacroObjectNumber(*run, kind, m, role);
}

std::string MacroLine::Where() const {
  return run != nullptr ? LineRef(*run, text) : std::string(text.substr(0, 300));
}

WindowSettings* MacroLine::Settings() const {
  return run != nullptr && run->hooks != nullptr ? run->hooks->settings : nullptr;
}

bool RunCommandLine(MacroRun& run, std::string_view text) {
  State& st = run.st;
  const NumberingScope numbers(st);
  MacroLine line;
  line.text = text;
  line.lineNumber = run.lineNumber;
  line.run = &run;
  line.state = &st;
  std::size_t pos = 0;
  const std::string kind = NextToken(text, pos);
  line.kind = kind.size() == 1 ? kind[0] : 0;
  line.numberField = NextToken(text, pos);
  line.number = LeadingInt(line.numberField);
  line.keyword = NextToken(text, pos);
  const MacroRow* row = run.rows.Find(line.kind, line.keyword);
  if (row == nullptr) {
    st.platform.ShowMessage("Unknown command: " + LineRef(run, text));
    return false;
  }
  auto incomplete = [&](const std::string& what) {
    st.platform.ShowMessage("Incomplete macro line (" + what + " missing): " + LineRef(run, text));
    return false;
  };
  line.operands.reserve(row->operands.size());
  for (const std::string& fullCode : row->operands) {
    const bool optional = !fullCode.empty() && fullCode.back() == '?';
    const std::string_view code =
        optional ? std::string_view(fullCode).substr(0, fullCode.size() - 1) : std::string_view(fullCode);
    MacroOperand op;
    op.code = code;
    ObjectCode oc{};
    if (code.size() >= 2 && code[0] == '#') {
      // The number field is the object operand of the line's own kind.
      const std::string_view inner = code.substr(1);
      if (!ObjectCodeOf(inner, oc)) oc = {code[1], MacroRole::Network};
      if (line.numberField.empty()) return incomplete("object number");
      op.text = line.numberField;
      op.number = ResolveMacroObjectNumber(run, oc.kind, LeadingInt(op.text), oc.role);
      if (op.number <= 0) return false;
      TakeCurrentObject(st, oc.kind, op);
    } else if (ObjectCodeOf(code, oc)) {
      op.text = NextToken(text, pos);
      if (op.text.empty()) {
        if (optional) break;
        return incomplete("object number");
      }
      op.number = ResolveMacroObjectNumber(run, oc.kind, LeadingInt(op.text), oc.role);
      if (op.number <= 0) return false;
      TakeCurrentObject(st, oc.kind, op);
    } else if (code == "i" || code == "b") {
      op.text = NextToken(text, pos);
      if (op.text.empty()) {
        if (optional) break;
        return incomplete("number");
      }
      if (code == "i") op.number = LeadingInt(op.text);
      else op.number = AsciiUpper(op.text) == "TRUE" ? 1 : 0;
    } else if (code == "r" || code == "sr" || code == "rv" || code == "srv") {
      op.text = NextRealToken(text, pos, code[0] == 's');
      if (op.text.empty()) {
        if (optional) break;
        return incomplete("number");
      }
      const RealOperandRange range =
          code.back() == 'v' ? RealOperandRange::AnyValue : RealOperandRange::Finite;
      if (!RealOperand(st, line, op.text, op.real, range)) return false;
    } else if (code == "t") {
      op.text = NextToken(text, pos);
      if (op.text.empty()) {
        if (optional) break;
        return incomplete("operand");
      }
    } else if (code == "si") {
      op.text = NextSignedToken(text, pos);
      if (op.text.empty()) {
        if (optional) break;
        return incomplete("number");
      }
      op.number = LeadingInt(op.text);
    } else if (code == "w") {
      op.text = NextSignedField(text, pos);
      if (op.text.empty()) {
        if (optional) break;
        return incomplete("word");
      }
    } else if (code == "file") {
      // The log writes a file name's line breaks, quotes and entity
      // starts as entities (LoggedQuotedText).
      op.text = DecodeEntities(NextFileNameField(text, pos));
      if (op.text.empty()) {
        if (optional) break;
        return incomplete("file name");
      }
    } else if (code == "[list]") {
      const std::size_t close = text.find(']', pos);
      if (close == std::string_view::npos || pos + 1 > close) {
        if (optional) break;
        return incomplete("list ending in \"]\"");
      }
      op.text = std::string(text.substr(pos + 1, close - pos));
      pos = close + 1;
    } else if (code == "rest") {
      while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
      op.text = std::string(text.substr(pos, 300));
      pos = text.size();
    } else {
      st.platform.ShowMessage("Macro row " + line.keyword + " declares the unknown operand \"" +
                              std::string(code) + "\": " + LineRef(run, text));
      return false;
    }
    line.operands.push_back(std::move(op));
  }
  line.pos = pos;
  line.dimension = TrailingDimension(text);
  // A line may ask for more than the memory holds (a size typed by hand, a
  // damaged log). The worker's allocation then fails: the line fails like any
  // refused one, the program goes on with all it held, and a file run stops.
  // A command refused for want of memory fails its line too, as a line
  // after it would miss what it did not make; so does a file refused for
  // want of room.
  bool done = false;
  const int refusals = st.MemoryRefusals, fileRefusals = st.FileRoomRefusals;
  const int writeFailures = st.WriteFailures;  // a file not written fails its line too
  if (RunWithinMemory(st, [&] { done = row->handler(st, line); }))
    return done && st.MemoryRefusals == refusals && st.FileRoomRefusals == fileRefusals &&
           st.WriteFailures == writeFailures;
  st.platform.ShowMessage("Not enough memory to run " + LineRef(run, text));
  return false;
}

}  // namespace vexal
