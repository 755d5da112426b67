// GEDCOM files as genealogical networks: the Ore graph (a vertex per
// individual, parent arcs and spouse edges), the P-graph (a vertex per couple
// or single individual, arcs from a person to the couple of its parents) and
// the bipartite P-graph (individuals and families as vertices).
//
// A record begins at a line of level 0; "0 @<prefix><number>@ INDI" and
// "0 @<prefix><number>@ FAM" are the records read, numbered by the whole
// number in their identifier. A link naming a number above every
// individual's (for families: above every record's) ends the reading with
// "Error, value too big!" and the line; one naming a number that no record
// has below that adds nothing and is counted.
#include <algorithm>
#include <limits>

#include "core/bracket.h"
#include "core/state.h"
#include "files/netread_impl.h"
#include "objects/partitions.h"
#include "objects/vectors.h"

namespace vexal::netread {

namespace {

// Stands for "no usable year". It is handed around unchanged and compared exactly, so an event
// without a date is skipped instead of being stored.
constexpr double kMissing = 999999998.0;

}  // namespace

// What Parse finds in one line. The tag is a copy and outlives the line, but rest is a plain
// offset and must be used with the same line that was parsed.
struct GedcomLine {
  bool levelZero = false;
  bool record = false;     // "0 @..@ <tag>"
  std::string tag;         // upper case: the record's tag, or the line's tag
  std::int64_t number = 0; // record lines: the record number
  std::size_t rest = 0;    // byte offset after the tag
};

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = netread::Upper(c);
  return s;
}

// Splits a line into level, tag and the place where its value starts. "0 @I12@ INDI" gives a
// record with tag INDI and number 12; "1 NAME Ann" gives tag NAME and no record; "0 HEAD" is level
// zero but no record, so the readers leave the record they were in.
GedcomLine Parse(std::string_view line) {
  GedcomLine g;
  std::size_t pos = 0;
  const std::string level = NextWord(line, pos);
  g.levelZero = level == "0";
  std::size_t after = pos;
  const std::string second = NextWord(line, after);
  if (g.levelZero && !second.empty() && second[0] == '@') {
    g.record = true;
    g.tag = Upper(NextWord(line, after));
    bool ok = true;
    // pos still stands before the identifier, because the words were taken with the copy in after;
    // the number is therefore searched from the "@" on. An unreadable or too large number becomes
    // -1.
    g.number = ParseIntegerAt(line, pos, 0, std::numeric_limits<std::int32_t>::max(), ok);
    if (!ok) g.number = -1;
  } else {
    g.tag = Upper(second);
  }
  g.rest = after;
  return g;
}

// The text after the tag, leading blanks skipped.
std::string_view Rest(std::string_view line, const GedcomLine& g) {
  // The offset is limited to the line's length because substr throws when it starts beyond the
  // end.
  std::size_t p = std::min(g.rest, line.size());
  while (p < line.size() && line[p] == ' ') ++p;
  return line.substr(p);
}

// The number of the individual or family a link line names (0 when none).
std::int64_t LinkNumber(std::string_view line, const GedcomLine& g) {
  bool ok = true;
  const std::int64_t v =
      ParseIntegerAt(line, g.rest, 0, std::numeric_limits<std::int32_t>::max(), ok);
  // The -1 for a number that does not fit is a signal of its own: Individual passes it on and the
  // callers then stop with ValueTooBig, while 0 just counts as a link to nobody.
  return ok ? v : -1;
}

// The year of a DATE line: the last run of digits after the sixth character;
// negative after a "-" that follows no digit; 1..19 are centuries, 20..199
// decades. Missing when there are no such digits.
double GedcomYear(std::string_view line) {
  // Scans backwards, so the last number wins: "2 DATE 12 MAR 1850" gives 1850, not 12. Stopping at
  // position 6 keeps the level digit of "2 DATE" from being taken for a year.
  std::size_t e = line.size();
  while (e > 6 && !(line[e - 1] >= '0' && line[e - 1] <= '9')) --e;
  if (e <= 6) return kMissing;
  std::size_t s = e;
  while (s > 6 && line[s - 1] >= '0' && line[s - 1] <= '9') --s;
  // Longer runs of digits are treated as no year.
  if (e - s > 9) return kMissing;
  double year = 0;
  for (std::size_t k = s; k < e; ++k) year = year * 10 + (line[k] - '0');
  // Short years are scaled up: 18 becomes 1800 and 185 becomes 1850, while 0 and anything from 200
  // on stay as they are.
  if (year >= 1 && year <= 19) year *= 100;
  else if (year >= 20 && year <= 199) year *= 10;
  // A dash after a digit separates two years, so "1850-1860" gives 1860; a dash after a blank is a
  // sign. The sign is applied last, so the scaling above sees a positive number.
  if (s >= 1 && line[s - 1] == '-' && (s < 2 || !(line[s - 2] >= '0' && line[s - 2] <= '9')))
    year = -year;
  return year;
}

