// The dendrogram of a binary hierarchy as an Encapsulated PostScript picture.
#include "objects/dendrogram.h"

#include "core/program_info.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/safesave.h"
#include "objects/hierarchy.h"
#include "core/intlists.h"
#include "objects/objectio.h"
#include "core/sessionlog.h"
#include "core/state.h"

namespace vexal {

namespace {

constexpr std::int32_t kInnerNodeBase = 10000000;

std::string Num(std::int64_t x) { return std::to_string(x); }

bool IsInner(const vozel* n) { return n->cluster == nullptr; }

const vozel* FirstChildOf(const vozel* n) {
  return ChildLinkOk(n, n->naprej) ? n->naprej : nullptr;
}
const vozel* NextSiblingOf(const vozel* n) {
  return SiblingLinkOk(n, n->desno) ? n->desno : nullptr;
}

// The height stored in a node's name: the number after its first "[".
bool HeightOf(const vozel* n, double& height) {
  const std::size_t open = n->ime.find('[');
  if (open == std::string::npos) return false;
  std::size_t pos = open + 1;
  const std::string token = NextSignedToken(n->ime, pos);
  double value;
  if (!ParseRealToken(token, value)) return false;
  height = static_cast<float>(value);  // heights are single-precision numbers
  return true;
}

std::string PostScriptSafe(std::string s) {
  for (char& c : s) {
    // Parentheses would end the PostScript string, a backslash escape the
    // next character.
    if (c == '(') c = '{';
    else if (c == ')') c = '}';
    else if (c == '\\') c = '/';
  }
  return s;
}

}  // namespace

bool ExportHierarchyDendrogramEps(State& st, const std::string& fileName, int labelMode) {
  bool ok = true;
  hier* h = st.CurrentHierarchy;
  const net1* net = st.CurrentNetwork;
  if (h == nullptr || net == nullptr || net->dimen != h->dimen) {
    ShowWarning(st, "Hierarchy and corresponding Network needed!");
    return false;
  }
  std::string problem;
  if (!CheckHierarchyTree(*h, &problem)) {
    ShowWarning(st, "Hierarchy " + h->vsebina + " is damaged: " + problem + ".");
    return false;
  }
  const int n = h->dimen;

  // The shape the drawing needs: every node has at most two children; every
  // inner node (without members) exactly two and a height in its name; every
  // leaf stands for a vertex of the network.
  {
    const vozel* wide = nullptr;
    std::string why;
    std::vector<const vozel*> stack{h->k};
    while (!stack.empty()) {
      const vozel* node = stack.back();
      stack.pop_back();
      int children = 0;
      for (const vozel* c = FirstChildOf(node); c != nullptr; c = NextSiblingOf(c)) {
        ++children;
        stack.push_back(c);
      }
      if (children >= 3 && wide == nullptr) wide = node;
      double height;
      if (IsInner(node)) {
        if (children != 2 && why.empty())
          why = "node \"" + node->ime + "\" has no members and " + Num(children) +
                (children == 1 ? " child" : " children") + " (two are needed)";
        else if (!HeightOf(node, height) && why.empty())
          why = "Dissimilarities must be stored in nodes of Hierarchy between [ and ].";
      } else if (node->cluster->id < 1 || node->cluster->id > n) {
        if (why.empty())
          why = "node \"" + node->ime + "\" stands for vertex " + Num(node->cluster->id) +
                ", which is not a vertex of the network";
      }
    }
    if (wide != nullptr) {
      ShowWarning(st, "Exporting dendrograms to EPS works only for binary hierarchies!");
      return false;
    }
    if (!IsInner(h->k) && why.empty()) why = "the root holds vertices";
    if (!why.empty()) {
      ShowWarning(st, why.back() == '.' ? why : "The dendrogram cannot be drawn: " + why + ".");
      return false;
    }
  }

  // Settings; a text that is not a number ("Default") counts as 0.
  const Options& o = st.options;
  std::int64_t step = StrToIntOrZero(o.Edit3);
  std::int64_t fontSize = StrToIntOrZero(o.Edit4);
  std::int64_t y0 = StrToIntOrZero(o.Edit6);
  std::int64_t width = StrToIntOrZero(o.Edit7);
  std::int64_t lineWidth = StrToIntOrZero(o.Edit8);
  const double dminSetting = StrToSingleOrZero(o.Edit5);
  double dmax = StrToSingleOrZero(o.Edit9);
  const double dmin = dminSetting;
  if (step == 0) step = n > 0 ? 550 / n : 550;
  if (step < 8) step = 8;
  if (fontSize <= 0) fontSize = std::min<std::int64_t>(step - 1, 15);
  if (y0 <= 0) y0 = 95;
  if (width <= 0) width = 445;
  if (lineWidth <= 0) lineWidth = 1;
  const std::int64_t H = n * step + 30;

  const std::string name = WithObjectExtension(fileName, ".eps");
  TextWriter out;
  if (!out.Create(name, false)) {
    WarnWriteFailureAndAbort(st, out.FailureMessage(), ok);
    return false;
  }
  BeginCommand(st, "Exporting dendrogram to EPS");

  // Inner nodes numbered in the search order (a node, its next siblings,
  // then its first child), the root first.
  {
    std::int32_t next = kInnerNodeBase;
    std::vector<vozel*> stack{h->k};
    while (!stack.empty()) {
      vozel* node = stack.back();
      stack.pop_back();
      if (node->cluster == nullptr) node->id = ++next;
      if (ChildLinkOk(node, node->naprej)) stack.push_back(node->naprej);
      if (SiblingLinkOk(node, node->desno)) stack.push_back(node->desno);
    }
  }

  double rootHeight = 0;
  HeightOf(h->k, rootHeight);
  if (dmax == 0) dmax = rootHeight;
  // x of a height: scaled between y0 (dmin) and width (dmax), kept within.
  // When dmax equals dmin no height lies between them: heights from dmin on
  // are drawn at the right end.
  auto xOf = [&](double e) -> std::int64_t {
    if (dmax == dmin) return e < dmin ? y0 : width;
    const double scale = static_cast<double>(width - y0) / (dmax - dmin);
    const double x = std::nearbyint((e - dmin) * scale) + static_cast<double>(y0);
    if (!(x >= static_cast<double>(y0))) return y0;
    if (x > static_cast<double>(width)) return width;
    return static_cast<std::int64_t>(x);
  };

  const double now = st.platform.Now();
  out.WriteOutputLine("%!PS-Adobe-3.0 EPSF-3.0");
  out.WriteOutputLine("%%Title: " + h->vsebina);
  out.WriteOutputLine(std::string("%%Creator: Vexal: ") + std::string(kProgramWebAddress));
  out.WriteOutputLine("%%CreationDate: " + DateText(now) + ", " + TimeOfDayText(now));
  out.WriteOutputLine("%%BoundingBox: 0 0 " + Num(width + 20) + " " + Num(H + 50));
  out.WriteOutputLine("% height = " + Num(H));
  out.WriteOutputLine(" ");
  out.WriteOutputLine("% step = " + Num(step));
  out.WriteOutputLine("% h = " + Num(fontSize));
  out.WriteOutputLine("% y0 = " + Num(y0));
  out.WriteOutputLine("% width = " + Num(width));
  out.WriteOutputLine("% line width = " + Num(lineWidth));
  out.WriteOutputLine("% dmin = " + RealToStr(0, 2, dmin));
  out.WriteOutputLine("% dmax = " + RealToStr(0, 2, dmax));
  out.WriteOutputLine(" ");
  out.WriteOutputLine("/Helvetica 20 selectfont");
  out.WriteOutputLine(IntToStrWidth(0, 5) + " " + Num(H + 30) + " moveto");
  out.WriteOutputLine("(Vexal  [" + RealToStr(4, 2, dmin) + "," + RealToStr(4, 2, dmax) +
                      "]) show");
  out.WriteOutputLine(Num(width - 120) + " " + Num(H + 30) + " moveto");
  out.WriteOutputLine(IntToStrWidth(0, 5) + " " + Num(H + 5) + " moveto");
  out.WriteOutputLine("/Helvetica " + IntToStrWidth(fontSize, 2) + " selectfont");
  out.WriteOutputLine(IntToStrWidth(lineWidth, 5) + " setlinewidth");

  // The tree, depth first, first child before second child. Each finished
  // subtree leaves its point (x, y) on `points`; an inner node's bracket
  // joins the points of its two children, and its own point gets the middle
  // of their y.
  struct Point {
    std::int64_t x, y;
  };
  std::vector<Point> points;
  struct Frame {
    const vozel* node;
    int stage;  // 0: entered, 1: first child done, 2: second child done
  };
  std::vector<Frame> frames;
  std::int64_t Y = H - 10;
  std::string line;
  auto leaf = [&](const vozel* node) {
    const std::int32_t v = node->cluster->id;  // the newest member
    Y -= step;
    points.push_back({y0, Y});
    std::string label = labelMode == 1 ? PostScriptSafe(PaddedVertexLabel(st, v, o.LabelWidth)) : Num(v);
    WriteDendrogramLabel(st, out, static_cast<int>(Y - fontSize / 3), label);
  };
  auto visit = [&](const vozel* child) {
    if (IsInner(child)) {
      double e = 0;
      HeightOf(child, e);
      points.push_back({xOf(e), 0});
      frames.push_back({child, 0});
    } else {
      leaf(child);
    }
  };
  visit(h->k);
  while (!frames.empty()) {
    Frame& f = frames.back();
    const vozel* first = FirstChildOf(f.node);
    if (f.stage == 0) {
      f.stage = 1;
      visit(first);
      continue;
    }
    if (f.stage == 1) {
      f.stage = 2;
      visit(NextSiblingOf(first));
      continue;
    }
    const Point second = points.back();
    points.pop_back();
    const Point one = points.back();
    points.pop_back();
    Point& own = points.back();
    own.y = (one.y + second.y) / 2;  // toward zero
    line = Num(second.x) + " " + Num(second.y) + " moveto " + Num(own.x) + " " + Num(second.y) +
           " lineto " + Num(own.x) + " " + Num(one.y) + " lineto " + Num(one.x) + " " +
           Num(one.y) + " lineto stroke";
    out.WriteOutputLine(line);
    frames.pop_back();
  }
  const Point root = points.back();
  out.WriteOutputLine(IntToStrWidth(root.x, 3) + " " + IntToStrWidth(root.y, 3) + " moveto " +
                      IntToStrWidth(width, 3) + " " + IntToStrWidth(root.y, 3) + " lineto stroke ");
  out.WriteOutputLine(" showpage");
  out.WriteOutputLine("% end end");
  if (!out.Close()) {
    WarnWriteFailure(st, out.FailureMessage());
    EndCommandNoTime(st);
    return false;
  }
  LogLine(st, "H " + Num(h->oznaka_tabele) + " HIERDENDRO " + Num(net->oznaka_tabele) + " \"" +
                  LoggedQuotedText(name) + "\" " + Num(labelMode) + " (" + Num(n) + ")");
  EndCommand(st);
  return true;
}

}  // namespace vexal
