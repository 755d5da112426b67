// Three-dimensional scenes of the drawn network.
#include "export/scene3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>
#include <vector>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/safesave.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "drawing/drawoptions.h"
#include "export/blocks.h"
#include "export/export.h"
#include "export/exportattributes.h"
#include "export/html.h"
#include "objects/clusters.h"
#include "platform/platform.h"
#include "drawing/session.h"

namespace vexal {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSceneLimit = std::numeric_limits<float>::max();
constexpr const char* kDefaultAddress = "http://vexal.invalid/";

std::string F(double x, int decimals = 5) { return RealToStr(0, decimals, x); }
std::string W74(double x) { return RealToStr(7, 4, x); }
std::string Triple(const std::array<double, 3>& p, int decimals = 5) {
  return F(p[0], decimals) + " " + F(p[1], decimals) + " " + F(p[2], decimals);
}
// The same numbers appended in place (the writers' hot loops).
TextBlock& PutTriple(TextBlock& f, const std::array<double, 3>& p) {
  f.Real(p[0], 5) << ' ';
  f.Real(p[1], 5) << ' ';
  return f.Real(p[2], 5);
}
TextBlock& PutRotation(TextBlock& f, const std::array<double, 4>& r) {
  f.Real(r[0], 5) << ' ';
  // A line's axis lies in the horizontal plane: its second component is 0.
  if (r[1] == 0) f << "0.00000";
  else f.Real(r[1], 5);
  f << ' ';
  f.Real(r[2], 5) << ' ';
  return f.Real(r[3], 5);
}
std::string RgbText(Colour c) { return ColorToRgbFractions(c); }

double SolidLength(const std::array<double, 3>& t, const std::array<double, 3>& h) {
  const double dx = h[0] - t[0], dy = h[1] - t[1], dz = h[2] - t[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The number after a line keyword written with its blanks (" w ", " size "):
// the keyword's word and the number are the next two words from where the
// keyword is found. False when the description has no such keyword.
bool LineKeywordNumber(const std::string& desc, std::string_view key, double& value) {
  const std::size_t at = desc.find(key);
  if (at == std::string::npos) return false;
  std::size_t pos = at;
  NextWord(desc, pos);
  value = StrToDoubleOrZero(NextWord(desc, pos));
  return true;
}

// The word after a vertex keyword found anywhere in the description (also
// inside a longer word); false when the keyword does not occur.
bool VertexKeywordWord(const std::string& desc, std::string_view key, std::string& word) {
  const std::size_t at = desc.find(key);
  if (at == std::string::npos) return false;
  std::size_t pos = at + key.size();
  word = NextWord(desc, pos);
  return true;
}
double VertexKeywordNumber(const std::string& desc, std::string_view key, double fallback) {
  std::string word;
  return VertexKeywordWord(desc, key, word) ? StrToDoubleOrZero(word) : fallback;
}

bool Fits(const clu1* p, std::int32_t n) { return p && p->dimen == n && p->p.size() > static_cast<std::size_t>(n); }
bool Fits(const vec* p, std::int32_t n) { return p && p->dimen == n && p->p.size() > static_cast<std::size_t>(n); }

// The characters LabelStart..LabelStop of a vertex label.
std::string LabelPart(const std::string& id, const DrawWindowSettings& o) {
  const std::size_t len = Utf8Length(id);
  const std::size_t from = static_cast<std::size_t>(std::max(1, o.LabelStart));
  const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, o.LabelStop)), len);
  if (from > to) return {};
  const std::string_view head = Utf8Left(id, to);
  const std::string_view skip = Utf8Left(id, from - 1);
  return std::string(head.substr(skip.size()));
}

// What both writers read of the network and its objects.
struct Scene {
  State& st;
  const SceneInputs& in;
  const net1& net;
  std::int32_t n;
  const clu1* partition;  // colours (use partition on and fitting)
  const vec* vector;      // sizes (use vector on and fitting)
  const vec* vector2;     // second sizes (only with `vector`)

  // The vertices in scene coordinates, side by side: every line reads
  // two of them, and the vertex records are far larger.
  std::vector<std::array<double, 3>> points;

  Scene(State& s, const SceneInputs& i)
      : st(s), in(i), net(*s.CurrentNetwork), n(net.dimen),
        partition(i.UsePartition && Fits(s.CurrentPartition, net.dimen) ? s.CurrentPartition : nullptr),
        vector(i.UseVector && Fits(s.CurrentVector, net.dimen) ? s.CurrentVector : nullptr),
        vector2(vector && Fits(s.SecondVector, net.dimen) ? s.SecondVector : nullptr),
        points(static_cast<std::size_t>(std::max(n, 0)) + 1) {
    for (int v = 1; v <= n; ++v) {
      const datav& d = net.vd[static_cast<std::size_t>(v)];
      points[static_cast<std::size_t>(v)] = ScenePoint(d.x, d.y, d.z);
    }
  }

  const std::array<double, 3>& Point(int v) const { return points[static_cast<std::size_t>(v)]; }
  const std::string& Desc(int v) const { return net.VertexDescription(v); }

  // The vertex text before its label: vector values and partition class.
  std::string Prefix(int v, const char* blank) const {
    std::string text;
    const int dp = st.options.DecimalPlaces;
    if (in.draw.VectorValues1 && Fits(st.CurrentVector, n)) {
      text = "[" + RealToStr(0, dp, st.CurrentVector->p[static_cast<std::size_t>(v)]);
      if (Fits(st.SecondVector, n)) text += "," + RealToStr(0, dp, st.SecondVector->p[static_cast<std::size_t>(v)]);
      text += std::string("]") + blank;
    }
    if (in.draw.PartitionClasses1 && Fits(st.CurrentPartition, n))
      text = "(" + std::to_string(st.CurrentPartition->p[static_cast<std::size_t>(v)]) + ")" + blank + text;
    return text;
  }