// A name as the networks show it: double quotes become "-".
std::string NameText(std::string_view rest) { return ReplaceChar(rest, '"', '-'); }

// Makes a vector of n values, all missing, so that a vertex for which the file gives nothing stays
// missing. The title is built from the vector's own number and the network's, such as "3. Year of
// Birth in N1 (120)".
vec* MissingVector(State& st, int n, const std::string& what, std::int32_t network) {
  vec* v = NewVector(st, n);
  FillRealArrayMissing(v->p, n);
  v->vsebina = std::to_string(v->oznaka_tabele) + ". " + what + " in N" +
               std::to_string(network) + " (" + std::to_string(n) + ")";
  return v;
}

}  // namespace

// Looks one line ahead for the DATE belonging to an event. On return, line and have already
// describe the next line to be handled, whether or not a DATE was found, so the caller must go on
// without calling NextLine again or it would lose a line.
double NetworkReader::YearOfNextLine(std::string_view& line, bool& have) {
  std::string_view next;
  have = NextLine(next);
  if (have && Parse(next).tag == "DATE") {
    const double year = GedcomYear(next);
    have = NextLine(line);
    return year;
  }
  // The line that was no DATE is handed back to the caller's loop, since it may be a tag that
  // matters itself.
  line = next;
  return kMissing;
}

// Turns a record number into a vertex: -1 when the number is above every individual's, 0 when no
// individual has it (counted in missingPersons_), otherwise the vertex. Callers must test for both
// before using the result as an index. ReadGedcom has to set gedcomLargestIndividual_ first.
std::int32_t NetworkReader::Individual(const std::vector<std::int32_t>& vertexOf,
                                       std::int64_t number) {
  if (number < 0 || number > gedcomLargestIndividual_) return -1;
  const std::int32_t v = number > 0 ? vertexOf[static_cast<std::size_t>(number)] : 0;
  if (v == 0) ++missingPersons_;
  return v;
}

bool NetworkReader::ValueTooBig(std::string_view line) {
  return LineFailed({"Error, value too big!"}, line);
}

// Handles the lines of an individual that the Ore graph and the bipartite P-graph treat alike.
// True means that line has already been moved on by YearOfNextLine and the caller must not read
// another; false, also returned after NAME and SEX, means the caller reads the next line.
bool NetworkReader::IndividualLine(const GedcomLine& g, std::string_view& line, bool& have,
                                   std::int32_t v, const IndividualData& data) {
  datav& d = net_->vd[static_cast<std::size_t>(v)];
  if (g.tag == "NAME") {
    d.id = Decoded(NameText(Rest(line, g)));
  } else if (g.tag == "SEX") {
    std::size_t p = 0;
    // Just the word "F" gives the woman's shape; any other value gives the man's. Without a SEX
    // line the vertex keeps the description it was made with.
    d.opis = NextWord(Rest(line, g), p) == "F" ? data.woman : data.man;
  } else if (g.tag == "BIRT" || g.tag == "DEAT") {
    vec* years = g.tag == "BIRT" ? data.birth : data.death;
    const double y = YearOfNextLine(line, have);
    // An event without a year leaves an earlier one in place; a later event with a year replaces
    // it.
    if (y != kMissing) years->p[static_cast<std::size_t>(v)] = y;
    return true;
  }
  return false;
}

// Builds the table from record number to vertex, with 0 for numbers without an individual. The
// k-th entry of gedcomIndividuals_ belongs to vertex k, and the first use of a number wins:
// numbers 7, 3, 7 give vertex 1 for 7 and vertex 2 for 3, and no link leads to vertex 3. The
// reading loops must number the INDI records in the same order.
std::vector<std::int32_t> NetworkReader::IndividualVertices() const {
  std::vector<std::int32_t> vertexOf(static_cast<std::size_t>(gedcomLargest_) + 1, 0);
  const std::size_t count = std::min<std::size_t>(gedcomIndividuals_.size(), static_cast<std::size_t>(n_));
  for (std::size_t k = 0; k < count; ++k) {
    const std::int32_t number = gedcomIndividuals_[k];
    if (number > 0 && vertexOf[static_cast<std::size_t>(number)] == 0)
      vertexOf[static_cast<std::size_t>(number)] = static_cast<std::int32_t>(k + 1);
  }
  return vertexOf;
}

