// The network file writer.
#include "files/netwrite.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "core/bracket.h"
#include "core/fileroom.h"
#include "core/safesave.h"
#include "core/selection.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/graphml.h"
#include "files/native_format.h"
#include "files/outbuffer.h"
#include "objects/objectedit.h"

namespace vexal {

namespace {

const std::string kNoDescription;
// The shape a vertex has without a description: the description written for
// an undescribed vertex that follows a described one.
const std::string kDefaultShapeDescription = " ellipse";

}  // namespace

namespace {

constexpr std::string_view kCaptions[kNetworkFileTypes] = {
    "Vexal Arcs/Edges (*.net)",
    "Vexal ArcsList/EdgesList (*.net)",
    "Zint (*.zgr)",
    "Vexal ArcsList/EdgesList (min)(*.net)",
    "Vexal Valued Matrix (*.mat)",
    "Vexal Binary Matrix (*.mat)",
    "Ball and Stick files (*.bs)",
    "UCINET DL files (*.dat)",
    "GraphML (min) (*.xml)",
    "GraphML (complete) (*.xml)",
    "Ore to GEDCOM (*.ged)",
};

constexpr std::string_view kExtensions[kNetworkFileTypes] = {
    ".net", ".net", ".zgr", ".net", ".mat", ".mat", ".bs", ".dat", ".xml", ".xml", ".ged",
};

// Types written as 8-bit text whatever the option says.
bool AlwaysEightBit(int type) {
  return type == FileZint || type == FileBallAndStick || type == FileGraphMLMin ||
         type == FileGraphMLComplete || type == FileGedcom;
}

int DecimalDigits(std::int64_t n) {
  int d = 1;
  for (std::int64_t limit = 10; n >= limit && d < 19; limit *= 10) ++d;
  return d;
}

// The value of a line as the files give it: no decimals when its magnitude
// lies within 1e-7 of a whole number, else 7 decimals; a value too small for
// them in its shortest exact form, so that its line is read back.
inline void LineValue(OutputBuffer& out, double x) {
  const double a = std::fabs(x);
  if (const std::string tiny = TinyRealText(x, 7); !tiny.empty()) out.Text(tiny);
  else if (std::fabs(a - std::nearbyint(a)) < 1e-7) out.Real(0, 0, x);
  else out.Real(0, 7, x);
}

bool IsListDelimiter(char c) {
  return c == ' ' || c == '(' || c == ')' || c == ',' || c == '-' || c == '/' || c == '[' ||
         c == ']' || c == '|';
}

// A label of a ball-and-stick list: its reader takes the first word of the
// line (up to a blank or another list delimiter) and decodes its entities.
// Those characters and line breaks are written as entities, as are an "&"
// that begins one and what 8-bit text lacks, so that the label is read back
// whole; everything else is written as it is. The reader takes the word ""
// as an empty label (nothing written would make the coordinates the label),
// so a label that is that word has its quotes written as entities.
std::string AtomLabel(std::string_view label) {
  if (label.empty()) return std::string(native::kEmptyAtomLabel);
  if (label == native::kEmptyAtomLabel) return "&#34;&#34;";
  std::string out;
  for (std::size_t i = 0; i < label.size();) {
    const std::size_t length = CharLength(label, i);
    const std::string_view c = label.substr(i, length);
    if (length > 1) {
      out += Cp1252CanHold(c) ? std::string(c) : EncodeEntities(c);
    } else if (IsListDelimiter(c[0]) || c[0] == '\r' || c[0] == '\n' ||
               (c[0] == '&' && label.substr(i + 1, 1) == "#")) {
      out += "&#" + std::to_string(static_cast<int>(c[0])) + ";";
    } else {
      out += c;
    }
    i += length;
  }
  return out;
}

class Writer {
 public:
  Writer(State& st, const net1& net, int type, OutputBuffer& out, bool utf8,
         const std::string& fileName, const ExportDefaults& defaults)
      : st_(st), net_(net), type_(type), out_(out), utf8_(utf8), texts_(utf8), fileName_(fileName),
        defaults_(defaults), n_(net.dimen) {}

  void Write();

  // The vertex records hold labels given to this save (a cluster's values):
  // they are written in either edition, whatever "Read - Save vertices
  // labels?" says, and without coordinates where the edition keeps none.
  bool labelsGiven = false;
  // The text is only counted (the size of the file judged before it is
  // made): nothing is reported.
  bool quiet = false;

 private:
  // Labels, relation names and line descriptions: entity-encoded in 8-bit
  // output, line breaks as blanks in UTF-8.
  void Encoded(std::string_view s) { out_.Text(texts_.Encoded(s)); }
  // Every so many steps: " Saving... Time spent: <h:mm:ss>" when more than
  // 10 seconds have passed since the last progress line.
  void Progress() {
    if ((++ticks_ & 0xFFFF) != 0 || quiet) return;
    const double now = st_.platform.Now();
    if ((now - st_.LastProgressTime) * 86400.0 <= 10.0) return;
    ReportLine(st_, " Saving... Time spent: " +
                        ElapsedText(st_.CommandStartTime, now).substr(0, 50));
    st_.LastProgressTime = now;
  }

  void Survey();
  std::string SectionHeader(native::Section s, int relation);
  // Vertex descriptions are written as they are, never as entities: in 8-bit
  // text a character that the code page lacks becomes "?". The user hears
  // of it in the report, as of the line breaks that the file cannot hold.
  void ReportUnheldTexts() const;
  void WriteVertices();
  void WritePairs();
  void WriteLists();
  void WriteMatrices(bool headers);
  void WriteDlHeader();
  void WriteAdjacency();
  void WriteGedcom();