  Colour VertexColour(int v) const {
    if (partition) return ClusterColorValue(partition->p[static_cast<std::size_t>(v)], st.options.PartitionColors);
    return AttributeColor(" ic ", Desc(v), in.draw.VertexColor);
  }

  // The colour of a line; `always` tells that a Material must be written
  // before it whatever the last colour was (relation colours).
  Colour LineColour(const lines& r, const std::string& desc, bool& always) const {
    const bool edge = r.edge();
    const Colour def = edge ? in.draw.EdgeColor : in.draw.ArcColor;
    always = false;
    if (in.draw.Greyscale1) return ColorNameToRgb(GrayLevelName(r.val, in.MaxLineValue), def);
    if ((edge && in.draw.Edges1Tag == 3) || (!edge && in.draw.Lines1Tag == 3)) {
      always = true;
      return ClusterColorValue(r.nnum, st.options.RelationColors);
    }
    if (!desc.empty()) return AttributeColor(" c ", desc, def);
    return def;
  }

  // The drawn lines are the arcs, then the edges, oldest first, those of
  // the drawn relations whose solid has a length. They are written in
  // blocks of neighbouring slots of one pass (arcs or edges), the vertices
  // in blocks of neighbouring numbers: small blocks for a small network, so
  // that what one solid takes over from the one before crosses blocks there
  // as well.
  struct LineBlock {
    bool arcs;
    linesp from, to;  // slots from .. to-1
  };
  static std::size_t BlockSize(std::size_t count) { return std::clamp<std::size_t>(count / 256, 16, 4096); }
  std::vector<LineBlock> LineBlocks() const {
    std::vector<LineBlock> blocks;
    const linesp top = net.pool.top();
    const linesp size = static_cast<linesp>(BlockSize(top));
    for (const bool arcs : {true, false}) {
      if (arcs ? !in.ShowArcs : !in.ShowEdges) continue;
      for (linesp from = 1; from < top; from += std::min(size, top - from))
        blocks.push_back({arcs, from, static_cast<linesp>(from + std::min(size, top - from))});
    }
    return blocks;
  }
  // The first vertex of every block of vertices, and n + 1 after the last.
  std::vector<int> VertexBlocks() const {
    std::vector<int> starts;
    const int size = static_cast<int>(BlockSize(static_cast<std::size_t>(std::max(n, 0))));
    for (int v = 1; v <= n; v += std::min(size, n + 1 - v)) starts.push_back(v);
    starts.push_back(n + 1);
    return starts;
  }

  // Whether slot x holds a line drawn in the pass; its tail and head then.
  bool Drawn(linesp x, bool arcs, int& tail, int& head) const {
    const lines& r = net.L(x);
    if (!LinePool::Live(r) || r.edge() == arcs || !in.relations.Passes(r.nnum)) return false;
    tail = r.i(), head = r.j();
    if (!r.edge()) LineTailHead(r, tail, head);
    return SolidLength(Point(tail), Point(head)) > 1e-6;
  }
  template <class Fn>
  void ForEachDrawnLine(const LineBlock& b, Fn&& fn) const {
    int tail = 0, head = 0;
    // The end points of a line are anywhere in the points: those of a line
    // a few slots on are asked for while this one is written, so that the
    // wait for them overlaps the formatting.
    constexpr linesp kAhead = 4;
    for (linesp x = b.from; x < b.to; ++x) {
      if (x + kAhead < b.to) {
        const lines& ahead = net.L(x + kAhead);
        __builtin_prefetch(&points[static_cast<std::size_t>(ahead.i())]);
        __builtin_prefetch(&points[static_cast<std::size_t>(ahead.j())]);
      }
      if (!Drawn(x, b.arcs, tail, head)) continue;
      LineOrientation o;
      OrientLine(Point(tail), Point(head), o);
      fn(x, net.L(x), tail, head, o);
    }
  }
  // What each block takes over from the drawn lines before it: step(carry,
  // x) is applied in order to the drawn lines that have a description (the
  // others take over nothing).
  template <class Carry, class Step>
  std::vector<Carry> CarryAtBlocks(const std::vector<LineBlock>& blocks, Carry carry, Step&& step) const {
    std::vector<Carry> at;
    at.reserve(blocks.size());
    int tail = 0, head = 0;
    for (const LineBlock& b : blocks) {
      at.push_back(carry);
      for (linesp x = b.from; x < b.to; ++x)
        if (!net.LineLabel(x).empty() && Drawn(x, b.arcs, tail, head)) step(carry, x);
    }
    return at;
  }

  // The session-log line; X3D adds the label partitions.
  std::string LogLine(const char* keyword, const std::string& file, bool labelPartitions) const {
    std::string line = "E " + std::to_string(net.oznaka_tabele) + " " + keyword + " ";
    line += std::to_string(partition ? partition->oznaka_tabele : 0);
    line += " " + std::to_string(vector ? vector->oznaka_tabele : 0);
    line += " " + std::to_string(vector2 ? vector2->oznaka_tabele : 0);
    if (labelPartitions) {
      line += " " + std::to_string(in.draw.SecondPartitionforFont1 && Fits(st.SecondPartition, n)
                                       ? st.SecondPartition->oznaka_tabele
                                       : 0);
      line += " " + std::to_string(in.draw.UseThirdPartitionforFontSize1 && Fits(st.ThirdPartition, n)
                                       ? st.ThirdPartition->oznaka_tabele
                                       : 0);
    }
    line += " \"" + LoggedFileName(st, file) + "\" " + LoggedReal(in.VertexSize / 0.15, 3) + " " +
            LoggedReal(in.LineSize / 0.04, 3);
    return line;
  }
};

