// The drawn network as a kinemage (".kin"), the text format of 3D kinemage viewers.
#include "export/kinemage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/stop.h"
#include "core/safesave.h"
#include "core/selection.h"
#include "export/molecule.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "drawing/drawoptions.h"
#include "drawing/session.h"
#include "drawing/stepping.h"
#include "export/export.h"
#include "export/exportattributes.h"
#include "export/html.h"
#include "platform/platform.h"

namespace vexal {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool Fits(const clu1* p, std::int32_t n) { return p && p->dimen == n && p->p.size() > static_cast<std::size_t>(n); }
bool Fits(const vec* p, std::int32_t n) { return p && p->dimen == n && p->p.size() > static_cast<std::size_t>(n); }

// A line of free text in the file: one that begins with "@" would be read
// as a keyword.
std::string TextLine(const std::string& s) { return !s.empty() && s[0] == '@' ? " " + s : s; }

// One scene of the current objects.
class KinemageScene {
 public:
  KinemageScene(State& st, const KinemageInputs& in, ExportFile& f)
      : st_(st), in_(in), f_(f), net_(*st.CurrentNetwork), n_(net_.dimen), scale_(static_cast<double>(10.0f * in.Resize)) {
    colour_ = in.UsePartition && Fits(in.ColourPartition, n_) ? in.ColourPartition : nullptr;
    neighbour_ = in.UsePartition && Fits(in.NeighbourPartition, n_) ? in.NeighbourPartition : nullptr;
    vector_ = in.UseVector && Fits(st.CurrentVector, n_) ? st.CurrentVector : nullptr;
    arrowSuffix_ = " radius= " + RealToStr(0, 3, ExportNumber(in.ArrowSize) / 5);
  }

  // About the bytes of one scene, for its room before it is made: every
  // vertex's point and every drawn line's two points, made as the scene
  // makes them (each one: labels vary too much for a sample), in the complete group
  // and again in each of the windows of neighbouring classes that holds
  // them, with a quarter more for the pieces not seen: a bound from above,
  // for the first pass of the room (the scene counted is the second).
  // `held` gets what the scene holds while it is written: each vertex's
  // point and tail line made once (their text and where it lies), the
  // lines in their order and in the windows.
  std::uint64_t EstimatedBytes(std::uint64_t& held) {
    std::uint64_t points = 0;
    for (int v = 1; v <= n_; ++v)
      if (!Empty(v)) points += PointText(v).size() + 34;
    std::uint64_t drawn = 0;
    ForEachLine(net_, [&](linesp x) {
      const lines& r = net_.L(x);
      if ((r.edge() ? !in_.Edges : !in_.Arcs) || !in_.relations.Passes(r.nnum)) return;
      int tail = r.i(), head = r.j();
      LineTailHead(r, tail, head);
      drawn += TailLine(tail).size() + TailLine(head).size() - 2;
    });
    held = points + 72 * static_cast<std::uint64_t>(std::max(n_, 0)) + 16 * net_.LineCount();
    const long long b = in_.Neighbours;
    std::uint64_t bytes = 0;
    if (in_.Mode == 2) {
      // The complete group, and a group of each relation that has lines:
      // its vertices all again, its lines a second time.
      std::vector<std::int32_t> relations;
      ForEachLine(net_, [&](linesp x) { relations.push_back(net_.L(x).nnum); });
      std::sort(relations.begin(), relations.end());
      const auto groups = static_cast<std::uint64_t>(std::unique(relations.begin(), relations.end()) - relations.begin());
      bytes = (1 + groups) * points + 2 * drawn + groups * 256;
    } else {
      const std::uint64_t copies = 1 + (neighbour_ ? static_cast<std::uint64_t>(b < 0 ? -b : b) : 0);
      bytes = copies * (points + drawn);
    }
    return bytes + bytes / 4 + (std::uint64_t{64} << 10);
  }

  // The scene is written only to count its bytes: what refuses it is told
  // when it is written.
  void CountOnly() { counting_ = true; }