  // The lines of v's ring from the oldest to the newest.
  template <class F>
  void RingFromOldest(int v, F&& f) const {
    const linesp newest = net_.vl[v];
    if (newest == NilLine) return;
    linesp x = newest;
    do {
      x = Successor(net_, x, v);
      f(x);
    } while (x != newest);
  }

  State& st_;
  const net1& net_;
  std::int64_t unheldDescriptions_ = 0;
  int type_;
  OutputBuffer& out_;
  bool utf8_;
  native::LineTexts texts_;
  const std::string& fileName_;
  const ExportDefaults& defaults_;
  int n_;
  int m_ = 0;   // first mode as written: 0 for a 1-mode network
  int g_ = 1;   // number width
  int minRelation_ = 0, maxRelation_ = 0;
  std::vector<std::int64_t> arcsOf_, edgesOf_;  // lines per relation number
  std::uint64_t ticks_ = 0;
};

void Writer::Survey() {
  arcsOf_.assign(65536, 0);
  edgesOf_.assign(65536, 0);
  bool first = true;
  ForEachLine(net_, [&](linesp x) {
    const lines& r = net_.L(x);
    (r.edge() ? edgesOf_ : arcsOf_)[r.nnum]++;
    if (first || r.nnum < minRelation_) minRelation_ = r.nnum;
    if (first || r.nnum > maxRelation_) maxRelation_ = r.nnum;
    first = false;
  });
  m_ = net_.dimen2 > 0 && IsTwoModeConsistent(net_) ? net_.dimen2 : 0;
  if (type_ == FileListsMin || !st_.options.CheckBox12) g_ = 1;
  else g_ = 1 + std::min(DecimalDigits(n_), 9);
}

// "*Arcs" and the like; a relation other than 1, or one with a name, gets
// the suffix " :<k> " and its name. A relation without a name gets the empty
// name "": the reader gives the relation of such a header an empty name, and
// the header written for that would otherwise differ from this one.
std::string Writer::SectionHeader(native::Section s, int relation) {
  const std::string label = RelationLabel(relation, net_.mulnet);
  if (label.empty()) {
    if (relation == 1) return std::string(native::SectionKeyword(s));
    return native::SectionHeaderLine(s, relation, true, "");
  }
  return native::SectionHeaderLine(s, relation, true,
                                   texts_.Encoded(std::string_view(label).substr(1, label.size() - 2)));
}

void Writer::WriteVertices() {
  out_.Line(native::VerticesHeaderLine(n_, m_, g_ - 1));
  if (!labelsGiven && (!st_.VertexDataKept || !st_.options.ReadSaveVertexLabels)) return;
  const bool records = net_.HasVertexData();
  const bool coordinates = st_.options.CheckBox12 && st_.VertexDataKept;
  // The description a reader carries over to the next vertex line without one.
  std::string carried;
  for (int v = 1; v <= n_; ++v) {
    Progress();
    if (!records) {
      if (type_ == FileListsMin) {
        out_.Int(v, g_);
        out_.Char(' ');
        out_.Int(v, g_);
      } else {
        out_.Int(v, 7);
        out_.Int(v, 7);
        out_.Text(" 0.0 0.0 ");
      }
      out_.LineEnd();
      continue;
    }
    const datav& d = net_.vd[v];
    out_.Int(v, g_);
    out_.Char(' ');
    // A label holding a double quote is quoted by another character, so that
    // it is read back whole.
    const std::string_view label = texts_.Encoded(d.id);
    if (label.find('"') == std::string_view::npos) {
      out_.Char('"');
      out_.Text(label);
      out_.Char('"');
    } else {
      out_.Text(native::QuoteField(label));
    }
    if (type_ == FileListsMin || !coordinates) {
      out_.LineEnd();
      continue;
    }
    const std::size_t length = utf8_ ? Utf8Length(label) : label.size();
    if (length <= 34) out_.Blanks(35 - static_cast<int>(length));
    out_.RealField(10, 4, d.x);
    out_.RealField(10, 4, d.y);
    out_.RealField(10, 4, d.z);
    if (d.koord != 0)
      for (double c : net_.koordLists[d.koord]) out_.RealField(10, 4, c);
    const std::string_view text = texts_.Verbatim(d.opis != 0 ? net_.descCells[d.opis] : kNoDescription);
    if (native::DescriptionIsInherited(text)) {
      // A reader gives a vertex line without a description of its own the
      // description of the line before. After a described vertex the line
      // names the default shape instead, which draws the same and keeps the
      // description from spreading to every later vertex. Once the default
      // shape is what spreads, a further line needs nothing: writing it again
      // would make a saved file differ from the same network saved after
      // reading it back.
      if (!carried.empty() && (st_.options.CheckBox17 || carried != kDefaultShapeDescription)) {
        out_.Text(kDefaultShapeDescription);
        carried = kDefaultShapeDescription;
      }
    } else {
      // The description follows the coordinates after a blank; one that
      // lacks it would run into the last coordinate.
      // It is written when it differs from the description vertex v - 1 has
      // as the file gives it (the one a reader carries over), not as stored:
      // an undescribed vertex before it reads back with the description
      // carried to it, and the file written from what was read would
      // otherwise differ.
      const bool blank = text[0] == ' ';
      const bool carriedOver =
          blank ? carried == text
                : carried.size() == text.size() + 1 && carried.compare(1, std::string::npos, text) == 0;
      const bool write = v == 1 || st_.options.CheckBox17 || !carriedOver;
      if (write) {
        // A first word that would read as a coordinate gets the mark
        // before it.
        const bool mark = blank ? native::DescriptionNeedsMark(text)
                                : native::DescriptionNeedsMark(" " + std::string(text));
        if (mark) {
          out_.Char(' ');
          out_.Text(native::kDescriptionMark);
        }
        if (!blank) out_.Char(' ');
        out_.Text(text);
        if (!utf8_ && !IsAscii(text) && !Cp1252CanHold(text)) ++unheldDescriptions_;
        if (!carriedOver) {
          carried.assign(blank ? "" : " ");
          carried += text;
        }
      }
    }
    out_.LineEnd();
  }
}

// Type 0: "*Arcs" and "*Edges" sections, one per relation, lines in the order
// of the ring of all lines.
void Writer::WritePairs() {
  const int width = n_ <= 10000 ? g_ : 0;
  const bool descriptions = st_.VertexDataKept;
  auto line = [&](linesp x) {
    Progress();
    const lines& r = net_.L(x);
    int tail, head;
    LineTailHead(r, tail, head);
    out_.Int(tail, width);
    out_.Char(' ');
    out_.Int(head, width);
    out_.Char(' ');
    LineValue(out_, r.val);
    out_.Char(' ');
    if (descriptions && net_.LineOpis(x) != 0) {
      // The description's leading blank is the one after the value.
      std::string_view text = net_.LineLabel(x);
      if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
      Encoded(text);
    }
    out_.LineEnd();
  };
  for (const bool edges : {false, true}) {
    const auto& counts = edges ? edgesOf_ : arcsOf_;
    const native::Section section = edges ? native::Section::Edges : native::Section::Arcs;
    std::vector<int> relations;
    for (int k = minRelation_; k <= maxRelation_; ++k)
      if (counts[k] > 0) relations.push_back(k);
    if (relations.empty()) continue;
    if (relations.size() == 1) {
      out_.Line(SectionHeader(section, relations[0]));
      ForEachLine(net_, [&](linesp x) {
        if (net_.L(x).edge() == edges) line(x);
      });
      continue;
    }
    // Several relations: the lines grouped by relation in one pass, each
    // group in the order of the ring of all lines.
    std::vector<std::int64_t> start(65537, 0);
    for (int k = minRelation_; k <= maxRelation_; ++k) start[k + 1] = start[k] + counts[k];
    for (int k = maxRelation_ + 1; k <= 65535; ++k) start[k + 1] = start[k];
    std::vector<linesp> grouped(static_cast<std::size_t>(start[maxRelation_ + 1]));
    std::vector<std::int64_t> fill(start.begin(), start.end() - 1);
    ForEachLine(net_, [&](linesp x) {
      const lines& r = net_.L(x);
      if (r.edge() == edges) grouped[static_cast<std::size_t>(fill[r.nnum]++)] = x;
    });
    for (int k : relations) {
      out_.Line(SectionHeader(section, k));
      for (std::int64_t p = start[k]; p < start[k + 1]; ++p)
        line(grouped[static_cast<std::size_t>(p)]);
    }
  }
}

// Types 1 and 3: "*Arcslist" and "*Edgeslist" sections, one per relation; a
// vertex's list follows its ring from the oldest line.
void Writer::WriteLists() {
  const int width = g_ - 1;
  struct Entry {
    std::int32_t v;
    std::int32_t other;
  };
  for (const bool edges : {false, true}) {
    const auto& counts = edges ? edgesOf_ : arcsOf_;
    const native::Section section =
        edges ? native::Section::EdgesList : native::Section::ArcsList;
    std::vector<int> relations;
    for (int k = minRelation_; k <= maxRelation_; ++k)
      if (counts[k] > 0) relations.push_back(k);
    if (relations.empty()) continue;

    // The list of each vertex, long lists cut into several lines.
    auto lists = [&](auto&& forEachEntry) {
      int current = 0;
      bool open = false;
      std::size_t length = 0;
      forEachEntry([&](std::int32_t v, std::int32_t other) {
        if (v != current) {
          if (open) out_.LineEnd();
          open = false;
          current = v;
        }
        if (!open) {
          out_.Int(v, width);
          length = static_cast<std::size_t>(std::max(width, DecimalDigits(v)));
          open = true;
        }
        out_.Char(' ');
        out_.Int(other, width);
        length += 1 + static_cast<std::size_t>(std::max(width, DecimalDigits(other)));
        if (length > 240) {
          out_.LineEnd();
          open = false;
        }
      });
      if (open) out_.LineEnd();
    };
    // The entries of vertex v in relation k (any relation when k is 0).
    auto entriesAt = [&](int v, int k, auto&& emit) {
      RingFromOldest(v, [&](linesp x) {
        const lines& r = net_.L(x);
        if (r.edge() != edges || (k != 0 && r.nnum != k)) return;
        if (edges) {
          if (r.i() == v) emit(r.nnum, v, r.j());
        } else {
          int tail, head;
          LineTailHead(r, tail, head);
          if (tail == v) emit(r.nnum, v, head);
        }
      });
    };

    if (relations.size() == 1) {
      out_.Line(SectionHeader(section, relations[0]));
      lists([&](auto&& put) {
        for (int v = 1; v <= n_; ++v) {
          Progress();
          entriesAt(v, 0, [&](int, std::int32_t a, std::int32_t b) { put(a, b); });
        }
      });
      continue;
    }
    // Several relations: one walk of every ring, the entries grouped by
    // relation keeping their order.
    std::vector<std::int64_t> start(65537, 0);
    for (int k = minRelation_; k <= maxRelation_; ++k) start[k + 1] = start[k] + counts[k];
    for (int k = maxRelation_ + 1; k <= 65535; ++k) start[k + 1] = start[k];
    std::vector<Entry> grouped(static_cast<std::size_t>(start[maxRelation_ + 1]));
    std::vector<std::int64_t> fill(start.begin(), start.end() - 1);
    for (int v = 1; v <= n_; ++v) {
      Progress();
      entriesAt(v, 0, [&](int k, std::int32_t a, std::int32_t b) {
        grouped[static_cast<std::size_t>(fill[k]++)] = {a, b};
      });
    }
    for (int k : relations) {
      if (fill[k] == start[k]) continue;
      out_.Line(SectionHeader(section, k));
      lists([&](auto&& put) {
        for (std::int64_t p = start[k]; p < fill[k]; ++p)
          put(grouped[static_cast<std::size_t>(p)].v, grouped[static_cast<std::size_t>(p)].other);
      });
    }
  }
}

// Types 4, 5 and 7: one matrix per relation from the smallest to the largest
// (also for a relation without lines); rows are the first mode (all vertices
// of a 1-mode network), columns the vertices after it.
void Writer::WriteMatrices(bool headers) {
  const int rows = m_ > 0 ? m_ : n_;
  const int columns = n_ - m_;
  int lowest = minRelation_, highest = maxRelation_;
  if (net_.l == NilLine) lowest = highest = 1;
  std::vector<double> row(static_cast<std::size_t>(columns) + 1);
  for (int k = lowest; k <= highest; ++k) {
    if (headers) out_.Line(SectionHeader(native::Section::Matrix, k));
    for (int v = 1; v <= rows; ++v) {
      if (!quiet)
        ReportProgress(st_, (static_cast<double>(k - lowest) * rows + v) /
                                (static_cast<double>(highest - lowest + 1) * rows));
      std::fill(row.begin(), row.end(), 0.0);
      RingFromOldest(v, [&](linesp x) {
        const lines& r = net_.L(x);
        if (r.nnum != k) return;
        int other;
        if (r.edge()) {
          other = OtherEnd(r, v);
        } else {
          int tail, head;
          LineTailHead(r, tail, head);
          if (tail != v) return;
          other = head;
        }
        if (other > m_) row[static_cast<std::size_t>(other - m_)] = r.val;
      });
      for (int c = 1; c <= columns; ++c) {
        if (type_ == FileBinaryMatrix) {
          out_.Text(row[c] != 0 ? "1 " : "0 ");
        } else if (const std::string tiny = TinyRealText(row[c], 3); !tiny.empty()) {
          // Written as 0.000 the entry would be no line when read again.
          out_.Blanks(std::max(1, 15 - static_cast<int>(tiny.size())));
          out_.Text(tiny);
        } else {
          out_.RealField(15, 3, row[c]);
        }
      }
      out_.LineEnd();
    }
  }
}

void Writer::WriteDlHeader() {
  int lowest = minRelation_, highest = maxRelation_;
  if (net_.l == NilLine) lowest = highest = 1;  // one empty matrix
  out_.Line("DL");
  // A 2-mode network names its number of relations too, so that every
  // matrix written is read back.
  if (m_ > 0)
    out_.Line("NR=" + std::to_string(m_) + " NC=" + std::to_string(n_ - m_) +
              (highest > lowest ? " NM=" + std::to_string(highest - lowest + 1) : std::string()));
  else
    out_.Line("N=" + std::to_string(n_) + " NM=" + std::to_string(highest - lowest + 1));
  out_.Line("FORMAT = FULLMATRIX DIAGONAL PRESENT");
  auto labels = [&](int from, int to) {
    for (int v = from; v <= to; ++v) {
      if (net_.HasVertexData()) {
        out_.Char('"');
        Encoded(net_.vd[v].id);
        out_.Char('"');
      } else {
        out_.Int(v, 0);
      }
      out_.LineEnd();
    }
  };
  out_.Line("ROW LABELS:");
  labels(1, m_ > 0 ? m_ : n_);
  out_.Line("COLUMN LABELS:");
  labels(m_ > 0 ? m_ + 1 : 1, n_);
  out_.Line("LEVEL LABELS:");
  for (int k = lowest; k <= highest; ++k) {
    const std::string label(texts_.Encoded(RelationLabel(k, net_.mulnet)));
    if (label.empty()) {
      out_.Line("Network");
      continue;
    }
    std::string_view name = std::string_view(label).substr(1, label.size() >= 2 ? label.size() - 2 : 0);
    std::size_t cut = 0;
    while (cut < name.size() && !IsListDelimiter(name[cut])) ++cut;
    out_.Line(name.substr(0, cut));
  }
  out_.Line("DATA:");
}

// Types 2 and 6: per vertex its coordinates and the other ends of its lines
// (a loop once).
void Writer::WriteAdjacency() {
  if (type_ == FileBallAndStick) {
    // The title ends with the file name, so that the reader recognises it.
    const std::size_t slash = fileName_.find_last_of("\\/");
    out_.Line(slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1));
    out_.Line(std::to_string(n_));
  }
  const bool records = net_.HasVertexData();
  std::int64_t arcsAsEdges = 0, loops = 0;
  for (int v = 1; v <= n_; ++v) {
    Progress();
    if (records) {
      const datav& d = net_.vd[v];
      if (type_ == FileZint) out_.Int(v, 10);
      else out_.Text(AtomLabel(d.id));
      out_.RealField(10, 4, d.x);
      out_.RealField(10, 4, d.y);
      out_.RealField(10, 4, d.z);
      if (d.koord != 0)
        for (double c : net_.koordLists[d.koord]) out_.RealField(10, 4, c);
    } else {
      out_.Int(v, 10);
      out_.Text("    0.0 0.0   ");
    }
    // Every line at both of its ends: the reader takes an edge from the
    // line of its smaller end, so an arc listed only at its tail would be
    // lost when the tail is the larger end. A negative value is a negative
    // neighbour in a Zint graph.
    RingFromOldest(v, [&](linesp x) {
      const lines& r = net_.L(x);
      const int other = OtherEnd(r, v);
      if (!r.edge() && other > v) ++arcsAsEdges;
      if (r.loop()) ++loops;
      out_.IntField(type_ == FileZint && r.val < 0 ? -other : other, 10);
    });
    out_.LineEnd();
  }
  if (quiet) return;
  if (arcsAsEdges > 0)
    ReportLine(st_, " " + std::to_string(arcsAsEdges) +
                        " arcs written as edges (the format knows only edges).");
  if (loops > 0)
    ReportLine(st_, " " + std::to_string(loops) + " loops written, which the format cannot read back.");
}

// Type 10: an Ore graph as GEDCOM. Marriages are the edges (the lines of
// relation 1 when there is no edge), numbered in the order of the ring of
// all lines; every other line is a parent link from its tail to its head.
void Writer::WriteGedcom() {
  const bool records = net_.HasVertexData();
  const std::string none;
  auto description = [&](int v) -> const std::string& {
    return records ? net_.VertexDescription(v) : none;
  };
  auto woman = [&](int v) { return description(v).find("ellipse") != std::string::npos; };

  bool anyEdge = false;
  ForEachLine(net_, [&](linesp x) { anyEdge = anyEdge || net_.L(x).edge(); });
  auto isMarriage = [&](const lines& r) { return anyEdge ? r.edge() : r.nnum == 1; };

  // The family of each marriage line, by its slot: 4 bytes a slot, where a
  // hash map took some 40 bytes a line.
  std::vector<int> marriageOf(static_cast<std::size_t>(net_.pool.top()), 0);
  struct Marriage {
    int husband, wife;
  };
  std::vector<Marriage> marriages;
  std::vector<std::vector<std::pair<int, int>>> partners(static_cast<std::size_t>(n_) + 1);
  ForEachLine(net_, [&](linesp x) {
    const lines& r = net_.L(x);
    if (!isMarriage(r)) return;
    int a, b;
    LineTailHead(r, a, b);
    Marriage mar{a, b};
    if (r.edge() && woman(a) && !woman(b)) mar = {b, a};
    marriages.push_back(mar);
    const int k = static_cast<int>(marriages.size());
    marriageOf[static_cast<std::size_t>(x)] = k;
    partners[a].push_back({b, k});
    if (b != a) partners[b].push_back({a, k});
  });
  // Children of each parent (non-marriage lines from the parent).
  std::vector<std::vector<int>> children(static_cast<std::size_t>(n_) + 1);
  ForEachLine(net_, [&](linesp x) {
    const lines& r = net_.L(x);
    if (isMarriage(r)) return;
    int tail, head;
    LineTailHead(r, tail, head);
    children[tail].push_back(head);
  });

  out_.Line("0 HEAD");
  out_.Line(" 1 CHAR ASCII");
  out_.Line(" 1 FILE " + fileName_);

  // Families of one parent, numbered after the marriages, made once each.
  std::vector<int> singleFamily(static_cast<std::size_t>(n_) + 1, 0);
  std::vector<int> singleParents;
  std::vector<std::vector<int>> singleChildren;
  std::unordered_set<int> parentSet;
  std::vector<int> parents;
  for (int i = 1; i <= n_; ++i) {
    Progress();
    out_.Line("0 @I" + std::to_string(i) + "@ INDI");
    out_.Line(" 1 NAME " + EncodeEntities(records ? net_.vd[i].id : std::to_string(i)));
    const std::string& d = description(i);
    out_.Line(d.find("ellipse") != std::string::npos    ? " 1 SEX F"
              : d.find("triangle") != std::string::npos ? " 1 SEX M"
                                                        : " 1 SEX X");
    parents.clear();
    ForEachLineAtVertex(net_, i, ModeAll, [&](linesp x) {
      const lines& r = net_.L(x);
      if (isMarriage(r)) {
        out_.Line(" 1 FAMS @F" + std::to_string(marriageOf[static_cast<std::size_t>(x)]) + "@");
        return;
      }
      int tail, head;
      LineTailHead(r, tail, head);
      if (head == i && tail != i) parents.push_back(tail);
    });
    parentSet.clear();
    parentSet.insert(parents.begin(), parents.end());
    std::unordered_set<int> matched;
    std::unordered_set<int> families;
    for (int p : parents) {
      for (const auto& [q, k] : partners[p]) {
        if (q == p || !parentSet.count(q) || families.count(k)) continue;
        families.insert(k);
        matched.insert(p);
        matched.insert(q);
        out_.Line(" 1 FAMC @F" + std::to_string(k) + "@");
      }
    }
    for (int p : parents) {
      if (matched.count(p)) continue;
      matched.insert(p);  // a parent named twice gets one link
      if (singleFamily[p] == 0) {
        singleParents.push_back(p);
        singleChildren.emplace_back();
        singleFamily[p] = static_cast<int>(marriages.size() + singleParents.size());
      }
      singleChildren[static_cast<std::size_t>(singleFamily[p]) - marriages.size() - 1].push_back(i);
      out_.Line(" 1 FAMC @F" + std::to_string(singleFamily[p]) + "@");
    }
  }
  for (std::size_t k = 0; k < marriages.size(); ++k) {
    const Marriage& mar = marriages[k];
    out_.Line("0 @F" + std::to_string(k + 1) + "@ FAM");
    out_.Line(" 1 HUSB @I" + std::to_string(mar.husband) + "@");
    out_.Line(" 1 WIFE @I" + std::to_string(mar.wife) + "@");
    std::unordered_set<int> ofWife(children[mar.wife].begin(), children[mar.wife].end());
    std::unordered_set<int> listed;
    for (int c : children[mar.husband])
      if (ofWife.count(c) && listed.insert(c).second)
        out_.Line(" 1 CHIL @I" + std::to_string(c) + "@");
  }
  for (std::size_t s = 0; s < singleParents.size(); ++s) {
    const int p = singleParents[s];
    out_.Line("0 @F" + std::to_string(marriages.size() + s + 1) + "@ FAM");
    out_.Line(std::string(woman(p) ? " 1 WIFE @I" : " 1 HUSB @I") + std::to_string(p) + "@");
    for (int c : singleChildren[s]) out_.Line(" 1 CHIL @I" + std::to_string(c) + "@");
  }
  out_.Line("0 TRLR");
}

void Writer::ReportUnheldTexts() const {
  if (unheldDescriptions_ > 0)
    ReportLine(st_, " " + std::to_string(unheldDescriptions_) +
                        (unheldDescriptions_ == 1 ? " vertex description holds"
                                                  : " vertex descriptions hold") +
                        " characters that 8-bit text cannot hold: they were written as \"?\". "
                        "Save with \"Save Files as Unicode UTF8 with BOM?\" on to keep them.");
  for (const std::string& line : texts_.ReportLines()) ReportLine(st_, line);
}

void Writer::Write() {
  Survey();
  switch (type_) {
    case FileArcsEdges:
    case FileLists:
    case FileListsMin:
    case FileValuedMatrix:
    case FileBinaryMatrix:
      WriteVertices();
      if (net_.l == NilLine) break;
      if (type_ == FileArcsEdges) WritePairs();
      else if (type_ == FileLists || type_ == FileListsMin) WriteLists();
      else WriteMatrices(true);
      break;
    case FileZint:
    case FileBallAndStick:
      WriteAdjacency();
      break;
    case FileUcinetDl:
      WriteDlHeader();
      WriteMatrices(false);
      break;
    case FileGraphMLMin:
    case FileGraphMLComplete:
      WriteGraphMLFile(st_, net_, type_ == FileGraphMLComplete, out_, defaults_);
      break;
    case FileGedcom:
      WriteGedcom();
      break;
    default:
      break;
  }
  if (!quiet) ReportUnheldTexts();
}

}  // namespace