bool Usable(State& st) {
  if (st.CurrentNetwork && st.CurrentNetwork->HasVertexData()) return true;
  ShowWarning(st, "No network with vertex coordinates to export!");
  return false;
}

bool Finish(State& st, ExportFile& f) {
  if (f.Close()) return true;
  WarnWriteFailure(st, f.FailureMessage());
  return false;
}

// A VRML string: in double quotes, inner double quotes and backslashes escaped.
std::string VrmlString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// ---- VRML ----

// Vertices whose description holds "empty" are not drawn.
bool Hidden(const Scene& s, int v) { return s.Desc(v).find("empty") != std::string::npos; }

void WriteVrmlMaterial(TextBlock& f, Colour c) {
  f.Line("  Material { ambientColor  0.2 0.2 0.2");
  f.Line("             diffuseColor " + RgbText(c));
  f.Line("             specularColor 0 0 0");
  f.Line("             shininess 0.2");
  f.Line("             transparency 0}");
}

void WriteVrmlHead(const Scene& s, TextBlock& f) {
  f.Line("#VRML V1.0 ascii");
  f.Line("DEF BackgroundColor Info {string \"" + RgbText(ColorNameToRgb(s.in.defaults.Edit6, Rgb(255, 255, 255))) + "\"}");
  f.Line("");
  f.Line("  Info { string \"");
  // The network's description sits inside a quoted string: its quotes and
  // backslashes are escaped, or the rest of the file would not be read.
  const std::string title = VrmlString(s.net.vsebina);
  f.Line("         File: " + title.substr(1, title.size() - 2));
  f.Line("         Scene obtained using Vexal");
  f.Line(Spaces(48) + "\" }");
  f.Line("");
  f.Line("  PointLight { location 0 0 0 }" + Spaces(7));
  f.Line("");
}

// What a VRML solid takes over from the lines before it: the width factor
// of the last " w " and the last cube or cylinder word.
struct VrmlCarry {
  double w = 1;
  bool cube = false;
};

// The Material of a line is written only when the colour changes (or the
// colour is a relation's). A block of lines writes its first line's
// Material whatever came before; it is left out when the block is written
// after lines that ended in the same colour.
struct VrmlEnds {
  bool drawn = false;        // the block has a drawn line
  bool firstAlways = false;  // its first line's Material is written whatever the colour before
  Colour first = 0, last = 0;
  std::size_t firstMaterial = 0;  // the bytes of the first line's Material
};

void VrmlTakeOver(VrmlCarry& c, const std::string& desc) {
  if (desc.empty()) return;
  LineKeywordNumber(desc, " w ", c.w);
  if (desc.find("cyl") != std::string::npos) c.cube = false;
  else if (desc.find("cube") != std::string::npos) c.cube = true;
}

void WriteVrmlLines(const Scene& s, const Scene::LineBlock& b, VrmlCarry carry, TextBlock& f, VrmlEnds& ends) {
  const SceneInputs& in = s.in;
  bool haveMaterial = false;
  bool always = false;
  Colour last = 0;
  static constexpr std::string_view kLineHead{
      "  Separator {                                                # Line "};
  double radius = std::nan("");
  TextBlock radiusText, coneText, cubeText;
  s.ForEachDrawnLine(b, [&](linesp x, const lines& r, int, int, const LineOrientation& o) {
    const std::string& desc = s.net.LineLabel(x);
    const Colour c = s.LineColour(r, desc, always);
    if (always || !haveMaterial || c != last) WriteVrmlMaterial(f, c);
    if (!haveMaterial) ends = {true, always, c, c, f.View().size()};
    haveMaterial = true;
    last = ends.last = c;
    f << kLineHead;
    f.Int(r.i(), 7) << '.';
    f.Int(r.j()) << "\r\n    Transform {\r\n       translation ";
    PutTriple(f, o.mid) << "\r\n       rotation ";
    PutRotation(f, o.rotation) << " }\r\n";
    double size = in.LineSize;
    if (!desc.empty()) LineKeywordNumber(desc, " size ", size);
    VrmlTakeOver(carry, desc);
    const double rad = carry.w * size;
    // Most lines have one radius: the texts that depend on it alone are
    // made once.
    if (!(rad == radius)) {
      radius = rad;
      coneText.Clear();
      (coneText << "    Cone { bottomRadius ").Real(3 * rad, 4, 7) << " height ";
      coneText.Real(5 * rad, 4, 7) << " }             # Arrow\r\n";
      cubeText.Clear();
      (cubeText << "    Cube {  width ").Real(2 * rad, 4, 7) << " depth ";
      cubeText.Real(2 * rad, 4, 7) << " height ";
      radiusText.Clear();
      (radiusText << "    Cylinder {  radius ").Real(rad, 4, 7) << " height ";
    }
    if (!r.edge()) f << coneText.View();
    f << (carry.cube ? cubeText : radiusText).View();
    f.Real(o.length, 5) << " }\r\n";
    f.Line("  }");
  });
}