  // Whether every point and radius of the scene is a number a kinemage
  // viewer reads back (single precision); otherwise the picture is refused
  // before this scene is written, naming the vertex.
  bool Writable(const std::string& file) {
    for (int v = 1; v <= n_; ++v) {
      if (Empty(v)) continue;
      const datav& d = net_.vd[static_cast<std::size_t>(v)];
      const double p[3] = {scale_ * d.x, scale_ * (1 - d.y), scale_ * d.z};
      for (const double c : p)
        if (!(std::fabs(c) <= std::numeric_limits<float>::max())) {
          RefuseVertexPoint(st_, file, v, p,
                            "a kinemage holds finite coordinates (10 x the resize factor x the layout's) "
                            "of single precision only");
          return false;
        }
      if (!(Radius(v) <= std::numeric_limits<float>::max())) {
        WarnWriteFailure(st_, "Vertex " + std::to_string(v) + " would have the radius " + LoggedReal(Radius(v), 2) +
                                  " (the square root of its vector value " +
                                  LoggedReal(vector_->p[static_cast<std::size_t>(v)], 4) + ") in " + file +
                                  ", but a kinemage holds finite radii only. Nothing was written.");
        return false;
      }
    }
    return true;
  }

  // A scene of mode 0 or 1.
  bool Frame(int i) {
    Opening(i);
    f_.Line("@group {Complete} dominant animate movieview = 1");
    std::vector<int> written;
    for (int v = 1; v <= n_; ++v)
      if (!Empty(v)) written.push_back(v);
    if (colour_) ByColourClass(written);
    else ByDescription(written, 0);
    if (net_.LineCount() > 0) {
      std::vector<linesp> all;
      ForEachLine(net_, [&](linesp x) { all.push_back(x); });
      Lines(all, 0);
    }
    if (neighbour_ && !Windows(written)) return false;
    f_.Line("");
    return true;
  }

  // The scene of mode 2: a group per relation number.
  void Relations() {
    Opening(1);
    if (net_.LineCount() == 0) return;
    std::vector<linesp> all;
    std::int32_t lo = 0, hi = 0;
    ForEachLine(net_, [&](linesp x) {
      const std::int32_t r = net_.L(x).nnum;
      if (all.empty() || r < lo) lo = all.empty() ? r : std::min(lo, r);
      if (all.empty() || r > hi) hi = all.empty() ? r : std::max(hi, r);
      all.push_back(x);
    });
    // Lines by relation number, each bucket in the order of all lines.
    std::vector<std::vector<linesp>> byRelation(static_cast<std::size_t>(hi - lo + 1));
    for (linesp x : all) byRelation[static_cast<std::size_t>(net_.L(x).nnum - lo)].push_back(x);
    std::vector<int> vertices;
    for (int v = 1; v <= n_; ++v)
      if (!Empty(v)) vertices.push_back(v);
    for (std::int32_t h = lo - 1; h <= hi; ++h) {
      const std::vector<linesp>& chosen = h < lo ? all : byRelation[static_cast<std::size_t>(h - lo)];
      std::string group;
      if (h < lo) {
        group = "@group {Complete} dominant animate movieview = 1";
      } else {
        std::string name = EncodeEntities(RelationLabel(h, net_.mulnet));
        name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
        group = "@group {" + std::to_string(h) + " " + Braceless(name) + "} dominant animate movieview = 1";
      }
      bool opened = false;
      auto open = [&]() {
        if (opened) return;
        opened = true;
        f_.Line(group);
        ByDescription(vertices, 0, st_.CurrentPartition && colour_ ? st_.CurrentPartition : nullptr);
      };
      Lines(chosen, 2, open);
    }
    f_.Line("");
  }

 private:
  State& st_;
  const KinemageInputs& in_;
  ExportFile& f_;
  const net1& net_;
  std::int32_t n_;
  double scale_;
  const clu1* colour_ = nullptr;
  const clu1* neighbour_ = nullptr;
  const vec* vector_ = nullptr;
  std::string arrowSuffix_;
  bool counting_ = false;  // the scene is only counted: the writing warns
  std::string tails_;                  // the tail lines, made at the first line
  std::vector<std::size_t> tailAt_;  // where each vertex's tail line begins
  std::string points_;  // the point lines, each made at the vertex's first point
  std::vector<std::pair<std::size_t, std::size_t>> pointAt_;  // where and how long (0: not yet)

  static std::string Braceless(std::string s) {
    for (char& c : s) {
      if (c == '{') c = '(';
      if (c == '}') c = ')';
    }
    return s;
  }

  bool Empty(int v) const { return net_.VertexDescription(v).find("empty") != std::string::npos; }
  double Radius(int v) const {
    return vector_ ? std::sqrt(std::fabs(vector_->p[static_cast<std::size_t>(v)])) : 0.2;
  }
  std::int32_t ClassOf(const clu1* p, int v) const { return p->p[static_cast<std::size_t>(v)]; }