std::string_view NetworkFileCaption(int type) {
  return type >= 0 && type < kNetworkFileTypes ? kCaptions[type] : std::string_view();
}

std::string_view NetworkFileExtension(int type) {
  return type >= 0 && type < kNetworkFileTypes ? kExtensions[type] : std::string_view();
}

std::string WithNetworkExtension(const std::string& name, int type) {
  const std::size_t size = name.size();
  for (std::size_t back = 2; back <= 4; ++back)
    if (size >= back && name[size - back] == '.') return name;
  return name + std::string(NetworkFileExtension(type));
}

bool NetworkFileTypeNeedsVertexData(int type) {
  return type == FileZint || type == FileBallAndStick || type == FileGraphMLComplete || type == FileGedcom;
}

namespace {

// The matrices' types: a field for every pair of vertices in each relation,
// a file that outgrows its network.
bool IsMatrixType(int type) {
  return type == FileValuedMatrix || type == FileBinaryMatrix || type == FileUcinetDl;
}

// The most bytes a text takes in the file: as it is in UTF-8, an entity of
// up to 9 bytes for a letter beyond ASCII in 8-bit text.
std::uint64_t TextBound(std::string_view text, bool utf8) {
  return utf8 || IsAscii(text) ? text.size() : 9 * text.size();
}

// What the values of 1e15 and more take beyond the bound of an ordinary
// value: they are written in full, a byte for each digit (1e300 has 301).
std::uint64_t HugeValueBytes(double value) {
  const double a = std::fabs(value);
  return a >= 1e15 && std::isfinite(a) ? static_cast<std::uint64_t>(std::log10(a)) + 2 : 0;
}

// What a matrix file takes, rather more than less: 2 bytes for each cell
// of a binary matrix, 15 of a valued one and of DL, the line ends, the
// vertices' labels (quoted, with entities in 8-bit text), a huge value's
// digits in both cells of an edge.
FileNeed MatrixFileNeed(const net1& net, int type, bool utf8) {
  int lowest = 1, highest = 1;
  bool first = true;
  std::uint64_t huge = 0;
  ForEachLine(net, [&](linesp x) {
    const int k = net.L(x).nnum;
    lowest = first ? k : std::min(lowest, k), highest = first ? k : std::max(highest, k);
    first = false;
    if (type != FileBinaryMatrix) huge += 2 * HugeValueBytes(net.L(x).val);
  });
  const auto n = static_cast<std::uint64_t>(net.dimen);
  const std::uint64_t m = net.dimen2 > 0 && IsTwoModeConsistent(net) ? static_cast<std::uint64_t>(net.dimen2) : 0;
  const std::uint64_t rows = m > 0 ? m : n, relations = static_cast<std::uint64_t>(highest - lowest) + 1;
  FileNeed need{rows * (n - m) * relations, "cells", std::uint64_t{4} << 10, 8 * n};
  need.bytes += need.count * (type == FileBinaryMatrix ? 2 : 15) + relations * (rows * 2 + 256) +
                (type == FileBinaryMatrix ? 0 : 24 * net.LineCount()) + n * 64 + huge;
  for (int v = 1; v <= net.dimen && net.HasVertexData(); ++v) {
    const std::string& label = net.vd[static_cast<std::size_t>(v)].id;
    need.bytes += (utf8 || IsAscii(label) ? label.size() : EncodeEntities(label).size()) + 4;
  }
  return need;
}

// A cheap bound from above of what the file of any other type takes, and
// what its writer holds besides while it writes (its tables of the lines).
// Values are bounded by 26 bytes, as a value below 1e15 with 7 decimals
// takes, and a huge one by its digits more.
FileNeed RoughNetworkFileNeed(const State& st, const net1& net, int type, bool utf8, bool labelsGiven) {
  const auto n = static_cast<std::uint64_t>(net.dimen), m = static_cast<std::uint64_t>(net.LineCount());
  const std::uint64_t digits = DecimalWidth(n);
  FileNeed need{m, "lines", std::uint64_t{64} << 10, std::uint64_t{4} << 20};
  // The lines' descriptions and relation numbers, in one pass over the slots.
  std::uint64_t labels = 0, huge = 0;
  int lowest = 0, highest = 0;
  bool first = true;
  const bool descriptions = net.pool.HasDescriptions();
  for (linesp x = 1; x < net.pool.top(); ++x) {
    const lines& r = net.L(x);
    if (!LinePool::Live(r)) continue;
    lowest = first ? r.nnum : std::min<int>(lowest, r.nnum);
    highest = first ? r.nnum : std::max<int>(highest, r.nnum);
    first = false;
    if (descriptions && net.LineOpis(x) != 0) labels += TextBound(net.LineLabel(x), utf8) + 1;
    huge += HugeValueBytes(r.val);
  }
  need.bytes += 128 * (static_cast<std::uint64_t>(highest - lowest) + 1) + TextBound(net.mulnet, utf8);
  const bool records = net.HasVertexData();
  // The vertices' labels, descriptions and further coordinates.
  std::uint64_t vertexTexts = 0;
  for (int v = 1; v <= net.dimen && records; ++v) {
    const datav& d = net.vd[static_cast<std::size_t>(v)];
    vertexTexts += TextBound(d.id, utf8) + 11 * net.koordLists[d.koord].size();
    if (d.opis != 0) vertexTexts += net.descCells[d.opis].size() + 4;
  }
  const bool vertexLines = labelsGiven || (st.VertexDataKept && st.options.ReadSaveVertexLabels);
  const bool several = highest > lowest;
  switch (type) {
    case FileArcsEdges:
    case FileLists:
    case FileListsMin:
      if (vertexLines) need.bytes += n * (digits + 48 + 33) + vertexTexts;
      if (type == FileArcsEdges) need.bytes += m * (2 * digits + 26 + 6) + labels;
      else need.bytes += m * (digits + 1) + n * (digits + 2) + m * (digits + 1) / 200 * (digits + 2);
      if (several) need.memoryBytes += 8 * m;
      break;
    case FileZint:
    case FileBallAndStick:
      // (The title of a ball-and-stick file is its file name.)
      need.bytes += n * (48 + 33) + vertexTexts + 2 * m * std::max<std::uint64_t>(10, digits + 1) + 4096;
      break;
    case FileGraphMLMin:
    case FileGraphMLComplete:
      need.bytes += n * 512 + 2 * vertexTexts + m * 256 + 2 * labels;
      break;
    case FileGedcom:
      need.bytes += n * 128 + 2 * vertexTexts + m * 128;
      // The families: a marriage's number by line slot, the partners and
      // children of each vertex (vectors, half again for their growth),
      // the families of one parent (measured: 131 MB held for a million
      // vertices and two million marriages).
      need.memoryBytes += 4 * static_cast<std::uint64_t>(net.pool.top()) + 64 * n + 40 * m;
      break;
    default:
      break;
  }
  need.bytes += 2 * huge;
  return need;
}

// The exact size of the file: its text made once and counted, not saved.
std::uint64_t CountNetworkFile(State& st, const net1& net, int type, bool utf8, const std::string& name,
                               const ExportDefaults& defaults, bool labelsGiven) {
  TextWriter counter;
  counter.CreateCounter(utf8);
  {
    OutputBuffer buffer(counter);
    Writer writer(st, net, type, buffer, utf8, name, defaults);
    writer.labelsGiven = labelsGiven;
    writer.quiet = true;
    writer.Write();
  }
  counter.Close();
  return counter.Counted();
}

// Whether the file fits where it goes (RoomForFile): the matrices by their
// estimate, the other types by a rough bound and, where that does not fit,
// by their exact size.
bool RoomForNetworkFile(State& st, const net1& net, int type, bool utf8, const std::string& name,
                        const ExportDefaults& defaults, bool labelsGiven, SaveLimit& limit) {
  if (IsMatrixType(type)) return RoomForFile(st, name, MatrixFileNeed(net, type, utf8), limit);
  return RoomForFile(st, name, RoughNetworkFileNeed(st, net, type, utf8, labelsGiven),
                     [&] { return CountNetworkFile(st, net, type, utf8, name, defaults, labelsGiven); }, limit);
}

// WriteNetworkFile; with `labels` the vertex records hold that cluster's
// values for this save, and the line logged names the cluster.
bool WriteNetwork(State& st, const net1& net, const std::string& fileName, int fileType,
                  TextWriter* openOutput, const ExportDefaults* defaults, const skupina* labels) {
  if (fileType < 0 || fileType >= kNetworkFileTypes) {
    st.platform.ShowWarning("Unknown network file type " + std::to_string(fileType) + "!");
    return false;
  }
  const ExportDefaults startValues;
  const ExportDefaults& keyDefaults = defaults != nullptr ? *defaults : startValues;
  std::string name = fileName;
  TextWriter own;
  TextWriter* output = openOutput;
  if (output == nullptr) {
    name = WithNetworkExtension(fileName, fileType);
    const bool utf8 = st.options.SaveUnicode && !AlwaysEightBit(fileType);
    SaveLimit limit;
    if (!RoomForNetworkFile(st, net, fileType, utf8, name, keyDefaults, labels != nullptr, limit)) return false;
    if (!own.Create(name, utf8)) {
      WarnWriteFailure(st, own.FailureMessage());
      return false;
    }
    own.Limit(limit);
    output = &own;
  } else {
    output->WriteOutputLine(std::string(native::kNetwork) + " " +
                            EncodedNameFromTitle(net.vsebina));
  }
  BeginCommand(st, "Saving network to file   ---    " + name);
  {
    OutputBuffer buffer(*output);
    Writer writer(st, net, fileType, buffer, output->IsUtf8(), name, keyDefaults);
    writer.labelsGiven = labels != nullptr;
    writer.Write();
  }
  if (openOutput == nullptr) {
    if (!own.Close()) {
      WarnWriteFailure(st, own.FailureMessage());
      EndCommandNoTime(st);
      return false;
    }
    LogLine(st, "N " + std::to_string(net.oznaka_tabele) + (labels ? " WNC \"" : " WN \"") + LoggedQuotedText(name) + "\" " +
                    (labels ? std::to_string(labels->oznaka_tabele) + " " : std::string()) +
                    std::to_string(fileType) + " (" + std::to_string(net.dimen) + ")");
  } else if (!output->Flush()) {
    WarnWriteFailure(st, (*output).FailureMessage());
    EndCommandNoTime(st);
    return false;
  }
  EndCommand(st);
  return true;
}

}  // namespace