// Vertices from .. to-1; `before` is the last written vertex before them (0
// when none): a Material is written for the first vertex and whenever the
// class (or, without a partition, the description) changes.
void WriteVrmlVertices(const Scene& s, int from, int to, int before, TextBlock& f) {
  const SceneInputs& in = s.in;
  const std::string defaultAddress = VrmlString(kDefaultAddress);
  bool first = before == 0;
  std::int32_t lastClass = s.partition && before != 0 ? s.partition->p[static_cast<std::size_t>(before)] : 0;
  const std::string* lastDesc = before != 0 ? &s.Desc(before) : nullptr;
  for (int v = from; v < to; ++v) {
    if (Hidden(s, v)) continue;
    const std::string& desc = s.Desc(v);
    const std::int32_t cls = s.partition ? s.partition->p[static_cast<std::size_t>(v)] : 0;
    const bool changed = s.partition ? cls != lastClass : (lastDesc == nullptr || desc != *lastDesc);
    if (first || changed) WriteVrmlMaterial(f, s.VertexColour(v));
    first = false;
    lastClass = cls;
    lastDesc = &desc;

    std::string address;
    if (!VertexKeywordWord(desc, "URL", address) || address.empty()) address = defaultAddress;
    else if (address.size() < 2 || address.front() != '"' || address.back() != '"') address = VrmlString(address);
    std::string text = s.Prefix(v, "_");
    if (in.MarkMode == 1) {
      std::string label = LabelPart(s.net.vd[static_cast<std::size_t>(v)].id, in.draw);
      for (char& c : label)
        if (c == ' ') c = '_';
      text = EncodeEntities(text + label);
    } else {
      text += std::to_string(v);
    }
    f << "  WWWAnchor{name " << address << " description " << VrmlString(text) << "\r\n";
    f << "  Separator {                                                # Vertex ";
    f.Int(v, 7) << "\r\n";
    const double xf = VertexKeywordNumber(desc, "x_fact", 1), yf = VertexKeywordNumber(desc, "y_fact", 1);
    const double sz = VertexKeywordNumber(desc, "size", in.VertexSize);
    double rx = xf * sz, ry = yf * sz;
    if (s.vector) {
      const double a = std::fabs(s.vector->p[static_cast<std::size_t>(v)]);
      if (s.vector2) {
        rx = a * sz * xf;
        ry = std::fabs(s.vector2->p[static_cast<std::size_t>(v)]) * sz * yf;
      } else {
        rx = std::sqrt(a) * sz * xf;
        ry = std::sqrt(a) * sz * yf;
      }
    }
    const auto& p = s.Point(v);
    if (p[0] != 0 || p[1] != 0 || p[2] != 0) PutTriple(f << "    Translation { translation ", p) << " }\r\n";
    const bool box = desc.find("box") != std::string::npos ||
                     (desc.find("ellipse") == std::string::npos && in.defaults.Shape == 1);
    if (box) {
      (f << "    Cube { width ").Real(2 * rx, 4, 7) << " depth ";
      f.Real(2 * rx, 4, 7) << " height ";
      f.Real(2 * ry, 4, 7) << "}\r\n";
    } else if (s.vector2) {
      auto field = [](double x) {
        const std::string t = W74(x);
        return t.front() == ' ' ? t : " " + t;
      };
      f.Line("    Transform { scaleFactor" + Spaces(7) + field(rx) + field(ry) + field(rx) + " }");
      f.Line("    Sphere { radius 1 }");
    } else {
      (f << "    Sphere { radius ").Real(rx, 4, 7) << "}\r\n";
    }
    f << "  }\r\n  }\r\n";
  }
}

// Writes the scene to the file; or, without one, only tells the bytes it
// takes (CountingFile): each call writes the whole scene afresh.
std::uint64_t WriteVrml(const Scene& s, ExportFile* file) {
  TextBlock head;
  WriteVrmlHead(s, head);
  const auto lines = s.LineBlocks();
  const auto carries = s.CarryAtBlocks(lines, VrmlCarry{}, [&](VrmlCarry& c, linesp x) {
    VrmlTakeOver(c, s.net.LineLabel(x));
  });
  std::vector<VrmlEnds> ends(lines.size());
  const auto starts = s.VertexBlocks();
  std::vector<int> before(starts.size() - 1);
  for (std::size_t b = 0, written = 0; b < before.size(); ++b) {
    before[b] = static_cast<int>(written);
    for (int v = starts[b]; v < starts[b + 1]; ++v)
      if (!Hidden(s, v)) written = static_cast<std::size_t>(v);
  }
  const std::size_t count = lines.size() + before.size();
  bool haveMaterial = false;
  Colour last = 0;
  auto make = [&](std::size_t k, TextBlock& t) {
    if (k < lines.size()) return WriteVrmlLines(s, lines[k], carries[k], t, ends[k]);
    const std::size_t b = k - lines.size();
    WriteVrmlVertices(s, starts[b], starts[b + 1], before[b], t);
  };
  auto put = [&](std::size_t k, const TextBlock& t) {
    std::string_view text = t.View();
    if (k >= lines.size() || !ends[k].drawn) return text;
    const VrmlEnds& e = ends[k];
    if (haveMaterial && !e.firstAlways && e.first == last) text.remove_prefix(e.firstMaterial);
    haveMaterial = true;
    last = e.last;
    return text;
  };
  if (file == nullptr) {
    CountingFile counted;
    WriteBlocks(counted, count, BlockThreads(count), make, put);
    return head.View().size() + counted.bytes;
  }
  file->Write(head.View());
  WriteBlocks(*file, count, BlockThreads(count), make, put);
  return 0;
}

