// Multiple relations.
#include "transform/relations.h"

#include <algorithm>
#include <cmath>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/netops.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/text.h"
#include "objects/partitions.h"
#include "transform/frame.h"

namespace vexal {

namespace {

// A line holds its relation number in the 16-bit nnum, so a larger number has to be refused before
// a cast to uint16_t: 65536 would wrap to 0.
constexpr std::int64_t kMaxRelation = 65535;

// Strips one pair of quotes, and only when both are there. The size test keeps a text of a single
// quote from counting that character as both ends.
std::string Unquoted(const std::string& quoted) {
  if (quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"')
    return quoted.substr(1, quoted.size() - 2);
  return quoted;
}

}  // namespace

// Entries come out in text order, and a number named twice appears twice. An entry whose field
// between the asterisks is no plain number is skipped.
std::vector<std::pair<std::int64_t, std::string>> RelationNameEntries(const std::string& mulnet) {
  std::vector<std::pair<std::int64_t, std::string>> out;
  std::size_t pos = 0;
  while ((pos = mulnet.find('*', pos)) != std::string::npos) {
    const std::string number = NextSignedField(mulnet, pos);  // between the asterisks
    const std::string name = NextSignedField(mulnet, pos);
    // At most 11 digits pass, so std::stoll below can neither overflow nor meet an empty or signed
    // field.
    bool digits = !number.empty() && number.size() < 12;
    for (char c : number) digits = digits && c >= '0' && c <= '9';
    if (digits) out.emplace_back(std::stoll(number), name);
  }
  return out;
}

// Sorts the lines by relation once with a counting sort, then builds one network per listed
// relation from its slice, instead of scanning all lines again for each relation.
void ExtractRelations(State& st, const std::string& listText) {
  BeginCommand(st, "Extracting relation(s)");
  // Holds on to the source, because the networks made below become current in its place.
  net1& source = *st.CurrentNetwork;
  RangeList ranges;
  ParseRangeList(listText, ranges);
  // The lines of each relation, in the order of the ring of all lines.
  std::vector<std::size_t> start(kMaxRelation + 2, 0);
  // Counts are kept one place up, so relation 65535 uses index 65536; hence the size kMaxRelation
  // + 2.
  ForEachLine(source, [&](linesp x) { ++start[source.L(x).nnum + 1u]; });
  // Afterwards the lines of relation r stand at start[r] up to, but not including, start[r + 1].
  // Lines with relations 2, 0, 2 give start 0, 1, 1, 3: relation 0 has place 0, relation 1 is
  // empty and relation 2 has places 1 and 2.
  for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<linesp> byRelation(start.back());
  {
    // The write positions advance in a copy, since start is still needed to delimit the slices.
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    ForEachLine(source, [&](linesp x) { byRelation[fill[source.L(x).nnum]++] = x; });
  }
  for (std::int64_t r = 0; r <= kMaxRelation; ++r) {
    if (start[r] == start[r + 1] || !InRangeList(r, ranges)) continue;
    net1* t = CopyNetworkAddVertices(st, source, 0, false);
    {
      LineAdder add(*t);
      for (std::size_t k = start[r]; k < start[r + 1]; ++k) {
        const lines& l = source.L(byRelation[k]);
        int tail, head;
        LineTailHead(l, tail, head);
        add.Add(tail, head, l.k, l.nnum, l.val, l.edge(), source.LineOpis(byRelation[k]));
      }
    }
    const std::string quoted = RelationLabel(r, source.mulnet);
    std::string label;
    if (!quoted.empty()) {
      t->mulnet = "*" + NumText(r) + "* " + quoted;
      label = " [" + std::string(Utf8Left(Unquoted(quoted), 15)) + "]";
    }
    SetTransformTitle(ResultFrame(source.oznaka_tabele, t),
                      "Relation :" + NumText(r) + label + " of N");
  }
  // One log line covers the whole list and names the last network made, or the source itself when
  // no listed relation has lines.
  LogLine(st, "N " + NumText(st.CurrentNetwork->oznaka_tabele) + " MULTEXTR " +
                  NumText(source.oznaka_tabele) + " " + listText + " (" +
                  NumText(st.CurrentNetwork->dimen) + ")");
  EndCommand(st);
}

// Finds the numbers in use, gives them new ones in increasing order, and rewrites the names and
// then the lines through the same table.
void CanonicalRelationNumbering(State& st, bool makeNew, bool zeroLegal) {
  BeginCommand(st, "Canonical numbering of relations");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  // Without lines no relation is in use, and the names stay as they are.
  if (net.l != NilLine) {
    std::vector<char> used(kMaxRelation + 1, 0);
    std::int64_t largest = 0;
    ForEachLine(net, [&](linesp x) {
      const int r = net.L(x).nnum;
      used[r] = 1;
      largest = std::max<std::int64_t>(largest, r);
    });
    // Relation 0 keeps its number unless it is a relation like the others.
    std::vector<std::int32_t> renumber(static_cast<std::size_t>(largest) + 1, 0);
    std::int32_t next = 1;
    // Relations 0, 3 and 7 become 0, 1 and 2, or 1, 2 and 3 when zeroLegal.
    for (std::int64_t r = zeroLegal ? 0 : 1; r <= largest; ++r)
      if (used[r]) renumber[r] = next++;
    // The names first: once the lines are renumbered nothing allocates.
    std::string names;
    // Names of relations without lines are dropped, except that of 0 when it keeps its number. The
    // test against largest must come before the lookups, as a name entry may carry a number past
    // the end of both tables.
    for (const auto& [r, name] : RelationNameEntries(net.mulnet)) {
      if (r == 0 && !zeroLegal) names += "*0* \"" + name + "\" ";
      else if (r <= largest && used[r]) names += "*" + NumText(renumber[r]) + "* \"" + name + "\" ";
    }
    ForEachLine(net, [&](linesp x) {
      lines& l = net.L(x);
      l.nnum = static_cast<std::uint16_t>(renumber[l.nnum]);
    });
    net.mulnet = std::move(names);
  }
  SetTransformTitle(f, "Canonical Relations Numbering of N");
  // The logged flag runs opposite to the parameter: 0 stands for zeroLegal, 1 for relation 0 kept
  // apart.
  LogTransform(st, f, "CANONREL", zeroLegal ? " 0" : " 1");
  EndCommand(st);
}

// Checks every value before the command begins, so a refusal leaves the network untouched.
bool LineValuesToRelationNumbers(State& st, bool makeNew) {
  const net1& s = *st.CurrentNetwork;
  std::string refusal;
  ForEachLine(s, [&](linesp x) {
    const double v = std::fabs(std::trunc(s.L(x).val));
    // Written as a negation so that NaN, which fails every comparison, is refused too. The
    // fraction is cut first: 65535.9 passes as 65535 and -3.7 as 3. Only the first bad value is
    // reported.
    if (refusal.empty() && !(v <= kMaxRelation))
      refusal = "The line value " + RealToStr(0, 4, s.L(x).val) +
                " gives no relation number (0..65535)!";
  });
  if (!refusal.empty()) {
    ShowWarning(st, refusal);
    return false;
  }
  BeginCommand(st, "Storing line values as relation numbers");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  // The old names belonged to the old numbers and would mislabel the new ones.
  net.mulnet.clear();
  ForEachLine(net, [&](linesp x) {
    lines& l = net.L(x);
    l.nnum = static_cast<std::uint16_t>(std::fabs(std::trunc(l.val)));
  });
  SetTransformTitle(f, "Relation Numbers obtained from Line Values of N");
  LogTransform(st, f, "LINVALTORELNUM");
  EndCommand(st);
  return true;
}

// Undoes LineValuesToRelationNumbers only for whole values that are not negative: -3.7 became
// relation 3 and comes back as 3.
void RelationNumbersToLineValues(State& st, bool makeNew) {
  BeginCommand(st, "Storing relation numbers as line values");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  ForEachLine(net, [&](linesp x) {
    lines& l = net.L(x);
    l.val = l.nnum;
  });
  SetTransformTitle(f, "Line Values obtained from Relation Numbers of N");
  LogTransform(st, f, "RELNUMTOLINVAL");
  EndCommand(st);
}

bool ChangeRelationNumberLabel(State& st, std::int32_t number, const std::string& listText,
                               const std::string& name, bool makeNew) {
  if (number < 0 || number > kMaxRelation) {
    ShowWarning(st, "The relation number " + NumText(number) + " is outside 0..65535!");
    return false;
  }
  BeginCommand(st, "Changing relation numbers and labels");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  RangeList ranges;
  ParseRangeList(listText, ranges);
  // The new relation names first: once the lines change nothing allocates.
  const std::string decoded = DecodeEntities(name);
  // The new entry goes in front and the existing ones stay, so a number that already had a name
  // then has two entries.
  std::string names = "*" + NumText(number) + "* \"" + decoded + "\" " + net.mulnet;
  bool changed = false;
  ForEachLine(net, [&](linesp x) {
    lines& l = net.L(x);
    if (!InRangeList(l.nnum, ranges)) return;
    l.nnum = static_cast<std::uint16_t>(number);
    changed = true;
  });
  // When no line is in a listed relation the names stay unchanged, though the title and the log
  // line are still written.
  if (changed) net.mulnet = std::move(names);
  SetTransformTitle(f, "Relation numbers " + listText + " changed to " + NumText(number) + " [" +
                           decoded + "] in N");
  // A double quote in the name would end it early on reading the line back.
  LogLine(st, "N " + NumText(net.oznaka_tabele) + " CHRELNUMLAB " + NumText(f.source) + " " +
                  listText + " " + NumText(number) + " \"" +
                  ReplaceChar(EncodeEntities(decoded), "\"", "&#34;") + "\"");
  EndCommand(st);
  return true;
}

bool PartitionToMultipleRelations(State& st, bool makeNew) {
  const net1& s = *st.CurrentNetwork;
  const clu1* c = st.CurrentPartition;
  // The partition is indexed by the vertex numbers of the line ends, so the sizes must agree.
  if (c == nullptr || c->dimen != s.dimen) {
    ShowWarning(st, "Network and Partition of equal size needed!");
    return false;
  }
  std::string refusal;
  ForEachLine(s, [&](linesp x) {
    const lines& l = s.L(x);
    const std::int32_t k = c->p[l.i()];
    // Only a class with a line inside it becomes a relation number, so a class such as 70000 is
    // accepted as long as its lines all lead to other classes.
    if (refusal.empty() && k == c->p[l.j()] && (k < 0 || k > kMaxRelation))
      refusal = "The class " + NumText(k) + " of vertex " + NumText(l.i()) +
                " is no relation number (0..65535)!";
  });
  if (!refusal.empty()) {
    ShowWarning(st, refusal);
    return false;
  }
  BeginCommand(st, "Transforming network to a multiple relation network according to partition");
  TransformFrame f = BeginTransform(st, makeNew);
  net1& net = *f.net;
  ForEachLine(net, [&](linesp x) {
    lines& l = net.L(x);
    const std::int32_t k = c->p[l.i()];
    // Ends in classes 4 and 4 give relation 4, ends in 4 and 5 give 0. Lines inside class 0 also
    // get 0 and cannot be told from lines between classes.
    l.nnum = static_cast<std::uint16_t>(k == c->p[l.j()] ? k : 0);
  });
  SetTransformTitle(f, "Multiple relations network obtained from N",
                    " using C" + NumText(c->oznaka_tabele));
  LogTransform(st, f, "PARTTOMRN", " " + NumText(c->oznaka_tabele));
  EndCommand(st);
  return true;
}

// Turns each line into a triangle of its tail, its head and the vertex of its relation, after
// checking that there is no relation 0 and that the output fits.
bool MultipleRelationsToThreeMode(State& st) {
  const net1& s = *st.CurrentNetwork;
  bool zero = false;
  int largest = 0;
  ForEachLine(s, [&](linesp x) {
    const int r = s.L(x).nnum;
    zero = zero || r == 0;
    largest = std::max(largest, r);
  });
  if (zero) {
    ShowWarning(st, "Lines of relation 0 cannot be placed in a 3-Mode network!");
    return false;
  }
  // The product is formed in 64 bits so that three times the line count cannot overflow an int.
  if (!OutputFits(st, 3 * static_cast<std::uint64_t>(s.LineCount()))) return false;
  BeginCommand(st, "Transforming multirelational network to 3-Mode network");
  const int n = s.dimen;
  const bool twoMode = s.dimen2 > 0;
  // With n = 5 and relations up to 3, a 1-mode network has the copies at 6..10 and the relations
  // at 11..13; a 2-mode network needs no copies and has the relations at 6..8.
  const int relationBase = twoMode ? n : 2 * n;  // relation r is vertex relationBase + r
  // Every number up to the largest gets a vertex, even one without lines.
  net1* t = CopyNetworkAddVertices(st, s, relationBase - n + largest, false);
  if (t->HasVertexData()) {
    if (!twoMode) {
      VertexCopier copier(*t, *t);
      for (int v = 1; v <= n; ++v) copier.Copy(v, n + v);
    }
    for (int r = 1; r <= largest; ++r)
      t->vd[relationBase + r].id = Unquoted(RelationLabel(r, s.mulnet));
  }
  t->dimen2 = 0;
  // All lines of the result get relation 1, so the old names no longer apply.
  t->mulnet.clear();
  {
    LineAdder add(*t);
    ForEachLine(s, [&](linesp x) {
      const lines& l = s.L(x);
      const kazlinelab opis = s.LineOpis(x);
      int tail, head;
      LineTailHead(l, tail, head);
      // In a 1-mode network the head moves to its copy. With n = 5, an arc from 2 to 4 in relation
      // 3 becomes 2 to 9, 2 to 13 and 9 to 13, each with the full value.
      const int h = twoMode ? head : n + head;
      const int rel = relationBase + l.nnum;
      add.Add(tail, h, l.k, 1, l.val, l.edge(), opis);
      add.Add(tail, rel, l.k, 1, l.val, l.edge(), opis);
      add.Add(h, rel, l.k, 1, l.val, l.edge(), opis);
    });
  }
  const TransformFrame f = ResultFrame(s.oznaka_tabele, t);
  SetTransformTitle(f, "3-Mode Network obtained from Multiple relations network N");
  clu1* p = NewPartition(st, t->dimen, true);
  // The row limit comes from the source's dimen2, as that of the result was set to 0 above.
  for (int v = 1; v <= t->dimen; ++v)
    p->p[v] = v > relationBase ? 3 : twoMode ? (v <= s.dimen2 ? 1 : 2) : (v <= n ? 1 : 2);
  p->vsebina = NumText(p->oznaka_tabele) + ". 3-Mode Partition of N" + NumText(t->oznaka_tabele) +
               " (" + NumText(t->dimen) + ")";
  LogTransform(st, f, "MRNTO3MODE");
  EndCommand(st);
  return true;
}

}  // namespace vexal
