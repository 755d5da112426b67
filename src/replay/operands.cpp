// Operand helpers shared by the rows of several kinds.
#include "replay/operands.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/quoting.h"
#include "core/dialogs.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "replay/interpreter.h"

namespace vexal {

bool DimensionOperand(State& st, const std::string& token, const std::string& caption,
                      std::int32_t& n, std::string_view letters) {
  const char c = token.empty() ? 0 : token[0];
  const bool letter = c != 0 && letters.find(c) != std::string_view::npos;
  if (letter && c == 'N') {
    n = st.CurrentNetwork ? st.CurrentNetwork->dimen : 0;
  } else if (letter && c == 'C') {
    n = st.CurrentPartition ? st.CurrentPartition->dimen : 0;
  } else if (letter && c == 'P') {
    n = st.CurrentPermutation ? st.CurrentPermutation->dimen : 0;
  } else if (letter && c == 'V') {
    n = st.CurrentVector ? st.CurrentVector->dimen : 0;
  } else {
    n = StrToIntOrZero(token);
    if (!PlayInteger(st, caption, "", n)) return false;
  }
  if (n < 1) {
    st.platform.ShowMessage("Dimension must be at least 1: " + QuotedInMessage(token));
    return false;
  }
  return true;
}

std::string NextRealToken(std::string_view text, std::size_t& pos, bool sign) {
  std::string token = sign ? NextSignedToken(text, pos) : NextToken(text, pos);
  const bool exponentSign = !token.empty() && (token.back() == 'e' || token.back() == 'E') &&
                            pos + 1 < text.size() && text[pos] == '-' && text[pos + 1] >= '0' &&
                            text[pos + 1] <= '9';
  if (exponentSign) token += "-" + NextToken(text, pos);
  return token;
}

bool RealOperand(State& st, const MacroLine& line, std::string_view token, double& x,
                 RealOperandRange range) {
  std::string_view t = token;
  // "+Inf" is how the files write a positive infinity.
  if (t.size() > 1 && t[0] == '+' && t[1] != '-') t.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    st.platform.ShowMessage("A number is needed instead of \"" + QuotedInMessage(token) +
                            "\": " + line.Where());
    return false;
  }
  if (range == RealOperandRange::Finite && !std::isfinite(v)) {
    st.platform.ShowMessage("A finite number is needed instead of \"" + QuotedInMessage(token) +
                            "\": " + line.Where());
    return false;
  }
  x = v;
  return true;
}

bool NextRealOperand(State& st, MacroLine& line, double& x, bool sign, RealOperandRange range) {
  const std::string token = NextRealToken(line.text, line.pos, sign);
  if (token.empty()) {
    st.platform.ShowMessage("Incomplete macro line (number missing): " + line.Where());
    return false;
  }
  return RealOperand(st, line, token, x, range);
}

bool PlayInteger(State& st, const std::string& caption, const std::string& prompt,
                 std::int32_t& value) {
  return !st.PlayingMacroFile || InputInteger(st, caption, prompt, value);
}

bool PlayReal(State& st, const std::string& caption, const std::string& prompt, double& value) {
  return !st.PlayingMacroFile || InputReal(st, caption, prompt, value);
}

bool ClassListOperand(State& st, std::string& list) {
  if (!st.PlayingMacroFile || list.find('?') == std::string::npos) return true;
  std::string inner = list.size() >= 2 ? list.substr(1, list.size() - 2) : list;
  if (!InputRangeList(st, "Select clusters", std::string(kRangeListPrompt), inner)) return false;
  list = "[" + inner + "]";
  return true;
}

bool SameDimensions(State& st, std::int32_t a, std::int32_t b, const std::string& warning) {
  if (a == b) return true;
  ShowWarning(st, warning);
  return false;
}

bool DirectionOperand(State& st, const MacroLine& line, std::size_t k) {
  const int mode = line.Int(k) & 0xff;
  if (mode > ModeAll) {
    st.platform.ShowMessage("Line direction must be 0 (input), 1 (output) or 2 (all): " +
                            line.Where());
    return false;
  }
  st.LineDirectionMode = mode;
  return true;
}

bool ComponentKindOperand(State& st, const MacroLine& line, std::size_t k, int& kind) {
  kind = line.Int(k) & 0xff;
  if (kind == 1 || kind == 2) return true;
  st.platform.ShowMessage("Kind of components must be 1 (strong) or 2 (weak): " + line.Where());
  return false;
}

bool CurrentNetworkHasVertexData(State& st) {
  if (st.CurrentNetwork != nullptr && st.CurrentNetwork->HasVertexData()) return true;
  ShowWarning(st, "Network with vertex records needed!");
  return false;
}

bool CurrentNetworkHasLines(State& st) {
  if (st.CurrentNetwork != nullptr && st.CurrentNetwork->LineCount() > 0) return true;
  ShowWarning(st, "There are no lines in network!");
  return false;
}

// A line refused as its menu item refuses the command: the item's warning.
bool Refused(State& st, const std::string& warning) {
  ShowWarning(st, warning);
  return false;
}

}  // namespace vexal