// ---- X3D ----

std::string Apos(const std::string& value) { return "'" + value + "'"; }

// Vertex radii of X3D (no description factors with a vector).
std::pair<double, double> X3dRadii(const Scene& s, int v) {
  const double sz = s.in.VertexSize;
  if (s.vector) {
    const double a = std::fabs(s.vector->p[static_cast<std::size_t>(v)]);
    if (s.vector2) return {a * sz, std::fabs(s.vector2->p[static_cast<std::size_t>(v)]) * sz};
    return {std::sqrt(a) * sz, std::sqrt(a) * sz};
  }
  const std::string& desc = s.Desc(v);
  return {VertexKeywordNumber(desc, "x_fact", 1) * sz, VertexKeywordNumber(desc, "y_fact", 1) * sz};
}

std::string TodayMmDdYyyy() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

// A label's text shape. The font's family and the Appearance of the last
// colour are made once: many labels share them.
class X3dTextWriter {
 public:
  explicit X3dTextWriter(const std::string& font) : family_(X3dMfString(font, false)) {}
  void Write(TextBlock& f, Colour c, const std::string& text, double size) {
    if (appearance_.empty() || c != colour_) {
      appearance_ = "    <Appearance> <Material diffuseColor='" + RgbText(c) + "'/> </Appearance>\r\n";
      colour_ = c;
    }
    f << "  <Shape>\r\n" << appearance_ << "    <Text string='" << X3dMfString(text, true)
      << "'> <FontStyle family='" << family_ << "' size='";
    f.Real(size / 40, 5) << "'/> </Text>\r\n  </Shape>\r\n";
  }

 private:
  std::string family_, appearance_;
  Colour colour_ = 0;
};

void WriteX3dHead(const Scene& s, TextBlock& f) {
  const SceneInputs& in = s.in;
  const Colour white = Rgb(255, 255, 255);
  f.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // No document type or schema address: viewers read the scene without them,
  // and a file that names none sends no reader to the network.
  f.Line("<X3D version='3.0' profile='Immersive'>");
  f.Line("<head>");
  f.Line("<meta name='title' content='" + XmlAttributeText(SanitizeUtf8(s.net.vsebina)) + "'/>");
  f.Line("<meta name='created' content='" + TodayMmDdYyyy() + "'/>");
  f.Line("<meta name='generator' content='Vexal, network analysis and drawing'/>");
  f.Line("</head>");
  f.Line("");
  f.Line("<Scene>");
  f.Line("");
  const std::string sky = RgbText(ColorNameToRgb(in.defaults.Edit6, white));
  if (in.defaults.Gradients == 0) {
    f.Line("  <Background skyColor='" + sky + "'/>");
  } else {
    f.Line("  <Background skyAngle='0.786, 1.571' skyColor='" +
           RgbText(ColorNameToRgb(in.defaults.bck_col2, white)) + ", " +
           RgbText(ColorNameToRgb(in.defaults.bck_col1, white)) + ", " + sky + "'/>");
  }
  f.Line("");
}

// The Appearance line of a solid. The colour text of the last one is kept:
// solids mostly share one.
class X3dAppearance {
 public:
  void Write(TextBlock& f, Colour c) {
    if (line_.empty() || c != colour_) {
      line_ = "    <Appearance><Material diffuseColor='" + RgbText(c) + "'/></Appearance> \r\n";
      colour_ = c;
    }
    f << line_;
  }

 private:
  Colour colour_ = 0;
  std::string line_;
};

// The width factor a line takes over from the last " w " of the lines
// before it (unless the widths are the lines' values).
void X3dTakeOver(const Scene& s, double& w, const lines& r, const std::string& desc) {
  if (s.in.draw.DifferentWidths2) w = r.val;
  else LineKeywordNumber(desc, " w ", w);
}