  void Opening(int i) {
    f_.Line("@kinemage " + std::to_string(i));
    f_.Line("@caption");
    f_.Line(TextLine("Current network: " + net_.vsebina));
    f_.Line("@whitebackground");
    f_.Line("@fontsizeword 18");
    f_.Line("@zoom 1.00");
    f_.Line("@thinline");
    f_.Line("@zclipoff");
  }

  std::string PointText(int v) const {
    const DrawWindowSettings& o = in_.draw;
    std::string text;
    const int dp = st_.options.DecimalPlaces;
    if (o.VectorValues1 && Fits(st_.CurrentVector, n_)) {
      text = "[" + RealToStr(0, dp, st_.CurrentVector->p[static_cast<std::size_t>(v)]);
      if (Fits(st_.SecondVector, n_)) text += "," + RealToStr(0, dp, st_.SecondVector->p[static_cast<std::size_t>(v)]);
      text += "] ";
    }
    if (o.PartitionClasses1 && Fits(st_.CurrentPartition, n_))
      text = "(" + std::to_string(ClassOf(st_.CurrentPartition, v)) + ") " + text;
    if (in_.LabelMode == 2) {
      text += std::to_string(v);
    } else {
      const std::string& id = net_.vd[static_cast<std::size_t>(v)].id;
      const std::size_t len = Utf8Length(id);
      const std::size_t from = static_cast<std::size_t>(std::max(1, o.LabelStart));
      const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, o.LabelStop)), len);
      if (from <= to) {
        const std::string_view head = Utf8Left(id, to);
        text += std::string(head.substr(Utf8Left(id, from - 1).size()));
      }
    }
    // Braces would end the point's identifier early.
    return Braceless(EncodeEntities(text));
  }

  // A vertex's point, made at its first writing in a scene and kept: the
  // windows write each vertex again.
  void Point(int v) {
    CheckStop();
    if (pointAt_.empty()) pointAt_.assign(static_cast<std::size_t>(n_) + 1, {0, 0});
    auto& [at, length] = pointAt_[static_cast<std::size_t>(v)];
    if (length == 0) {
      const datav& d = net_.vd[static_cast<std::size_t>(v)];
      at = points_.size();
      points_ += '{';
      points_ += PointText(v);
      points_ += '}';
      AppendReal(points_, 10, 4, scale_ * d.x);
      AppendReal(points_, 10, 4, scale_ * (1 - d.y));
      AppendReal(points_, 10, 4, scale_ * d.z);
      points_ += "\r\n";
      length = points_.size() - at;
    }
    f_.Text(std::string_view(points_).substr(at, length));
  }

  void Header(int k, const std::string& colour, double radius) {
    const std::string c = Lower(colour);
    const std::string r = RealToStr(0, 2, radius);
    switch (in_.ListType) {
      case 2: f_.Line("@labellist {" + std::to_string(k) + "} color=" + c); break;
      case 3: f_.Line("@balllist {" + std::to_string(k) + "} color=" + c + " radius= " + r); break;
      default: f_.Line("@spherelist {" + std::to_string(k) + "} color=" + c + " radius= " + r); break;
    }
  }

  // Vertices by colour class, each class in vertex order: a header at the
  // first vertex of a class and whenever the radius changes.
  void ByColourClass(std::vector<int> vertices) {
    std::stable_sort(vertices.begin(), vertices.end(),
                     [&](int a, int b) { return ClassOf(colour_, a) < ClassOf(colour_, b); });
    bool first = true;
    std::int32_t cls = 0;
    double radius = 0;
    for (int v : vertices) {
      const std::int32_t c = ClassOf(colour_, v);
      const double r = Radius(v);
      if (first || c != cls || r != radius) Header(c, ClusterColor(c, st_.options.PartitionColors).m, r);
      first = false;
      cls = c;
      radius = r;
      Point(v);
    }
  }

  // Vertices in number order: a header (number k) whenever the colour (from
  // the partition when one is given, else the " ic " keyword) or the radius
  // changes.
  void ByDescription(const std::vector<int>& vertices, int k, const clu1* part = nullptr) {
    bool first = true;
    std::string colour;
    double radius = 0;
    for (int v : vertices) {
      const std::string c = part ? ClusterColor(ClassOf(part, v), st_.options.PartitionColors).m
                                 : AttributeValue(" ic ", net_.VertexDescription(v), "cyan");
      const double r = Radius(v);
      if (first || c != colour || r != radius) Header(k, c, r);
      first = false;
      colour = c;
      radius = r;
      Point(v);
    }
  }

  // The line "P <coordinates>" of a line's tail; without its first two
  // characters it is the line of a head. Made once a scene: every line is
  // written in the complete group and again in each window that holds it.
  // The lines lie one after another in one text (vertex v's from
  // tailAt_[v] to tailAt_[v + 1]).
  std::string_view TailLine(int v) {
    if (tailAt_.empty()) {
      tailAt_.assign(static_cast<std::size_t>(n_) + 2, 0);
      for (int u = 1; u <= n_; ++u) {
        const datav& d = net_.vd[static_cast<std::size_t>(u)];
        tailAt_[static_cast<std::size_t>(u)] = tails_.size();
        tails_ += "P ";
        AppendReal(tails_, 0, 4, scale_ * d.x);
        tails_ += ", ";
        AppendReal(tails_, 0, 4, scale_ * (1 - d.y));
        tails_ += ", ";
        AppendReal(tails_, 0, 4, scale_ * d.z);
        tails_ += "\r\n";
      }
      tailAt_[static_cast<std::size_t>(n_) + 1] = tails_.size();
    }
    const std::size_t at = tailAt_[static_cast<std::size_t>(v)];
    return std::string_view(tails_).substr(at, tailAt_[static_cast<std::size_t>(v) + 1] - at);
  }

  // The two passes over the given lines (in the order of all lines): arcs,
  // then edges. `style` 0 the complete group, 1 a window, 2 a relation
  // group; `before` runs before the first line written.
  template <class Before = void (*)()>
  void Lines(const std::vector<linesp>& list, int style, Before before = [] {}) {
    for (int pass = 0; pass < 2; ++pass) {
      const bool arcs = pass == 0;
      if (arcs ? !in_.Arcs : !in_.Edges) continue;
      const std::string word = arcs ? "@arrowlist " : "@vectorlist ";
      const std::string suffix = arcs ? arrowSuffix_ : std::string();
      bool firstLine = true;
      std::string last;
      for (linesp x : list) {
        CheckStop();  // one load a line: a line costs a formatted text
        const lines& r = net_.L(x);
        if (r.edge() == arcs || !in_.relations.Passes(r.nnum)) continue;
        before();
        const bool relationColour = arcs ? in_.draw.Lines1Tag == 3 : in_.draw.Edges1Tag == 3;
        const std::string& label = net_.LineLabel(x);
        if (relationColour || !label.empty()) {
          const std::string colour = relationColour ? ClusterColor(r.nnum, st_.options.RelationColors).m
                                                    : AttributeValue(" c ", label, arcs ? "yellow" : "blue");
          if (colour != last) {
            const char* gap = style == 2 && relationColour ? " color= " : "  color= ";
            f_.Line(word + "{" + Braceless(colour) + "}" + gap + Lower(colour) + suffix);
            last = colour;
          }
        } else if (firstLine) {
          if (arcs) f_.Line(std::string(style == 1 ? "@arrowlist {}  color=  yellow" : "@arrowlist {} color=  yellow") + suffix);
          else f_.Line(style == 2 ? "@vectorlist {} color=  blue" : "@vectorlist {}  color=  blue");
          last = arcs ? "yellow" : "blue";
        }
        firstLine = false;
        int tail = r.i(), head = r.j();
        LineTailHead(r, tail, head);
        f_.Text(TailLine(tail));
        f_.Text(TailLine(head).substr(2));
      }
    }
  }

  // The animation windows of neighbouring clusters: vertices and lines are
  // put into buckets by class once, so each window reads only its own.
  bool Windows(const std::vector<int>& written) {
    if (written.empty()) return true;
    std::int32_t lo = ClassOf(neighbour_, written.front()), hi = lo;
    for (int v : written) {
      lo = std::min(lo, ClassOf(neighbour_, v));
      hi = std::max(hi, ClassOf(neighbour_, v));
    }
    const long long b = in_.Neighbours, w = b < 0 ? -b : b;
    const long long windows = static_cast<long long>(hi) - lo + w;
    if (windows > kMaxKinemageWindows) {
      if (!counting_)
        WarnWriteFailure(st_, "The neighbour clusters give " + std::to_string(windows) +
                                  " windows, more than a kinemage can usefully hold (at most " +
                                  std::to_string(kMaxKinemageWindows) + "). Nothing was written.");
      return false;
    }
    const std::size_t span = static_cast<std::size_t>(hi - lo + 1);
    std::vector<std::vector<int>> vertexBucket(span);
    for (int v : written) vertexBucket[static_cast<std::size_t>(ClassOf(neighbour_, v) - lo)].push_back(v);
    // A line lies in the windows from its larger end class up to its smaller
    // end class + w - 1; it goes into the bucket of its larger end class.
    std::vector<std::vector<linesp>> lineBucket(span);
    ForEachLine(net_, [&](linesp x) {
      const lines& r = net_.L(x);
      const std::int32_t a = ClassOf(neighbour_, r.i()), c = ClassOf(neighbour_, r.j());
      if (a < lo || a > hi || c < lo || c > hi) return;  // an end that is left out
      if (static_cast<long long>(std::max(a, c)) - std::min(a, c) >= w) return;
      lineBucket[static_cast<std::size_t>(std::max(a, c) - lo)].push_back(x);
    });
    std::vector<int> vs;
    std::vector<linesp> ls;
    for (long long k = 0; k < windows; ++k) {
      const long long q = b >= 1 ? lo + k : hi + w - 1 - k;
      f_.Line("@group {class=" + std::to_string(q) + "} dominant animate movieview = 1");
      vs.clear();
      ls.clear();
      // Classes c with c <= q < c + w.
      const long long from = std::max<long long>(lo, q - w + 1), to = std::min<long long>(hi, q);
      for (long long c = from; c <= to; ++c) {
        const auto& vb = vertexBucket[static_cast<std::size_t>(c - lo)];
        vs.insert(vs.end(), vb.begin(), vb.end());
        for (linesp x : lineBucket[static_cast<std::size_t>(c - lo)]) {
          const lines& r = net_.L(x);
          if (std::min(ClassOf(neighbour_, r.i()), ClassOf(neighbour_, r.j())) >= from) ls.push_back(x);
        }
      }
      std::sort(vs.begin(), vs.end());
      std::sort(ls.begin(), ls.end());
      if (colour_) ByColourClass(vs);
      else ByDescription(vs, 0);
      Lines(ls, 1);
    }
    return true;
  }
};