// Checks that tables indexed by record number can be made, then picks the kind of network. The
// size depends on the largest number and not on the count of records, so a small file with one
// huge identifier can fail here.
bool NetworkReader::ReadGedcom() {
  // Arrays indexed by record number (individuals and families).
  if (gedcomLargest_ > 2147483646 || !MemoryAllows(gedcomLargest_, 2 * sizeof(std::int32_t))) {
    st_.platform.ShowWarning("Error, value too big!");
    st_.platform.ShowMessage("Error in line: " + Shown(headerLine_));
    return Abandon();
  }
  // Must be ready before a reader starts, because the link checks in Individual and in the
  // P-graph's first pass compare with it.
  gedcomLargestIndividual_ = 0;
  for (const std::int32_t number : gedcomIndividuals_)
    gedcomLargestIndividual_ = std::max<std::int64_t>(gedcomLargestIndividual_, number);
  const Options& o = st_.options;
  // The bipartite option has an effect only when the P-graph is chosen as well.
  if (!o.GedcomPgraph) return ReadGedcomOreGraph();
  if (!o.GedcomBipartite) return ReadGedcomPGraph();
  return ReadGedcomBipartitePGraph();
}

// Reads the file once, making vertices and lines as the records come. Parent arcs run from parent
// to child in relation 1, or in 1 and 2 when fathers and mothers are kept apart; couples are
// joined by an edge in relation 3.
bool NetworkReader::ReadGedcomOreGraph() {
  const Options& o = st_.options;
  const bool bySex = o.OreSexRelations;
  net1& net = *MakeNetwork(n_, 0);
  const std::int32_t number = net.oznaka_tabele;
  net.mulnet = bySex ? "*1* Father *2* Mother *3* Spouse" : "*1* Parent *3* Spouse";
  // The two shapes are stored once and the vertices refer to them by cell number. That number also
  // serves as the mark of the sex when the gender partition is made at the end.
  const std::uint32_t woman = net.NewDescriptionCell(" ellipse");
  const std::uint32_t man = net.NewDescriptionCell(" triangle");
  clu1* brothers = NewPartition(st_, n_, true);
  vec* indiNumbers = MissingVector(st_, n_, "INDI Numbers", number);
  vec* birth = MissingVector(st_, n_, "Year of Birth", number);
  vec* marriage = MissingVector(st_, n_, "Year of Marriage", number);
  vec* death = MissingVector(st_, n_, "Year of Death", number);

  const kazlinelab solid = bySex ? SharedLineNode(" p Solid ") : 0;
  const kazlinelab dots = bySex ? SharedLineNode(" p Dots ") : 0;
  const kazlinelab spouse = SharedLineNode(bySex ? " k1 -4 p Solid " : " k1 -4");
  // Without relations by sex, mothers' arcs join the fathers' in relation 1.
  const std::int32_t motherRelation = bySex ? 2 : 1;

  const std::vector<std::int32_t> vertexOf = IndividualVertices();
  auto person = [&](std::int64_t k) { return Individual(vertexOf, k); };
  enum class Record { None, Individual, Family } record = Record::None;
  std::int32_t v = 0, current = 0, husband = 0, wife = 0;
  std::int32_t family = 0;
  std::vector<std::int32_t> children;
  std::string_view line;
  bool have = NextLine(line);
  while (have) {
    const GedcomLine g = Parse(line);
    if (g.levelZero) {
      record = Record::None;
      // Individuals beyond the n_ vertices that were made are passed over, which keeps every index
      // below within the arrays.
      if (g.record && g.tag == "INDI" && v < n_) {
        record = Record::Individual;
        current = ++v;
        indiNumbers->p[static_cast<std::size_t>(current)] = static_cast<double>(g.number);
      } else if (g.record && g.tag == "FAM") {
        record = Record::Family;
        // A family whose number could not be read becomes 0, so the class number in the
        // brothers/sisters partition is never negative.
        family = static_cast<std::int32_t>(std::max<std::int64_t>(g.number, 0));
        husband = wife = 0;
        children.clear();
      }
      have = NextLine(line);
      continue;
    }
    if (record == Record::Individual) {
      // IndividualLine has already fetched the next line when it returns true, so the read at the
      // end of the loop must be skipped.
      if (IndividualLine(g, line, have, current, {woman, man, birth, death})) continue;
    } else if (record == Record::Family) {
      if (g.tag == "HUSB" || g.tag == "WIFE") {
        const bool isHusband = g.tag == "HUSB";
        const std::int32_t p = person(LinkNumber(line, g));
        if (p < 0) return ValueTooBig(line);
        if (p != 0) {
          (isHusband ? husband : wife) = p;
          const std::int32_t other = isHusband ? wife : husband;
          // The edge is made by whichever of the two lines comes second, so one HUSB and one WIFE
          // line give one edge in either order.
          if (other != 0) Add(husband, wife, 3, 3, true, spouse);
          // Every child named so far gets its parent, whatever the order of
          // the lines of the record.
          for (std::int32_t c : children)
            Add(p, c, isHusband ? 1 : motherRelation, isHusband ? 1 : motherRelation, false,
                isHusband ? solid : dots);
        }
      } else if (g.tag == "CHIL") {
        const std::int32_t c = person(LinkNumber(line, g));
        if (c < 0) return ValueTooBig(line);
        if (c != 0) {
          // Gives the child the parents known so far; a parent named later adds its own arc
          // through the children list. For the order HUSB, CHIL, WIFE the father's arc is made
          // here and the mother's at the WIFE line, so neither is doubled.
          if (husband != 0) Add(husband, c, 1, 1, false, solid);
          if (wife != 0) Add(wife, c, motherRelation, motherRelation, false, dots);
          children.push_back(c);
          // The family number is the class, so children of one family share it. A child named in
          // several families keeps the last one.
          brothers->p[static_cast<std::size_t>(c)] = family;
        }
      } else if (g.tag == "MARR") {
        const double y = YearOfNextLine(line, have);
        if (y != kMissing) {
          // The year goes to the spouses already named in this record. A person with several
          // marriages keeps the last dated one.
          if (husband != 0) marriage->p[static_cast<std::size_t>(husband)] = y;
          if (wife != 0) marriage->p[static_cast<std::size_t>(wife)] = y;
        }
        continue;
      }
    }
    have = NextLine(line);
  }
  Flush();

  if (o.OreGodparents && !ReadGedcomGodparents()) return false;

  brothers->vsebina = std::to_string(brothers->oznaka_tabele) + ". Brothers/sisters partition of N" +
                      std::to_string(number) + " (" + std::to_string(n_) + ")";
  // Derived from the shapes set by the SEX lines: 2 for the woman's shape, 1 for everything else,
  // which includes persons without a SEX line.
  clu1* gender = NewPartition(st_, n_, true);
  for (std::int32_t k = 1; k <= n_; ++k)
    gender->p[static_cast<std::size_t>(k)] = net.vd[static_cast<std::size_t>(k)].opis == woman ? 2 : 1;
  gender->vsebina = std::to_string(gender->oznaka_tabele) + ". Gender partition of N" +
                    std::to_string(number) + " (" + std::to_string(n_) + ")";
  return true;
}