FileNeed NetworkSectionNeed(State& st, const net1& net, bool utf8, bool exact) {
  FileNeed need = RoughNetworkFileNeed(st, net, FileArcsEdges, utf8, false);
  const ExportDefaults defaults;
  if (exact) need.bytes = CountNetworkFile(st, net, FileArcsEdges, utf8, {}, defaults, false) - (utf8 ? 3 : 0);
  need.bytes += native::kNetwork.size() + 3 + TextBound(EncodedNameFromTitle(net.vsebina), utf8);
  return need;
}

bool WriteNetworkFile(State& st, const net1& net, const std::string& fileName, int fileType,
                      TextWriter* openOutput, const ExportDefaults* defaults) {
  return WriteNetwork(st, net, fileName, fileType, openOutput, defaults, nullptr);
}

bool WriteNetworkWithClusterLabels(State& st, net1& net, const skupina& cluster,
                                   const std::string& fileName, int fileType,
                                   const ExportDefaults* defaults) {
  const std::vector<std::int32_t> members = ClusterMembers(cluster);
  if (members.empty() || static_cast<std::int64_t>(members.size()) != net.dimen) return false;
  // The labels go into the vertex records for the save (made for it where
  // the network has none) and the network's own come back afterwards.
  const bool hadRecords = net.HasVertexData();
  if (!hadRecords) net.vd.resize(members.size() + 1);
  if (net.vd.size() <= members.size()) return false;
  std::vector<std::string> own(members.size() + 1);
  for (std::size_t v = 1; v <= members.size(); ++v) {
    own[v] = std::move(net.vd[v].id);
    net.vd[v].id = std::to_string(members[v - 1]);
  }
  // Also when the save throws (stopped by the user, out of memory).
  struct OwnLabelsBack {
    net1& net;
    std::vector<std::string>& own;
    bool hadRecords;
    ~OwnLabelsBack() {
      if (!hadRecords) {
        net.vd.clear();
        net.vd.shrink_to_fit();
      } else {
        for (std::size_t v = 1; v < own.size(); ++v) net.vd[v].id = std::move(own[v]);
      }
    }
  } back{net, own, hadRecords};
  return WriteNetwork(st, net, fileName, fileType, nullptr, defaults, &cluster);
}

}  // namespace vexal