std::int32_t NumberOf(const clu1* p) { return p ? p->oznaka_tabele : 0; }
std::int32_t NumberOf(const vec* p) { return p ? p->oznaka_tabele : 0; }

}  // namespace

std::string KinemageFileName(const std::string& name) { return WithExtensionUnlessDotted(name, ".kin"); }

bool ExportKinemage(DrawingSession& s, const KinemageInputs& given) {
  State& st = s.st;
  if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) {
    ShowWarning(st, "No network with vertex coordinates to export!");
    return false;
  }
  if (!(given.Resize >= 0 && given.Resize <= kMaxResizeFactor)) {
    ShowWarning(st, "Resize factor must be a number from 0 to 3.4e37!");
    return false;
  }
  const std::string file = KinemageFileName(given.FileName);
  if (!ExportTargetWritable(st, file)) return false;
  const net1* net = st.CurrentNetwork;
  auto opening = [&](ExportFile& f) {
    f.Line("@text");
    f.Line(TextLine(file));
    f.Line(TextLine("First network: " + net->vsebina));
    f.Line("Scene obtained using Vexal");
    f.Line("Vexal, programs for the analysis and drawing of large networks");
    f.Line("Written by the Vexal developers");
    f.Line("Home page: https://vexal.invalid/");
  };
  // About the first scene's size (a series of scenes is stopped at the
  // bound of a folder kept in memory all the same); where that does not
  // fit, the first scene counted as it is written.
  ExportFile f;
  FileNeed need{net->LineCount(), "lines", 0, 0};
  need.bytes = KinemageScene(st, given, f).EstimatedBytes(need.memoryBytes);
  auto exact = [&] {
    ExportFile counter;
    counter.CreateCounter();
    opening(counter);
    KinemageScene scene(st, given, counter);
    scene.CountOnly();
    if (given.Mode == 2) scene.Relations();
    else if (!scene.Frame(1)) return std::uint64_t{0};  // refused when it is written
    counter.Flush();
    return counter.Counted();
  };
  SaveLimit limit;
  if (!RoomForFile(st, file, need, exact, limit)) return false;
  if (!f.Create(file)) {
    WarnWriteFailure(st, f.FailureMessage());
    return false;
  }
  f.Limit(limit);
  // The log names the objects of the first scene: its replay starts there and
  // steps through the same scenes.
  const std::string logged =
      "E " + std::to_string(net->oznaka_tabele) + " MAGE " +
      std::to_string(given.UsePartition ? NumberOf(st.CurrentPartition) : 0) + " " +
      std::to_string(given.UseVector ? NumberOf(st.CurrentVector) : 0) + " " +
      std::to_string(given.UseVector ? NumberOf(st.SecondVector) : 0) + " \"" + LoggedFileName(st, file) + "\" " +
      std::to_string(given.ListType) + " " + LoggedSingle(given.Resize, 3) + " " + std::to_string(given.Neighbours) +
      " " + std::to_string(given.Mode);
  opening(f);
  KinemageInputs in = given;
  bool ok = true;
  if (in.Mode == 2) {
    KinemageScene scene(st, in, f);
    ok = scene.Writable(file);
    if (ok) scene.Relations();
  } else {
    const bool samePartition = in.ColourPartition == in.NeighbourPartition;
    DrawWindowSettings applied = s.o;
    applied.Network1 = EffectiveApplyTo(s.o).network;
    for (int i = 1; i <= 998; ++i) {
      KinemageScene scene(st, in, f);
      if (!scene.Writable(file) || !scene.Frame(i)) {
        ok = false;
        break;
      }
      if (in.Mode != 1) break;
      if (!CanStepToNextObjects(st, in.NeighbourPartition, applied, in.UsePartition, in.UseVector) ||
          !StepToNextObjects(s))
        break;
      if (samePartition) in.ColourPartition = in.NeighbourPartition = st.CurrentPartition;
      in.UsePartition = in.UsePartition && st.CurrentPartition;
      in.UseVector = in.UseVector && st.CurrentVector;
    }
  }
  // A refused scene leaves the file unclosed: it is abandoned, and a file
  // of that name stays as it was.
  if (!ok) return false;
  if (!f.Close()) {
    WarnWriteFailure(st, f.FailureMessage());
    return false;
  }
  LogLine(st, logged);
  return true;
}