// Godparents: an ASSO line of an individual followed by a TYPE line naming
// INDI gives an arc from the individual to the one named.
bool NetworkReader::ReadGedcomGodparents() {
  net1& net = *net_;
  const bool bySex = st_.options.OreSexRelations;
  net.mulnet += bySex ? " *4* Godfather *5* Godmother" : " *4* Godparent";
  // This is a second pass over the file. If it cannot be started, the Ore graph is kept without
  // godparent arcs.
  if (!Rewind()) return true;
  const std::vector<std::int32_t> vertexOf = IndividualVertices();
  std::vector<std::pair<std::int64_t, std::int32_t>> asso;  // (named record, from vertex)
  std::int32_t v = 0, current = 0;
  std::string_view line;
  bool have = NextLine(line);
  while (have) {
    const GedcomLine g = Parse(line);
    if (g.levelZero) {
      current = 0;
      // Must count the records just as ReadGedcomOreGraph does, otherwise the arcs would start at
      // the wrong persons.
      if (g.record && g.tag == "INDI" && v < n_) current = ++v;
      have = NextLine(line);
      continue;
    }
    if (current != 0 && g.tag == "ASSO") {
      const std::int64_t named = LinkNumber(line, g);
      // Kept for the message: reading the next line reuses the line's room.
      const std::string beyond =
          named < 0 || named > gedcomLargestIndividual_ ? std::string(line) : std::string();
      std::string_view next;
      have = NextLine(next);
      if (have) {
        const GedcomLine t = Parse(next);
        if (t.tag == "TYPE" && Upper(std::string(Rest(next, t))).find("INDI") != std::string::npos) {
          // The limit is tested only once the TYPE line has shown that an individual is meant;
          // associations of other types may name any number.
          if (!beyond.empty()) return ValueTooBig(beyond);
          asso.emplace_back(named, current);
          have = NextLine(line);
          continue;
        }
        // A line that is not the wanted TYPE goes back to the loop, so an ASSO directly after
        // another ASSO is still handled.
        line = next;
      }
      continue;
    }
    have = NextLine(line);
  }
  for (const auto& [named, from] : asso) {
    const std::int32_t to = Individual(vertexOf, named);
    // Numbers that are too large were refused while collecting, so the remaining case is 0, a
    // person without a record.
    if (to == 0) continue;
    const bool isWoman =
        net.VertexDescription(from).find("ellipse") != std::string::npos;
    // The sex of the vertex where the arc starts decides between the two relations; without
    // relations by sex all arcs go into 4.
    const std::int32_t relation = bySex && isWoman ? 5 : 4;
    Add(from, to, relation, relation, false, 0);
  }
  Flush();
  return true;
}