void WriteX3dLines(const Scene& s, const Scene::LineBlock& b, double w, TextBlock& f) {
  const SceneInputs& in = s.in;
  const DrawWindowSettings& o = in.draw;
  const double arrow = ExportNumber(in.defaults.ars);
  X3dAppearance appearance;
  double radius = std::nan("");
  TextBlock radiusText, coneText;
  s.ForEachDrawnLine(b, [&](linesp x, const lines& r, int tail, int head, const LineOrientation& lo) {
    const std::string& desc = s.net.LineLabel(x);
    std::string label;
    if (o.LineMarks == 1) {
      const std::size_t at = desc.find(" l ");
      if (at != std::string::npos) {
        std::size_t pos = at + 3;
        label = EncodeEntities(NextField(desc, pos));
      }
    } else if (o.LineMarks == 2) {
      label = RealToStr(0, s.st.options.DecimalPlaces, r.val);
    }
    // Both transforms of an arc turn the same way: the rotation's text is
    // made for the first and copied for the second.
    std::size_t rotationAt = 0, rotationLength = 0;
    auto openTransform = [&](const std::array<double, 3>& at) {
      PutTriple(f << "  <Transform translation='", at) << "' rotation='";
      if (rotationLength > 0) {
        f.Repeat(rotationAt, rotationLength);
      } else {
        rotationAt = f.Size();
        PutRotation(f, lo.rotation);
        rotationLength = f.Size() - rotationAt;
      }
      f << "'>\r\n";
    };
    if (!label.empty()) f.Line("  <Anchor description=" + Apos(XmlEncodedText(label)) + ">");
    openTransform(lo.mid);
    bool always = false;
    const Colour c = s.LineColour(r, desc, always);
    X3dTakeOver(s, w, r, desc);
    const double rad = w * in.LineSize * 0.5;
    const bool arc = !r.edge();
    f << (arc ? "  <Shape>              <!-- Arc " : "  <Shape>              <!-- Edge ");
    f.Int(tail) << (arc ? '.' : '-');
    f.Int(head) << " -->\r\n";
    appearance.Write(f, c);
    // Most lines have one radius: its text is made once.
    if (!(rad == radius)) {
      radius = rad;
      radiusText.Clear();
      (radiusText << "    <Cylinder radius='").Real(std::fabs(rad), 5) << "' height='";
      const double ar = std::fabs(arrow * rad);
      coneText.Clear();
      (coneText << "    <Cone bottomRadius='").Real(ar * 3, 5) << "' height='";
      coneText.Real(ar * 5, 5) << "'/>\r\n";
    }
    f << radiusText.View();
    f.Real(lo.length, 5) << "'/>\r\n  </Shape>\r\n";
    if (arc) {
      if (!o.Arrowsinthemiddle1) {
        f.Line("  </Transform>");
        const auto [rx, ry] = X3dRadii(s, head);
        const double m = std::max(std::fabs(rx), std::fabs(ry)) + rad / 2, t = m / lo.length;
        const auto h = s.Point(head), tl = s.Point(tail);
        const std::array<double, 3> p{(1 - t) * h[0] + t * tl[0], (1 - t) * h[1] + t * tl[1],
                                      (1 - t) * h[2] + t * tl[2]};
        openTransform(p);
      }
      f.Line("  <Shape>");
      appearance.Write(f, c);
      f << coneText.View();
      f.Line("  </Shape>");
    }
    f.Line("  </Transform>");
    if (!label.empty()) {
      f.Line("  <Transform translation=" + Apos(Triple(lo.mid)) + ">");
      double fos = 0;
      const std::size_t at = desc.find(" fos ");
      if (at != std::string::npos) {
        std::size_t pos = at + 4;
        fos = StrToDoubleOrZero(NextWord(desc, pos));
      }
      if (fos == 0) fos = o.LabelFontSize;
      X3dTextWriter(s.st.options.FontName).Write(f, AttributeColor(" lc ", desc, o.LineLabelFontColor), label, fos);
      f.Line("  </Transform>");
      f.Line("  </Anchor>");
    }
    f.Line("");
  });
}

// What the vertices' labels read besides the vertex itself: the partitions
// of their colours and sizes, and which vertices are labelled (the selected
// cluster, as a mask made once: a test per vertex would walk its ring).
struct X3dLabels {
  const clu1* second = nullptr;
  const clu1* third = nullptr;
  std::vector<char> labelled;  // empty: every vertex

  explicit X3dLabels(const Scene& s) {
    const DrawWindowSettings& o = s.in.draw;
    if (o.SecondPartitionforFont1 && Fits(s.st.SecondPartition, s.n)) second = s.st.SecondPartition;
    if (o.UseThirdPartitionforFontSize1 && Fits(s.st.ThirdPartition, s.n)) third = s.st.ThirdPartition;
    if ((s.in.MarkMode & 3) != 0 && o.SelectedGroup1) labelled = CurrentClusterMask(s.st, s.n);
  }
  bool Labelled(const Scene& s, int v) const {
    return (s.in.MarkMode & 3) != 0 && (labelled.empty() || labelled[static_cast<std::size_t>(v)] != 0);
  }
};

