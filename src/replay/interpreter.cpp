// The command lines of session logs and macro files, and the registry of their rows.
#include "replay/interpreter.h"

#include <algorithm>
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

void MacroInterpreters::AddPrefix(char kind, std::string prefix,
                                  std::function<std::string(std::string_view keyword)> codesOf,
                                  MacroHandler handler) {
  const int k = Index(kind);
  if (k < 0) return;
  AddPrefix(kind, prefix, "", std::move(handler));
  for (MacroRow& r : prefixes_[k])
    if (r.keyword == prefix) {
      r.operands = SplitCodes(codesOf(prefix));
      r.variant = std::move(codesOf);
    }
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
  using K = OperandSpec::Kind;
  int token = 0;
  for (const std::string& code : row.operands) {
    const OperandSpec spec = ParseOperandSpec(code);
    if (spec.kind == K::NumberField) continue;  // the number field: no token of its own
    // An operand that a line may lack stands at no fixed token.
    if (spec.condition >= 0) return true;
    if (++token == k) return spec.kind == K::Object;
    // Text operands may span several of the tokens the repetition counts:
    // what follows them cannot be told.
    if (spec.kind == K::Rest || spec.kind == K::Tail || spec.kind == K::List ||
        spec.kind == K::Classes || spec.kind == K::Field || spec.kind == K::File)
      return true;
  }
  return true;
}

std::int32_t MacroLine::Resolve(char kind, MacroRole role, std::int32_t m, const char* without) const {
  if (run == nullptr) return 0;
  return ResolveMacroObjectNumber(*run, kind, m, role, without);
}

std::string MacroLine::Where() const {
  return run != nullptr ? LineRef(*run, text) : std::string(text.substr(0, 300));
}

WindowSettings* MacroLine::Settings() const {
  return run != nullptr && run->hooks != nullptr ? run->hooks->settings : nullptr;
}

namespace {

// Token 2 of a command line: the text up to the next blank (so that "-1",
// "1,5" or "1.5" are seen whole), and where it stands.
std::string NumberField(std::string_view text, std::size_t& pos, std::size_t& begin) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  begin = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
  return std::string(text.substr(begin, pos - begin));
}

struct LineHead {
  std::string kind, numberField, keyword;
  std::size_t numberBegin = 0, pos = 0;
};

LineHead ReadLineHead(std::string_view text) {
  LineHead h;
  std::size_t pos = 0;
  h.kind = NextToken(text, pos);
  h.numberField = NumberField(text, pos, h.numberBegin);
  h.keyword = NextToken(text, pos);
  h.pos = pos;
  return h;
}

const MacroRow* RowOf(const MacroInterpreters& rows, const LineHead& h) {
  return h.kind.size() == 1 ? rows.Find(h.kind[0], h.keyword) : nullptr;
}

// Reads the line's operands by the one rule; the number field's token is
// located where it stands.
bool ReadLineOperands(std::string_view text, const LineHead& h, const std::vector<std::string>& codes,
                      std::vector<OperandSpec>& specs, std::vector<OperandToken>& tokens,
                      OperandCursor& cursor, OperandProblem& problem) {
  const bool read = ReadOperandTokens(text, h.numberField, codes, h.pos, specs, tokens, cursor, problem);
  for (std::size_t k = 0; k < tokens.size() && k < specs.size(); ++k)
    if (specs[k].kind == OperandSpec::Kind::NumberField) {
      tokens[k].begin = h.numberBegin;
      tokens[k].end = h.numberBegin + h.numberField.size();
    }
  return read;
}

}  // namespace

std::vector<std::string> MacroRow::CodesFor(std::string_view keyword) const {
  return variant ? SplitCodes(variant(keyword)) : operands;
}

