// Graphs given by coordinates and adjacency: Zint graphs, molecule lists,
// ball-and-stick files and MDL MOL files. All give edges of value 1 (Zint
// graphs also -1) between vertices with coordinates.
#include <algorithm>

#include "core/bracket.h"
#include "core/state.h"
#include "files/netread_impl.h"

namespace vexal::netread {

namespace {

// A whole number with an optional minus sign.
bool SignedWhole(std::string_view token, std::int64_t& value) {
  bool negative = false;
  if (!token.empty() && token[0] == '-') {
    negative = true;
    token.remove_prefix(1);
  }
  if (!native::ParseWholeNumber(token, value)) return false;
  if (negative) value = -value;
  return true;
}

double RealOrZero(const std::string& token) { return StrToDoubleOrZero(token); }

// The label of a ball-and-stick atom without its number: cut before the first
// digit from 1 to 9 (C12 becomes C); kept whole when that would leave nothing.
std::string WithoutAtomNumber(const std::string& label) {
  const std::size_t p = label.find_first_of("123456789");
  if (p == std::string::npos || p == 0) return label;
  return label.substr(0, p);
}

}  // namespace

// Kinds 2 and 3: one line per vertex, "<v or label> <x> <y> [<z> ...] <j> ...".
// Each edge is taken from the line of its smaller end. A molecule ends after
// the line of its last atom.
bool NetworkReader::ReadAdjacencyLines(bool molecule) {
  net1& net = *net_;
  const std::uint32_t cell = net.NewDescriptionCell(" ");
  std::int32_t v = 0;
  std::string_view line;
  for (;;) {
    if (molecule && v >= n_) break;
    if (!NextLine(line)) {
      if (!molecule) break;
      st_.platform.ShowWarning("The molecule list ends after " + std::to_string(v) + " of the " +
                               std::to_string(n_) + " atoms of molecule " +
                               std::to_string(networksRead_) + "!");
      return Abandon();
    }
    if (Trimmed(line).empty()) continue;
    std::size_t pos = 0;
    const std::string token = NextToken(line, pos);
    if (molecule) {
      ++v;
    } else {
      std::int64_t number = 0;
      if (!native::ParseWholeNumber(token, number))
        return LineFailed({"Error in vertex label!"}, line);
      if (number < 1 || number > n_) return LineFailed({"Error: Dimension does not match!"}, line);
      v = static_cast<std::int32_t>(number);
    }
    datav& d = net.vd[static_cast<std::size_t>(v)];
    d.id = molecule && token == native::kEmptyAtomLabel ? std::string() : Decoded(token);
    d.x = RealOrZero(NextSignedField(line, pos));
    d.y = RealOrZero(NextSignedField(line, pos));
    d.koord = 0;
    ParseZAndExtraCoordinates(line, pos, net, v);
    d.opis = cell;
    for (;;) {
      const std::string word = NextWord(line, pos);
      if (word.empty()) break;
      std::int64_t j = 0;
      if (!SignedWhole(word, j)) return LineFailed({"Error in arcs/edges definition!"}, line);
      const std::int64_t magnitude = j < 0 ? -j : j;
      if (magnitude > n_) return LineFailed({"Error: Dimension does not match!"}, line);
      if (molecule) {
        if (j > v) Add(v, static_cast<std::int32_t>(j), 1, 1, true, 0);
      } else if (magnitude > v) {
        Add(v, static_cast<std::int32_t>(magnitude), 1, j < 0 ? -1 : 1, true, 0);
      }
    }
  }
  return true;
}

// Kind 3: a network per molecule, titled "... (<n>) [<k>]". After a molecule
// the lines up to the next title (a line ending with the file's extension) are
// passed over; the title must be followed by the atom count.
bool NetworkReader::ReadMoleculeList() {
  const std::string_view ext = MoleculeTitleEnding(fileName_);
  for (;;) {
    ++networksRead_;
    MakeNetwork(n_, 0);
    if (!ReadAdjacencyLines(true)) return false;
    Flush();
    TitleNetwork(" [" + std::to_string(networksRead_) + "]");
    std::string_view line;
    bool title = false;
    while (NextLine(line)) {
      if (EndsWithNoCase(line, ext)) {
        title = true;
        break;
      }
    }
    if (!title) return true;
    const std::string titleText(line);
    std::int64_t count = 0;
    if (!NextLine(line) || !native::ParseWholeNumber(Trimmed(line), count) || count < 1 ||
        count > 2147483647) {
      st_.platform.ShowWarning("Molecule " + std::to_string(networksRead_ + 1) +
                               " of the list has no atom count after its title " +
                               Shown(titleText) + "!");
      return Abandon();
    }
    if (!Fits(count, sizeof(linesp) + sizeof(datav), "vertices")) return Abandon();
    n_ = static_cast<std::int32_t>(count);
  }
}

// Kind 4: the title, header lines (the third gives the colour of the first
// bond), atom types, atoms up to ";BONDS", then the bonds by atom labels.
bool NetworkReader::ReadBallAndStick() {
  std::string_view line;
  while (src_->LineNumber() + 1 < titleLineNumber_ && NextLine(line)) {
  }
  MakeNetwork(n_, 0);
  net1& net = *net_;
  bool have = true;
  std::string bondDescription;
  for (int k = 1; k <= 6 && have; ++k) {
    have = NextLine(line);
    if (have && k == 3) {
      std::size_t pos = 0;
      NextToken(line, pos);
      const std::string a = NextToken(line, pos);
      const std::string b = NextToken(line, pos);
      const std::string e = NextToken(line, pos);
      bondDescription = " c " + a + " " + b + " " + e;
    }
  }
  // Atom types by their symbol (the first two characters, a one-letter
  // symbol followed by a blank); the first line of a symbol counts.
  TextMap<std::string> types;
  while (have && line.find('=') != std::string_view::npos) {
    std::string text(line);
    if (text.size() > 1 && text[1] == '=') text.insert(1, " ");
    const std::string symbol = text.substr(0, std::min<std::size_t>(2, text.size()));
    if (types.find(symbol) == types.end()) {
      std::size_t pos = text.find('=') + 1;
      const std::string size = NextToken(text, pos);
      std::string description = " x_fact " + size + " y_fact " + size + " ic";
      const std::size_t paren = text.find('(', pos);
      if (paren != std::string::npos) {
        pos = paren + 1;
        for (int c = 0; c < 3; ++c) description += " " + NextToken(text, pos);
      }
      types.emplace(symbol, std::move(description));
    }
    have = NextLine(line);
  }
  TextMap<std::int32_t> byLabel;  // the first atom of each label
  TextMap<std::uint32_t> cellOf;
  std::int32_t v = 0;
  while (have && !ContainsNoCase(line, ";BONDS")) {
    if (v < n_) {
      ++v;
      datav& d = net.vd[static_cast<std::size_t>(v)];
      std::string symbol(line.substr(0, std::min<std::size_t>(2, line.size())));
      if (symbol.size() == 2 && symbol[1] >= '1' && symbol[1] <= '9') symbol[1] = ' ';
      const std::size_t colon = line.find(':');
      const std::string_view label =
          Trimmed(colon == std::string_view::npos ? line : line.substr(0, colon));
      d.id = Decoded(label);
      byLabel.emplace(d.id, v);
      if (colon != std::string_view::npos) {
        std::size_t pos = colon + 1;
        d.x = RealOrZero(NextSignedField(line, pos));
        d.y = RealOrZero(NextSignedField(line, pos));
        d.z = RealOrZero(NextSignedField(line, pos));
      }
      auto type = types.find(symbol);
      const std::string description = type == types.end() ? std::string() : type->second;
      auto cell = cellOf.find(description);
      if (cell == cellOf.end()) cell = cellOf.emplace(description, net.NewDescriptionCell(description)).first;
      d.opis = cell->second;
    }
    have = NextLine(line);
  }
  bool first = true;
  if (have) {
    while (NextLine(line)) {
      std::size_t pos = 0;
      const std::string a = NextToken(line, pos);
      if (a.empty()) continue;
      const std::string b = NextToken(line, pos);
      const auto ia = byLabel.find(a), ib = byLabel.find(b);
      if (ia == byLabel.end() || ib == byLabel.end()) {
        ++badBonds_;
        continue;
      }
      kazlinelab node = 0;
      if (first && keepVertexData_) node = SharedLineNode(bondDescription);
      first = false;
      Add(ia->second, ib->second, 1, 1, true, node);
    }
  }
  for (std::int32_t k = 1; k <= n_; ++k) {
    datav& d = net.vd[static_cast<std::size_t>(k)];
    d.id = WithoutAtomNumber(d.id);
  }
  return true;
}

// Kind 7: the atom lines after the counts line, then bond lines whose
// characters 1-3 and 4-6 are the atoms, up to "M  END" (or the end of the
// file: the last bond counts as well).
bool NetworkReader::ReadMdlMol() {
  net1& net = *net_;
  const std::uint32_t cell = net.NewDescriptionCell("");
  std::string_view line;
  for (std::int32_t v = 1; v <= n_; ++v) {
    if (!NextLine(line)) {
      st_.platform.ShowWarning("The MDL MOL file ends after " + std::to_string(v - 1) +
                               " of its " + std::to_string(n_) + " atoms!");
      return Abandon();
    }
    datav& d = net.vd[static_cast<std::size_t>(v)];
    std::size_t pos = 0;
    d.x = RealOrZero(NextSignedField(line, pos));
    d.y = RealOrZero(NextSignedField(line, pos));
    d.koord = 0;
    ParseZAndExtraCoordinates(line, pos, net, v);
    d.id = Decoded(NextField(line, pos));
    d.opis = cell;
  }
  while (NextLine(line)) {
    if (line.rfind("M  END", 0) == 0 || line.rfind("$$$$", 0) == 0) break;
    if (Trimmed(line).empty()) continue;
    std::int64_t a = 0, b = 0;
    const bool numbers =
        line.size() >= 6 && native::ParseWholeNumber(Trimmed(line.substr(0, 3)), a) &&
        native::ParseWholeNumber(Trimmed(line.substr(3, 3)), b);
    if (!numbers) {
      // Property and alias lines ("M  CHG", "A    1", "V    1") are no bonds.
      const char c = line[0];
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) continue;
      ++badBonds_;
      continue;
    }
    if (a < 1 || a > n_ || b < 1 || b > n_) {
      ++badBonds_;
      continue;
    }
    Add(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), 1, 1, true, 0);
  }
  return true;
}

}  // namespace vexal::netread