void WriteX3dVertices(const Scene& s, const X3dLabels& labels, int from, int to, TextBlock& f) {
  const SceneInputs& in = s.in;
  const DrawWindowSettings& o = in.draw;
  X3dAppearance appearance;
  X3dTextWriter labelText(s.st.options.FontName);
  for (int v = from; v < to; ++v) {
    const std::string& desc = s.Desc(v);
    auto has = [&](const char* word) { return desc.find(word) != std::string::npos; };
    if (has("empty")) continue;
    std::string text = s.Prefix(v, " ");
    if (in.MarkMode == 2) text = XmlAttributeText(text + std::to_string(v));
    else text = XmlEncodedText(EncodeEntities(text + LabelPart(s.net.vd[static_cast<std::size_t>(v)].id, o)));
    std::string address;
    if (VertexKeywordWord(desc, "URL", address) && !address.empty()) {
      address = address.size() >= 2 ? address.substr(1, address.size() - 2) : std::string();
      f << "  <Anchor url='" << X3dMfString(address, false) << "' description='";
      f.Int(v) << ": " << text << ' ' << XmlAttributeText(address) << "'>\r\n";
    } else {
      f << "  <Anchor description='";
      f.Int(v) << ": " << text << "'>\r\n";
    }
    const auto [rx, ry] = X3dRadii(s, v);
    const auto& p = s.Point(v);
    PutTriple(f << "  <Transform translation='", p) << "'>\r\n";
    const Colour c = s.VertexColour(v);
    const int shape = in.defaults.Shape;
    const bool box = has("box"), tri = has("triangle"), dia = has("diamond"), ell = has("ellipse");
    const bool sphere = !(box || tri || dia || (!ell && shape != 0));
    double k = 1;
    auto header = [&] {
      f << "  <Shape>              <!-- Vertex ";
      f.Int(v) << " -->\r\n";
      appearance.Write(f, c);
    };
    if (sphere && s.vector2) {
      f << "  <Transform  scale='";
      f.Real(rx, 4) << ' ';
      f.Real(ry, 4) << ' ';
      f.Real(rx, 4) << "'>\r\n";
      header();
      f << "    <Sphere radius='1'/>\r\n";
    } else {
      header();
      const double ax = std::fabs(rx), ay = std::fabs(ry);
      if (sphere) {
        (f << "    <Sphere radius='").Real(ax, 4) << "'/>\r\n";
      } else if (box || (!ell && !dia && !tri && shape == 1)) {
        (f << "    <Box size='").Real(2 * ax, 4) << ' ';
        f.Real(2 * ay, 4) << ' ';
        f.Real(2 * ax, 4) << "'/>\r\n";
      } else if (dia || (!ell && !box && !tri && shape == 2)) {
        (f << "    <Cylinder radius='").Real(ax, 4) << "' height='";
        f.Real(2 * ay, 4) << "'/>\r\n";
      } else {
        (f << "    <Cone bottomRadius='").Real(ax, 4) << "' height='";
        f.Real(2 * ay, 4) << "'/>\r\n";
        k = 0.5;
      }
    }
    f << "  </Shape>\r\n";
    if (sphere && s.vector2) f << "  </Transform>\r\n";
    f << "  </Transform>\r\n";
    if (labels.Labelled(s, v)) {
      (f << "  <Transform translation='").Real(p[0] + k * rx, 5) << ' ';
      f.Real(p[1], 5) << ' ';
      f.Real(p[2], 5) << "'>\r\n";
      const Colour fc = labels.second ? ClusterColorValue(labels.second->p[static_cast<std::size_t>(v)],
                                                          s.st.options.PartitionColors2)
                                      : AttributeColor(" lc ", desc, o.LabelFontColor);
      double fos = o.LabelFontSize;
      if (labels.third) fos = o.LabelFontSize * labels.third->p[static_cast<std::size_t>(v)] * 0.5;
      else fos = VertexKeywordNumber(desc, "fos", fos);
      // The label text is already XML-safe; it is written as an encoded text.
      labelText.Write(f, fc, text, fos);
      f << "  </Transform>\r\n";
    }
    f << "  </Anchor>\r\n\r\n";
  }
}

// As WriteVrml.
std::uint64_t WriteX3d(const Scene& s, ExportFile* file) {
  TextBlock head;
  WriteX3dHead(s, head);
  const auto lines = s.LineBlocks();
  const auto widths = s.CarryAtBlocks(lines, 1.0, [&](double& w, linesp x) {
    X3dTakeOver(s, w, s.net.L(x), s.net.LineLabel(x));
  });
  const auto starts = s.VertexBlocks();
  const X3dLabels labels(s);
  const std::size_t count = lines.size() + starts.size() - 1;
  auto make = [&](std::size_t k, TextBlock& t) {
    if (k < lines.size()) return WriteX3dLines(s, lines[k], widths[k], t);
    const std::size_t b = k - lines.size();
    WriteX3dVertices(s, labels, starts[b], starts[b + 1], t);
  };
  if (file == nullptr) {
    CountingFile counted;
    WriteBlocks(counted, count, BlockThreads(count), make);
    return head.View().size() + 64 + counted.bytes;
  }
  file->Write(head.View());
  WriteBlocks(*file, count, BlockThreads(count), make);
  file->Line("</Scene>");
  file->Line("</X3D>");
  return 0;
}

// Whether "&" at i starts a character reference that XML accepts.
bool CharacterReferenceAt(const std::string& t, std::size_t i) {
  if (i + 3 >= t.size() + 1 || t.compare(i, 2, "&#") != 0) return false;
  std::size_t j = i + 2;
  std::uint32_t code = 0;
  while (j < t.size() && t[j] >= '0' && t[j] <= '9' && j - i < 10) code = code * 10 + static_cast<std::uint32_t>(t[j++] - '0');
  if (j == i + 2 || j >= t.size() || t[j] != ';') return false;
  return code == 9 || code == 10 || code == 13 || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::string XmlEscapeKeeping(const std::string& text, bool keepReferences) {
  const std::string t = SanitizeUtf8(text);
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    switch (c) {
      case '&': out += keepReferences && CharacterReferenceAt(t, i) ? "&" : "&#38;"; break;
      case '<': out += "&#60;"; break;
      case '>': out += "&#62;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) out += ' ';  // not allowed in XML
        else out += c;
    }
  }
  return out;
}

}  // namespace

std::string XmlAttributeText(const std::string& text) { return XmlEscapeKeeping(text, false); }
std::string XmlEncodedText(const std::string& text) { return XmlEscapeKeeping(text, true); }

std::string X3dMfString(const std::string& text, bool encoded) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return encoded ? XmlEncodedText(quoted) : XmlAttributeText(quoted);
}

std::array<double, 3> ScenePoint(double x, double y, double z) {
  return {6 * (x - 0.5), 6 * (0.5 - y), 6 * (z - 0.5)};
}

bool OrientLine(const std::array<double, 3>& t, const std::array<double, 3>& h, LineOrientation& out) {
  const double dx = h[0] - t[0], dy = h[1] - t[1], dz = h[2] - t[2];
  const double len = SolidLength(t, h);
  if (!(len > 1e-6)) return false;
  out.length = len;
  out.mid = {(t[0] + h[0]) / 2, (t[1] + h[1]) / 2, (t[2] + h[2]) / 2};
  // (0, 1, 0) x d, enlarged so that the components show with 5 decimals.
  const double ax = 100 * dz, ay = 0, az = -100 * dx;
  const double k = dy / len;
  double angle;
  if (std::fabs(k) < 1e-6) {
    angle = kPi / 2;
  } else {
    angle = std::atan(std::sqrt(std::max(0.0, 1 - k * k)) / k);
    if (angle < 0) angle += kPi;
  }
  if (angle != 0) out.rotation = {ax, ay, az, angle};
  else if (dy > 0) out.rotation = {ax, ay, 1, angle};
  else out.rotation = {ax, ay, 1, -kPi};
  return true;
}