// Works in two passes. The first numbers the vertices and checks the links, because the network's
// size must be known before it is made; the second collects each individual and writes labels,
// values and arcs. Both passes must meet the INDI records in the same order, as ownVertex is
// matched to them by position.
bool NetworkReader::ReadGedcomPGraph() {
  const Options& o = st_.options;
  const std::size_t size = static_cast<std::size_t>(gedcomLargest_) + 1;
  std::vector<std::int32_t> familyVertex(size, 0);
  std::vector<std::int32_t> ownVertex;  // per individual record, in order: own vertex or 0
  std::int64_t individuals = 0, couples = 0, multiple = 0;
  {
    std::int32_t count = 0;
    bool inIndividual = false, hasFams = false, inFamily = false, husband = false, wife = false;
    bool warned = false;
    auto close = [&]() {
      // Decided when the record ends, since a FAMS line may stand anywhere in it. Whoever has a
      // FAMS line is shown by the couple's vertex and gets 0. Example: person 1 with FAMS, person
      // 2 without, then family 1 give ownVertex {0, 1}, familyVertex[1] = 2 and two vertices.
      if (inIndividual) ownVertex.push_back(hasFams ? 0 : ++count);
      if (inFamily && husband && wife) ++couples;
      inIndividual = inFamily = false;
    };
    std::string_view line;
    while (NextLine(line)) {
      const GedcomLine g = Parse(line);
      if (g.levelZero) {
        close();
        if (g.record && g.tag == "INDI") {
          inIndividual = true;
          hasFams = false;
          ++individuals;
        } else if (g.record && g.tag == "FAM") {
          inFamily = true;
          husband = wife = false;
          if (g.number > 0 && g.number <= gedcomLargest_)
            familyVertex[static_cast<std::size_t>(g.number)] = ++count;
          // The identifier must be a whole number: "@F12a@" would share the
          // number of "@F12@".
          const std::size_t at = line.find('@');
          std::size_t p = at == std::string_view::npos ? line.size() : at + 1;
          while (p < line.size() && !(line[p] >= '0' && line[p] <= '9') && line[p] != '@') ++p;
          while (p < line.size() && line[p] >= '0' && line[p] <= '9') ++p;
          // The scan skips the letters before the number and then its digits, and should end at
          // the closing "@". For "@F12a@" it ends at "a" and warns, once per file.
          if (!warned && p < line.size() && line[p] != '@') {
            warned = true;
            st_.platform.ShowWarning(
                "Family identifiers must be single integers! Genealogy could be wrong!");
          }
        }
        continue;
      }
      // Links are followed in the second pass, after the network is made:
      // one that names no record is refused before anything is made.
      const bool individualLink = inFamily && (g.tag == "HUSB" || g.tag == "WIFE" || g.tag == "CHIL");
      const bool familyLink = inIndividual && (g.tag == "FAMS" || g.tag == "FAMC");
      if (individualLink || familyLink) {
        const std::int64_t k = LinkNumber(line, g);
        if (k < 0 || k > (familyLink ? gedcomLargest_ : gedcomLargestIndividual_))
          return ValueTooBig(line);
      }
      if (inIndividual && g.tag == "FAMS") {
        // Counts the marriages after a person's first: three FAMS lines add 2.
        if (hasFams) ++multiple;
        hasFams = true;
      } else if (inFamily && g.tag == "HUSB") {
        husband = true;
      } else if (inFamily && g.tag == "WIFE") {
        wife = true;
      }
    }
    // No line of level 0 follows the last record, so it is closed here.
    close();
    n_ = count;
  }
  // Counts those outside couples. Every couple has two places, and a further marriage fills a
  // place with someone already counted: 5 individuals, 2 couples and 1 multiple marriage give 5 +
  // 1 - 4 = 2.
  ReportLine(st_, IntToStrWidth(individuals + multiple - 2 * couples, 10) + " individuals.");
  ReportLine(st_, IntToStrWidth(couples, 10) + " families.");
  ReportLine(st_, IntToStrWidth(multiple, 10) + " multiple marriages.");
  if (n_ < 1) {
    st_.platform.ShowWarning("No vertices found in file " + fileName_ + "!");
    return Abandon();
  }

  net1& net = *MakeNetwork(n_, 0);
  const std::int32_t number = net.oznaka_tabele;
  net.mulnet = "*1* Son *2* Daughter";
  const std::uint32_t womanCell = net.NewDescriptionCell(" ellipse");
  const std::uint32_t manCell = net.NewDescriptionCell(" triangle");
  // Men and women have separate vectors because a couple's vertex carries the values of two
  // persons.
  vec* birthMen = MissingVector(st_, n_, "Year of Birth of Men", number);
  vec* birthWomen = MissingVector(st_, n_, "Year of Birth of Women", number);
  vec* marriage = MissingVector(st_, n_, "Year of Marriage", number);
  vec* deathMen = MissingVector(st_, n_, "Year of Death of Men", number);
  vec* deathWomen = MissingVector(st_, n_, "Year of Death of Women", number);
  vec* indiMen = MissingVector(st_, n_, "INDI Number of Men", number);
  vec* indiWomen = MissingVector(st_, n_, "INDI Number of Women", number);
  vec* famcMen = MissingVector(st_, n_, "FAMC Number of Men", number);
  vec* famcWomen = MissingVector(st_, n_, "FAMC Number of Women", number);
  vec* famsNumber = MissingVector(st_, n_, "FAMS Number", number);
  if (!Rewind()) return Abandon();

  const kazlinelab solid = SharedLineNode(" p Solid ");
  const kazlinelab dots = SharedLineNode(" p Dots ");
  // Marks family vertices that already carry one spouse's name, so the next name is joined to it
  // instead of replacing it.
  std::vector<std::uint8_t> named(static_cast<std::size_t>(n_) + 1, 0);

  // The individual being read.
  struct Person {
    // Set while an INDI record is open; store does nothing without it, as at the first line of
    // level 0 or after a family.
    bool active = false;
    std::int64_t record = 0;
    std::string name;
    bool woman = false;
    double birth = kMissing, death = kMissing;
    std::vector<std::int64_t> fams;         // family numbers
    std::vector<std::int32_t> famcVertices;
    std::int64_t famc = 0;                  // the first FAMC family number
  } p;
  // Position of the current individual in ownVertex.
  std::size_t ordinal = 0;
  std::vector<std::int32_t> vertices;
  // Gives 0 for a family without a record and counts the link as missing. The range test is needed
  // because a link without a number arrives as 0.
  auto family = [&](std::int64_t k) -> std::int32_t {
    const std::int32_t f =
        k > 0 && k <= gedcomLargest_ ? familyVertex[static_cast<std::size_t>(k)] : 0;
    if (f == 0) ++missingPersons_;
    return f;
  };
  // Writes out the collected individual once the record is complete, because name, sex and family
  // links may come in any order and all are needed together.
  auto store = [&]() {
    if (!p.active) return;
    vertices.clear();
    std::vector<std::int64_t> famsOf;
    for (std::int64_t k : p.fams) {
      const std::int32_t f = family(k);
      if (f == 0) continue;
      vertices.push_back(f);
      famsOf.push_back(k);
      datav& d = net.vd[static_cast<std::size_t>(f)];
      // The man's name comes first whichever spouse is read first: a second woman's name is
      // appended and a second man's is put in front, so both orders give "John & Mary".
      if (!named[static_cast<std::size_t>(f)]) {
        d.id = p.name;
        named[static_cast<std::size_t>(f)] = 1;
      } else if (p.woman) {
        d.id += " & " + p.name;
      } else {
        d.id = p.name + " & " + d.id;
      }
    }
    const std::int32_t own = ordinal < ownVertex.size() ? ownVertex[ordinal] : 0;
    // Single persons alone have a vertex with their own name and shape. If a person has FAMS links
    // but none of those families has a record, there is no vertex to write to.
    if (p.fams.empty() && own != 0) {
      vertices.push_back(own);
      datav& d = net.vd[static_cast<std::size_t>(own)];
      d.id = p.name;
      d.opis = p.woman ? womanCell : manCell;
    }
    for (std::size_t k = 0; k < vertices.size(); ++k) {
      const std::size_t q = static_cast<std::size_t>(vertices[k]);
      if (p.birth != kMissing) (p.woman ? birthWomen : birthMen)->p[q] = p.birth;
      if (p.death != kMissing) (p.woman ? deathWomen : deathMen)->p[q] = p.death;
      (p.woman ? indiWomen : indiMen)->p[q] = static_cast<double>(p.record);
      if (p.famc > 0) (p.woman ? famcWomen : famcMen)->p[q] = static_cast<double>(p.famc);
      // famsOf runs parallel to the family vertices in vertices; a single person's own vertex has
      // no entry there, and its FAMS number stays missing.
      if (k < famsOf.size()) famsNumber->p[q] = static_cast<double>(famsOf[k]);
    }
    const std::int32_t relation = p.woman ? 2 : 1;
    const std::string pattern = p.woman ? " p Dots " : " p Solid ";
    // Every vertex of the person is linked to every parents' couple, so someone married twice with
    // one FAMC family gives two arcs.
    for (std::int32_t parents : p.famcVertices)
      for (std::int32_t q : vertices) {
        // With labels, each arc's description contains the person's name, so the two shared
        // descriptions cannot be used.
        if (o.GedcomPgraphLabels) {
          Flush();
          AddLine(net, q, parents, -1, relation, relation, false,
                  " l \"" + p.name + "\"" + pattern, 0);
        } else {
          Add(q, parents, relation, relation, false, p.woman ? dots : solid);
        }
      }
    // Advances for every individual, including those without a vertex, to stay in step with the
    // first pass.
    ++ordinal;
    p = Person();
  };

  enum class Record { None, Individual, Family } record = Record::None;
  std::int32_t familyNow = 0;
  std::string_view line;
  bool have = NextLine(line);
  while (have) {
    const GedcomLine g = Parse(line);
    if (g.levelZero) {
      // The finished individual must be stored before p is filled for the new record.
      store();
      record = Record::None;
      if (g.record && g.tag == "INDI") {
        record = Record::Individual;
        p.active = true;
        p.record = g.number;
      } else if (g.record && g.tag == "FAM") {
        record = Record::Family;
        familyNow = g.number > 0 && g.number <= gedcomLargest_
                        ? familyVertex[static_cast<std::size_t>(g.number)]
                        : 0;
      }
      have = NextLine(line);
      continue;
    }
    if (record == Record::Individual) {
      if (g.tag == "NAME") {
        p.name = Decoded(NameText(Rest(line, g)));
      } else if (g.tag == "SEX") {
        std::size_t q = 0;
        p.woman = NextWord(Rest(line, g), q) == "F";
      } else if (g.tag == "FAMS") {
        // Only collected here; store looks the families up and counts those without a record.
        p.fams.push_back(LinkNumber(line, g));
      } else if (g.tag == "FAMC") {
        const std::int64_t k = LinkNumber(line, g);
        const std::int32_t f = family(k);
        if (f != 0) p.famcVertices.push_back(f);
        // The first number above zero is kept as the FAMC value, even if that family has no
        // record.
        if (p.famc == 0 && k > 0) p.famc = k;
      } else if (g.tag == "BIRT" || g.tag == "DEAT") {
        const double y = YearOfNextLine(line, have);
        if (y != kMissing) (g.tag == "BIRT" ? p.birth : p.death) = y;
        continue;
      }
    } else if (record == Record::Family && g.tag == "MARR") {
      const double y = YearOfNextLine(line, have);
      if (y != kMissing && familyNow != 0) marriage->p[static_cast<std::size_t>(familyNow)] = y;
      continue;
    }
    have = NextLine(line);
  }
  // Stores an individual whose record is the last in the file.
  store();
  Flush();
  return true;
}