bool ExportKinemageDialog(DrawingSession& s, const ExportDialogSettings& defaults, int mode) {
  State& st = s.st;
  if (!st.CurrentNetwork || !st.CurrentNetwork->HasVertexData()) {
    ShowWarning(st, "No network with vertex coordinates to export!");
    return false;
  }
  if (mode == 1) ShowWarning(st, "Do not forget to set appropriate options in Options/PreviousNext/Apply to!");
  FileRequest req;
  req.title = "Save Kinemage";
  req.defaultExt = "kin";
  req.filter =
      "Kinemages with spheres (*.kin)|*.kin|Kinemages with labels (*.kin)|*.kin|"
      "Kinemages with balls (*.kin)|*.kin";
  req.initialDir = st.Export_Dir;
  const auto answer = st.platform.SaveFile(req);
  if (!answer || answer->files.empty()) return false;
  const std::string& file = answer->files.front();
  if (!FolderOf(file).empty()) st.Export_Dir = FolderOf(file);
  const bool partition = s.ds.DrawPartition && st.CurrentPartition;
  std::int32_t neighbours = 1;
  if (mode != 2 && partition &&
      !InputInteger(st, "How many neighbour clusters to show", "Positive = increasing, Negative = decreasing",
                    neighbours))
    return false;
  float resize = 1;
  if (!InputSingle(st, "Resize factor", "", resize)) return false;
  KinemageInputs in;
  in.FileName = file;
  in.ListType = std::clamp(answer->filterIndex, 1, 3);
  in.UsePartition = partition;
  in.Mode = mode;
  in.Edges = s.ds.Edges2;
  in.Arcs = s.ds.Arcs1;
  in.ColourPartition = in.NeighbourPartition = st.CurrentPartition;
  if (mode != 2 && partition) {
    const std::int32_t n = st.CurrentNetwork->dimen;
    if (Fits(st.SecondPartition, n) && Fits(st.ThirdPartition, n)) {
      st.platform.Message({MessageKind::Information,
                           "Two partitions used - the second will determine neighbour clusters, the third colors!",
                           {Button::Ok}});
      in.NeighbourPartition = st.SecondPartition;
      in.ColourPartition = st.ThirdPartition;
    }
  }
  in.Neighbours = neighbours;
  in.LabelMode = s.o.MarkMode;
  in.Resize = resize;
  in.UseVector = s.ds.DrawVector && st.CurrentVector;
  in.draw = s.o;
  in.relations = s.ds.relations;
  in.ArrowSize = defaults.ars;
  return ExportKinemage(s, in);
}

}  // namespace vexal