std::string VrmlFileName(const std::string& name) { return WithDefaultExtension(name, ".wrl"); }
std::string X3dFileName(const std::string& name) { return WithDefaultExtension(name, ".x3d"); }

SceneInputs DrawingSceneInputs(const State& st, const DrawWindowSettings& draw, const DrawingState& ds,
                               const ExportDialogSettings& defaults, const std::string& fileName,
                               double vertexFactor, double lineFactor) {
  SceneInputs in;
  in.FileName = fileName;
  in.UsePartition = ds.DrawPartition && st.CurrentPartition;
  in.UseVector = ds.DrawVector && st.CurrentVector;
  in.VertexSize = vertexFactor * 0.15;
  in.LineSize = lineFactor * 0.04;
  in.MarkMode = draw.MarkMode;
  in.ShowArcs = ds.Arcs1;
  in.ShowEdges = ds.Edges2;
  in.draw = draw;
  in.defaults = defaults;
  in.relations = ds.relations;
  in.MaxLineValue = ds.MaxLineValue;
  return in;
}

namespace {

// The file's size is counted by the writer (`write` without a file), with
// a thirty-second more as a margin.
template <class Writer>
bool ExportScene(State& st, const SceneInputs& given, const std::string& file, const char* keyword,
                 bool labelPartitions, Writer write) {
  if (!Usable(st)) return false;
  // A negative size would be a negative radius; the sizes are bounded as
  // the log gives them (the factors of 0.15 and 0.04), so that a logged
  // line is one its replay takes.
  if (!(given.VertexSize >= 0 && given.VertexSize / 0.15 <= kMaxSceneSize)) {
    ShowWarning(st, "Size of Vertices must be a number from 0 to 3.4e38!");
    return false;
  }
  if (!(given.LineSize >= 0 && given.LineSize / 0.04 <= kMaxSceneSize)) {
    ShowWarning(st, "Width of Lines must be a number from 0 to 3.4e38!");
    return false;
  }
  if (!ExportTargetWritable(st, file)) return false;
  SceneInputs in = given;
  in.FileName = file;
  const Scene s(st, in);
  // A viewer reads coordinates in single precision: a point beyond it (a
  // layout coordinate read as an infinity or NaN, or far out) is refused
  // before anything is written.
  for (int v = 1; v <= s.n; ++v) {
    const auto& p = s.Point(v);
    if (std::fabs(p[0]) <= kSceneLimit && std::fabs(p[1]) <= kSceneLimit && std::fabs(p[2]) <= kSceneLimit) continue;
    const double point[3] = {p[0], p[1], p[2]};
    RefuseVertexPoint(st, file, v, point,
                      std::string(keyword) + " scenes hold finite coordinates of single precision only");
    return false;
  }
  const net1& net = *st.CurrentNetwork;
  const std::uint64_t bytes = write(s, nullptr);
  const FileNeed need{net.LineCount(), "lines", bytes + bytes / 32 + (std::uint64_t{4} << 10),
                      16 * static_cast<std::uint64_t>(net.dimen) + 32 * net.LineCount()};
  SaveLimit limit;
  if (!RoomForFile(st, file, need, limit)) return false;
  ExportFile f;
  if (!f.Create(file)) {
    WarnWriteFailure(st, f.FailureMessage());
    return false;
  }
  f.Limit(limit);
  write(s, &f);
  if (!Finish(st, f)) return false;
  vexal::LogLine(st, s.LogLine(keyword, file, labelPartitions));
  return true;
}

}  // namespace

bool ExportVrml(State& st, const SceneInputs& in) {
  return ExportScene(st, in, VrmlFileName(in.FileName), "VRML", false, WriteVrml);
}

bool ExportX3d(State& st, const SceneInputs& in) {
  return ExportScene(st, in, X3dFileName(in.FileName), "X3D", true, WriteX3d);
}

}  // namespace vexal

namespace vexal {

bool ExportSceneDialog(DrawingSession& s, const ExportDialogSettings& defaults, bool x3d) {
  State& st = s.st;
  if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) {
    ShowWarning(st, "No network with vertex coordinates to export!");
    return false;
  }
  // The sizes are read before the dialog, as the export defaults show them.
  const double vertexFactor = ExportNumber(defaults.Edit11), lineFactor = ExportNumber(defaults.Edit12);
  FileRequest req;
  req.title = x3d ? "Save X3D" : "Save VRML";
  req.defaultExt = x3d ? "x3d" : "wrl";
  req.filter = x3d ? "X3D (*.x3d)|*.x3d" : "VRML 1.0 (*.wrl)|*.wrl";
  req.initialDir = st.Export_Dir;
  const auto answer = st.platform.SaveFile(req);
  if (!answer || answer->files.empty()) return false;
  const std::string& file = answer->files.front();
  if (!FolderOf(file).empty()) st.Export_Dir = FolderOf(file);
  const SceneInputs in = DrawingSceneInputs(st, s.o, s.ds, defaults, file, vertexFactor, lineFactor);
  return x3d ? ExportX3d(st, in) : ExportVrml(st, in);
}

}  // namespace vexal