// Individuals take the first vertices and families the ones after them: with 5 individuals and 2
// families, the families are vertices 6 and 7. Arcs run from child to family and from family to
// parent, in relation 1 towards a husband or from a son, otherwise in 2.
bool NetworkReader::ReadGedcomBipartitePGraph() {
  // Added in 64 bits so that the test against the largest 32-bit number comes before n_ is
  // changed.
  const std::int64_t total = static_cast<std::int64_t>(n_) + gedcomFamilies_;
  if (total > 2147483647 || !Fits(total, sizeof(linesp) + sizeof(datav), "vertices"))
    return Abandon();
  // Kept because n_ becomes the total next, while the record loop still needs the limit for
  // individuals.
  const std::int32_t individuals = n_;
  n_ = static_cast<std::int32_t>(total);
  net1& net = *MakeNetwork(n_, 0);
  const std::int32_t number = net.oznaka_tabele;
  net.mulnet = "*1* Son *2* Daughter";
  const std::uint32_t woman = net.NewDescriptionCell(" ellipse");
  const std::uint32_t man = net.NewDescriptionCell(" triangle");
  const std::uint32_t box = net.NewDescriptionCell(" box");
  vec* birth = MissingVector(st_, n_, "Year of Birth", number);
  vec* marriage = MissingVector(st_, n_, "Year of Marriage", number);
  vec* death = MissingVector(st_, n_, "Year of Death", number);
  for (std::int32_t f = individuals + 1; f <= n_; ++f) {
    datav& d = net.vd[static_cast<std::size_t>(f)];
    // The husband's name is later put in front and the wife's behind, so either order gives "John
    // & Mary"; a family with only a husband keeps "John & ".
    d.id = " & ";
    d.opis = box;
  }
  const kazlinelab solid = SharedLineNode(" p Solid ");
  const kazlinelab dots = SharedLineNode(" p Dots ");

  const std::vector<std::int32_t> vertexOf = IndividualVertices();
  auto person = [&](std::int64_t k) { return Individual(vertexOf, k); };
  enum class Record { None, Individual, Family } record = Record::None;
  std::int32_t v = 0, families = individuals, current = 0, familyNow = 0;
  bool member = false;
  std::string_view line;
  bool have = NextLine(line);
  while (have) {
    const GedcomLine g = Parse(line);
    if (g.levelZero) {
      record = Record::None;
      if (g.record && g.tag == "INDI" && v < individuals) {
        record = Record::Individual;
        current = ++v;
      } else if (g.record && g.tag == "FAM" && families < n_) {
        record = Record::Family;
        familyNow = ++families;
        member = false;
      }
      have = NextLine(line);
      continue;
    }
    if (record == Record::Individual) {
      if (IndividualLine(g, line, have, current, {woman, man, birth, death})) continue;
    } else if (record == Record::Family) {
      datav& f = net.vd[static_cast<std::size_t>(familyNow)];
      if (g.tag == "HUSB") {
        const std::int32_t h = person(LinkNumber(line, g));
        if (h < 0) return ValueTooBig(line);
        if (h != 0) {
          // Copies the label the husband's vertex has at this moment, so it is the name from a
          // NAME line already read.
          f.id = net.vd[static_cast<std::size_t>(h)].id + f.id;
          Add(familyNow, h, 1, 1, false, solid);
          member = true;
        }
      } else if (g.tag == "WIFE") {
        const std::int32_t w = person(LinkNumber(line, g));
        if (w < 0) return ValueTooBig(line);
        if (w != 0) {
          f.id += net.vd[static_cast<std::size_t>(w)].id;
          Add(familyNow, w, 2, 2, false, dots);
          member = true;
        }
      } else if (g.tag == "CHIL") {
        const std::int32_t c = person(LinkNumber(line, g));
        if (c < 0) return ValueTooBig(line);
        if (c != 0) {
          // The child's shape at this point decides: the man's shape makes a son, anything else
          // goes into relation 2.
          const bool son = net.vd[static_cast<std::size_t>(c)].opis == man;
          Add(c, familyNow, son ? 1 : 2, son ? 1 : 2, false, son ? solid : dots);
          member = true;
        }
      } else if (g.tag == "MARR") {
        const double y = YearOfNextLine(line, have);
        // The year is stored only if a person with a record was named earlier in this family.
        if (y != kMissing && member) marriage->p[static_cast<std::size_t>(familyNow)] = y;
        continue;
      }
    }
    have = NextLine(line);
  }
  Flush();
  return true;
}

}  // namespace vexal::netread