std::vector<LocatedOperand> LocateOperands(const MacroInterpreters& rows, std::string_view line,
                                           std::string* problem) {
  const LineHead h = ReadLineHead(line);
  const MacroRow* row = RowOf(rows, h);
  std::vector<LocatedOperand> out;
  if (row == nullptr) return out;
  std::vector<OperandSpec> specs;
  std::vector<OperandToken> tokens;
  OperandCursor cursor;
  OperandProblem found;
  const std::vector<std::string> codes = row->CodesFor(h.keyword);
  ReadLineOperands(line, h, codes, specs, tokens, cursor, found);
  if (problem != nullptr) *problem = found.what;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    LocatedOperand o;
    o.code = codes[k];
    if (k < tokens.size()) {
      o.begin = tokens[k].begin;
      o.end = tokens[k].present ? tokens[k].end : tokens[k].begin;
    }
    out.push_back(std::move(o));
  }
  return out;
}

bool RunCommandLine(MacroRun& run, std::string_view text) {
  State& st = run.st;
  const NumberingScope numbers(st);
  MacroLine line;
  line.text = text;
  line.lineNumber = run.lineNumber;
  line.run = &run;
  line.state = &st;
  const LineHead head = ReadLineHead(text);
  line.kind = head.kind.size() == 1 ? head.kind[0] : 0;
  line.numberField = head.numberField;
  line.number = LeadingInt(line.numberField);
  line.keyword = head.keyword;
  const MacroRow* row = RowOf(run.rows, head);
  if (row == nullptr) {
    st.platform.ShowMessage("Unknown command: " + LineRef(run, text));
    return false;
  }
  // Every operand is read and checked first: a line that breaks the rule
  // resolves, makes and changes nothing.
  std::vector<OperandSpec> specs;
  std::vector<OperandToken> tokens;
  OperandCursor cursor;
  OperandProblem problem;
  if (!ReadLineOperands(text, head, row->CodesFor(head.keyword), specs, tokens, cursor, problem)) {
    st.platform.ShowMessage(problem.what + ": " + LineRef(run, text));
    return false;
  }
  // A line the user stops leaves the current objects as they were before
  // its operands made theirs current.
  const ObjectsMark beforeOperands(st);
  line.operands.reserve(tokens.size());
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const OperandSpec& spec = specs[k];
    const OperandToken& t = tokens[k];
    MacroOperand op;
    op.code = spec.code;
    if (!op.code.empty() && op.code.back() == '?') op.code.pop_back();
    // The log writes a file name's line breaks, quotes and entity starts as
    // entities (LoggedQuotedText).
    op.text = spec.kind == OperandSpec::Kind::File ? DecodeEntities(t.text) : t.text;
    op.present = t.present;
    op.real = t.real;
    op.count = t.whole;
    op.number = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(t.whole, INT32_MIN, INT32_MAX));
    using K = OperandSpec::Kind;
    if (t.present && (spec.kind == K::Object || spec.kind == K::NumberField)) {
      op.number = ResolveMacroObjectNumber(run, spec.objectKind, static_cast<std::int32_t>(t.whole),
                                           static_cast<MacroRole>(spec.role));
      if (op.number <= 0) return false;
      TakeCurrentObject(st, spec.objectKind, op);
    }
    line.operands.push_back(std::move(op));
  }
  const std::size_t pos = cursor.pos;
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
  // A worker that stops at an error fails its line the same way.
  if (run.hooks != nullptr && run.hooks->beforeCommand) run.hooks->beforeCommand(line);
  const CommandOutcome outcome = RunWithinMemory(st, [&] { done = row->handler(st, line); });
  if (outcome)
    return done && st.MemoryRefusals == refusals && st.FileRoomRefusals == fileRefusals &&
           st.WriteFailures == writeFailures;
  if (outcome.Stopped()) {
    beforeOperands.Restore(st);
    return false;  // the report says "Stopped."; the run ends here
  }
  if (outcome.OutOfMemory()) {
    st.platform.ShowMessage("Not enough memory to run " + LineRef(run, text));
  } else {
    ReportCommandError(st, "An error stopped " + LineRef(run, text) + ": " + outcome.error);
  }
  return false;
}

}  // namespace vexal
