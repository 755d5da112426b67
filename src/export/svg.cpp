// The SVG picture of the drawn network, in its eight kinds, with the HTML page beside it.
#include "export/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "core/safesave.h"
#include "objects/clusters.h"
#include "core/dialogs.h"
#include "core/memory.h"
#include "core/dividing.h"
#include "objects/objectio.h"
#include "core/objects.h"
#include "core/selection.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "drawing/rounding.h"
#include "export/bezier.h"
#include "export/export.h"
#include "export/exportattributes.h"
#include "export/html.h"

namespace vexal {

// Widths combine with one colouring: colour is taken before grey when widths differ, but grey
// before colour when they don't. Colour and grey together give 3, and all three switches give 6.
// LineElement tests the same numbers: 2 and 6 colour by class, 3 and 5 shade, 4 to 6 widen.
int SvgLineValueStyle(bool useColors, bool useGrayScale, bool differentWidths) {
  if (useColors && differentWidths) return 6;
  if (useGrayScale && differentWidths) return 5;
  if (differentWidths) return 4;
  if (useGrayScale) return 3;
  if (useColors) return 2;
  return 1;
}

namespace {

// A sentinel passed as the class number to GroupStart, which compares it before any palette lookup
// and then uses one fixed legend colour.
constexpr std::int32_t kNoClassColour = -Infinity;  // groups without a class colour
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0;
constexpr double kDeg = kPi / 180.0;

// Real with exactly two decimals, no padding; "-0.00" is written "0.00".
void AppendReal2(std::string& out, double x) {
  // A non-finite number would be written as text that SVG can't read, and an unbounded one could
  // outgrow the buffer. After the clamp the longest result is a sign, 16 digits, the point and two
  // decimals, so the conversion cannot run out of room.
  if (!std::isfinite(x)) x = 0;
  if (std::fabs(x) > 1e15) x = x > 0 ? 1e15 : -1e15;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  if (s == "-0.00") s = "0.00";
  out.append(s);
}

std::string R2(double x) {
  std::string s;
  AppendReal2(s, x);
  return s;
}

void AppendInt(std::string& out, std::int64_t x) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

// A vertex number right-aligned in five columns.
void AppendInt5(std::string& out, std::int64_t x) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  const auto len = static_cast<std::size_t>(r.ptr - buf);
  // Padding only widens: 42 becomes three spaces and 42, while a number of six digits is written
  // whole.
  if (len < 5) out.append(5 - len, ' ');
  out.append(buf, len);
}

// Changes ASCII letters only, so the bytes of multi-byte characters pass through untouched.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// An SVG colour of a colour text, with its fallback for unknown names; the
// last text asked is remembered (lines mostly share one colour).
class ColourCache {
 public:
  explicit ColourCache(Colour fallback) : fallback_(fallback) {}
  // The reference stays good until the next Get with another text, which overwrites svg_. Callers
  // that keep it while they write must not ask the same cache again in between.
  const std::string& Get(const std::string& text) {
    // valid_ is needed because text_ starts out empty: without it a first question with an empty
    // text would look already answered and return an empty colour.
    if (!valid_ || text != text_) {
      text_ = text;
      svg_ = ColorToSvgColor(ColorNameToRgb(text, fallback_));
      valid_ = true;
    }
    return svg_;
  }

 private:
  Colour fallback_;
  bool valid_ = false;
  std::string text_, svg_;
};

// The id of a vertex colour's 3D gradient: the colour text without "(" and
// ")", every other character that could break the reference as _<hex>.
std::string GradientId(std::string_view ic) {
  // The definitions in WriteHeader and the references in VertexShape and GroupStart must both go
  // through here, or a fill would point at nothing. The leading g makes the id start with a
  // letter. The underscore is itself escaped, so it cannot be confused with an escape: "a_b" gives
  // "ga_5Fb".
  std::string id = "g";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : ic) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '(' || ch == ')') continue;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || ch == '-') {
      id += ch;
    } else {
      id += '_';
      id += kHex[c >> 4];
      id += kHex[c & 15];
    }
  }
  return id;
}

// A font name safe inside a style attribute.
std::string FontText(std::string_view font) {
  // Characters outside the list are dropped, not escaped, so quotes, semicolons and angle brackets
  // cannot end the style or the attribute. Letters outside ASCII go too, and a name with nothing
  // left becomes sans-serif.
  std::string out;
  for (char ch : font) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || ch == ' ' ||
        ch == '-' || ch == '_' || ch == '.' || ch == ',')
      out += ch;
  }
  return out.empty() ? std::string("sans-serif") : out;
}

// Splits at each two-character sequence "\n".
std::vector<std::string_view> LabelPieces(std::string_view t) {
  // There is at least one piece: an empty text gives one empty piece, and a trailing separator
  // gives an empty last one. The pieces are views into t, so the caller's text has to outlive
  // them.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = t.find("\\n", start);
    if (p == std::string_view::npos) {
      pieces.push_back(t.substr(start));
      return pieces;
    }
    pieces.push_back(t.substr(start, p - start));
    start = p + 2;
  }
}

// The word after the keyword URL in a description (keyword compared in upper
// case; the value may be quoted); empty when there is none.
std::string UrlWord(std::string_view d) {
  // Walks the description word by word, with NextSignedField moving pos on, and stops at the first
  // empty word. Once the keyword is found the following word is returned whatever it is.
  std::size_t pos = 0;
  while (pos < d.size()) {
    const std::string w = NextSignedField(d, pos);
    if (w.empty()) break;
    if (Upper(w) == "URL") return NextSignedField(d, pos);
  }
  return {};
}

// Finds the neighbour by address. Gives null when cur is the last object, is null or isn't in the
// list. The test i + 1 < size also keeps an empty list from wrapping below zero.
template <class T>
const T* NextIn(const std::vector<std::unique_ptr<T>>& list, const T* cur) {
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i].get() == cur) return list[i + 1].get();
  return nullptr;
}

// The dividing values of the line values, asked as the other line-value
// commands ask them ("#k" gives k classes of equal width).
bool AskLineValueThresholds(State& st, const net1& net, std::vector<double>& t, std::string& text) {
  t.clear();
  double maximum = 0, minimum = 0;
  bool any = false;
  // The range starts from the first value and not from 0, so values between 5 and 9 are offered as
  // 5 to 9.
  ForEachLine(net, [&](linesp x) {
    const double v = net.L(x).val;
    if (!any) maximum = minimum = v, any = true;
    maximum = std::max(maximum, v), minimum = std::min(minimum, v);
  });
  // Without lines there is no range to divide, so the user isn't asked and the caller drops the
  // picture.
  if (!any) return false;
  if (!InputDividingValuesText(st, maximum, minimum, false, text)) return false;
  return ParseDividingValues(text, maximum, minimum, kMaxDividingClasses, t);
}

// Writes one picture and its page. Run lays out the vertices, estimates the size, creates the
// file, writes the header and hands over to the method of the kind. The kinds choose the order and
// grouping of the pieces; Vertex, PrepareLine, LineLabel and LineElement make them. A line passes
// through shared state: PrepareLine fills c_.line and the geometry members, and the later steps
// read and partly change them, so one line must be finished before the next is prepared.
class SvgWriter {
 public:
  // Holds references to the context and the extras, so both must outlive the writer. kind_, style_
  // and form_ are copies because the body adjusts them without touching the request.
  SvgWriter(ExportContext& ctx, const SvgExtras& extras)
      : c_(ctx),
        x_(extras),
        st_(ctx.st),
        net_(ctx.net),
        req_(ctx.in.req),
        draw_(ctx.in.draw),
        def_(ctx.in.defaults),
        kind_(req_.SvgKind),
        style_(req_.SvgFlag),
        form_(ctx.in.draw.SVG1Tag == 1 ? 1 : 2),
        W_(ctx.PageWidth),
        H_(ctx.PageHeight),
        n_(ctx.net.dimen) {
    if (kind_ == 4 || kind_ == 6) form_ = 1;  // the nested kinds offer only the page
    if (kind_ <= 5) style_ = 0;
  }

  bool Run();

 private:
  // About the bytes of the picture, for its room before it is made.
  std::uint64_t EstimatedBytes();

  std::string& B() { return svg_.Buffer(); }
  void L(std::string_view s) { svg_.Line(s); }
  // Elements built up in the buffer end here, which gives svg_.Check its chance after each
  // finished line of text.
  void EndLine() {
    B().append("\r\n");
    svg_.Check();
  }

  void WriteHeader();
  // Closes the network layer that WriteHeader leaves open. Groups opened by GroupStart must
  // already have been ended.
  void CloseSvg() {
    L("</g>         <!-- Layer Network -->");
    L("</svg>");
  }
  void HtmlHeadScriptBodyForm();
  void GroupStart(const std::string& title, std::int64_t cls, bool vertexColours);
  void GroupEnd() { L("</g>"); }

  // Vertices.
  bool LabelsWanted(int v) const;
  void Vertex(int v, bool shape, bool label);
  void VertexShape(int v);
  void VertexLabel(int v);

  // Lines.
  bool Qualifies(const lines& r) const {
    // Edges and arcs have separate switches, and a line that passes its switch must still pass the
    // relation filter. The kinds and the size estimate share this test, so the estimate counts the
    // lines that are written.
    if (r.edge() ? !req_.DrawEdges : !req_.DrawArcs) return false;
    return relations_.Passes(r.nnum);
  }
  void PrepareLine(linesp x);
  void HookPoint(int v, const std::string& hook, double theta, double& px, double& py) const;
  void LineLabel();
  void LineElement(linesp x, std::int64_t cls);
  // Each line and vertex looks for a stop: the hooks of a line's ends take
  // microseconds, a picture of millions of lines minutes.
  void FullLine(linesp x, std::int64_t cls) {
    CheckStop();
    PrepareLine(x);
    // The label must come before the element: LineElement may pull the second end and its control
    // point back to make room for the arrow head, and PointAt would then measure the shortened
    // line.
    LineLabel();
    LineElement(x, cls);
  }
  // Position t along the current line geometry, counted from the second end
  // (fractions below 1, lengths otherwise): the point and the direction there.
  void PointAt(double t, double& px, double& py, double& dir) const;
  void Geometry();

  // Kinds.
  void Kind1();
  void Kind2();
  void PartitionKinds();
  bool LineValueKinds();
  void Kind8();

  // A missing partition and a vertex beyond its end both count as having no class, so callers need
  // just one test, k >= MissingClass.
  std::int32_t VertexClass(int v) const {
    const clu1* p = req_.ClusterPartition;
    if (!p || v >= static_cast<int>(p->p.size())) return MissingClass;
    return p->p[v];
  }

  ExportContext& c_;
  const SvgExtras& x_;
  State& st_;
  const net1& net_;
  const ExportRequest& req_;
  const DrawWindowSettings& draw_;
  const ExportDialogSettings& def_;
  int kind_, style_, form_;
  int W_, H_, n_;
  // Raised before use in GroupStart, so the first group is number 0, which also puts it on the
  // first legend row.
  int group_ = -1;
  // The highest class that occurs among the lines, set by LineValueKinds as the divisor for the
  // grey shades.
  int maxClass_ = 0;
  ExportFile svg_;
  HtmlPage html_;
  std::vector<double> vx_, vy_;  // vertex centres, y downwards
  // Filled only when labels are limited to the chosen cluster; LabelsWanted looks at it under that
  // same condition.
  std::vector<char> inCluster_;
  // One cache per role: fill and outline colours alternate from vertex to vertex, and a shared
  // cache would miss at nearly each question.
  ColourCache fill_{kWhite}, stroke_{kBlack}, text_{kBlack};
  // Initialised from x_, which works because x_ is declared earlier. Run replaces it by the
  // request's filter when the extras bring none.
  RelationFilter relations_ = x_.relations;

  // The current line's geometry (page points, y downwards).
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, len_ = 500, theta_ = 0;
  bool curved_ = false;
  double c1x_ = 0, c1y_ = 0, c2x_ = 0, c2y_ = 0;
  bool isEdge_ = false, isLoop_ = false;
};

bool SvgWriter::Run() {
  const std::string& file = req_.FileName;
  if (!x_.relations.present) relations_ = c_.in.relations;
  // Vertices are numbered from 1, so slot 0 stays unused and v can serve as the index directly.
  vx_.assign(static_cast<std::size_t>(n_) + 1, 0);
  vy_.assign(static_cast<std::size_t>(n_) + 1, 0);
  for (int v = 1; v <= n_ && v < static_cast<int>(c_.table.size()); ++v) {
    vx_[v] = c_.table[v].X;
    // The table keeps the upward page y of the SVG; the picture's y grows
    // downwards as on the screen.
    vy_[v] = H_ - c_.table[v].Y;
  }
  if (req_.MarkClusterOnly) inCluster_ = CurrentClusterMask(st_, n_);
  // Held besides: the vertices' places, and of the partition kinds their
  // items of vertices and lines (a line twice in kind 5), as much again
  // while they are sorted.
  const auto n = static_cast<std::uint64_t>(std::max(n_, 0));
  // With 10 vertices and 20 lines this is 2 * 24 * (10 + 40) = 2400 bytes. Lines are counted
  // twice, the worst case, which only kind 5 can reach.
  const std::uint64_t items = kind_ >= 3 && kind_ <= 5 ? 2 * 24 * (n + 2 * net_.LineCount()) : 0;
  // EstimatedBytes runs the real writing code, so the vertex places, the cluster mask and the
  // relation filter set above must be ready by now.
  const FileNeed need{net_.LineCount(), "lines", EstimatedBytes(), 16 * n + 32 * net_.LineCount() + items};
  SaveLimit limit;
  // Asked before Create, so a refusal returns before the file has been begun.
  if (!RoomForFile(st_, file, need, limit)) return false;
  if (!svg_.Create(file)) {
    WarnWriteFailure(st_, svg_.FailureMessage());
    return false;
  }
  svg_.Limit(limit);
  WriteHeader();
  // Only the line-value kinds can clear this, when no dividing values were given.
  bool pageWanted = true;
  switch (kind_) {
    case 2: Kind2(); break;
    case 3: case 4: case 5: PartitionKinds(); break;
    case 6: case 7: pageWanted = LineValueKinds(); break;
    case 8: Kind8(); break;
    default: Kind1(); break;
  }
  // Mirrors the default branch of the switch. Kind 1 has no groups, so its page needs no form or
  // script and is opened only after the drawing. The other kinds open theirs first, because
  // GroupStart adds a row to the page for each group.
  if (kind_ == 1 || kind_ < 1 || kind_ > 8) {
    CloseSvg();
    if (html_.Open(file)) {
      html_.WriteHead(net_.vsebina);
      html_.WriteBodyStart(W_, H_);
    }
  } else if (pageWanted) {
    if (html_.IsOpen()) html_.WriteFormEnd();
    CloseSvg();
  }
  // Without its dividing values the picture is not made: neither it nor
  // its page is kept (what is not closed is dropped, the folder stays as
  // it was). A picture that cannot be written whole drops its page too.
  if (!pageWanted) return false;
  // The picture is closed before the page is finished, so a failed picture returns before WriteEnd
  // is reached.
  if (!svg_.Close()) {
    WarnWriteFailure(st_, svg_.FailureMessage());
    return false;
  }
  // A caller that knows the answer can give it in the extras; otherwise it is worked out from the
  // objects in the state.
  const bool next = x_.canStepToNext.has_value()
                        ? *x_.canStepToNext
                        : CanStepToNextObjects(st_, draw_, req_.PartitionShown, req_.VectorShown,
                                               req_.ClusterPartition);
  // A page that could not be opened earlier was passed over silently; it shows here as not open
  // and gets its warning now.
  const bool pageOk = html_.IsOpen() && html_.WriteEnd(next);
  if (!pageOk) {
    WarnWriteFailure(st_, html_.FailureMessage());
    return false;
  }
  return true;
}

std::uint64_t SvgWriter::EstimatedBytes() {
  // The text of every line and vertex made as the kinds make them (into
  // the file's buffer before the file is made, one piece at a time): labels
  // and descriptions vary too much in size for a sample of the pieces to
  // tell the rest. A line between two classes of kind 5 is written twice,
  // in halves; the grouped kinds frame each group of a class with a legend.
  std::string& b = B();
  // Runs one piece of the real writing into the empty buffer, notes its length and throws the text
  // away. The buffer must end up empty, because the same one receives the actual file afterwards.
  auto measure = [&](auto&& make) {
    b.clear();
    make();
    const std::uint64_t size = b.size();
    b.clear();
    return size;
  };
  const std::uint64_t frame = measure([&] {
    WriteHeader();
    CloseSvg();
  });
  // Called before each pass over the lines, here and in the kinds, so that measuring and writing
  // both start from the default line attributes. The call after the loop clears away what the last
  // measured line left.
  c_.InitLineDefaults();
  std::uint64_t lines = 0;
  for (linesp x = 1, top = net_.pool.top(); x < top; ++x) {
    const struct lines& r = net_.L(x);
    // The pool is walked slot by slot, and slots without a live line are passed over.
    if (!LinePool::Live(r) || !Qualifies(r)) continue;
    const std::uint64_t bytes = measure([&] { FullLine(x, 0); });
    lines += kind_ == 5 && VertexClass(r.i()) != VertexClass(r.j()) ? 2 * bytes : bytes;
  }
  c_.InitLineDefaults();
  std::uint64_t vertices = 0;
  for (int v = 1; v <= n_; ++v) {
    // Kind 2 writes the shapes first and the labels apart, each under the
    // vertex's own comment and link.
    if (kind_ != 2) vertices += measure([&] { Vertex(v, true, true); });
    else
      vertices += measure([&] {
        Vertex(v, true, false);
        if (LabelsWanted(v)) Vertex(v, false, true);
      });
  }
  // The groups: of the partition kinds one per class at most, of the others
  // a few; each framed as the kind frames it (a legend of about a kilobyte,
  // or only the group's element), measured on the widest class number.
  std::uint64_t groups = 16, group = 1536;
  if (kind_ >= 3 && kind_ <= 5) {
    std::int64_t low = 0, high = -1;
    bool any = false;
    for (int v = 1; v <= n_; ++v) {
      const std::int64_t k = VertexClass(v);
      // Vertices without a class would stretch the range up to the sentinel. They share one extra
      // group, which is the 1 added below.
      if (k >= MissingClass) continue;
      low = any ? std::min(low, k) : k, high = any ? std::max(high, k) : k;
      any = true;
    }
    // There can't be more classes than vertices, nor more than the range holds. Classes 3 to 7 on
    // 100 vertices give min(100, 5), so 16 + 1 + 5 = 22 groups. With no class at all the range is
    // empty and adds 0.
    groups += 1 + static_cast<std::uint64_t>(std::min<std::int64_t>(n_, high - low + 1));
    const int counted = group_;
    // GroupStart writes the group number many times over, so the sample is measured with the
    // largest number to be expected. The cap leaves room for its increment in an int. The old
    // value goes back afterwards, or the real groups would not start at 0.
    group_ = static_cast<int>(std::min<std::uint64_t>(groups, 1u << 30));
    group = 64 + measure([&] {
      GroupStart(std::to_string(std::abs(low) > std::abs(high) ? low : high), low, true);
      GroupEnd();
    });
    group_ = counted;
  }
  const std::uint64_t bytes = frame + lines + vertices + groups * group;
  // Adds a thirty-second and 4096 bytes as a margin: 320000 bytes become 320000 + 10000 + 4096 =
  // 334096.
  return bytes + bytes / 32 + (std::uint64_t{4} << 10);
}

// ---- Document frame ----

void SvgWriter::WriteHeader() {
  L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // Free text goes through XmlCommentText because two hyphens in a row may not stand inside an XML
  // comment.
  L("<!-- Title: " + XmlCommentText(net_.vsebina) + " -->");
  L("<!-- Creator: Vexal: " + XmlCommentText(x_.homePage) + " -->");
  const double now = st_.platform.Now();
  L("<!-- CreationDate: " + DateText(now) + ", " + TimeOfDayText(now) + " -->");
  const std::string W = std::to_string(W_), H = std::to_string(H_);
  L("<svg xml:space=\"preserve\" viewBox=\"0 0 " + W + " " + H +
    "\" width=\"" + W + "\" height=\"" + H +
    "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">");
  // The word NO in any case means that the colour is not set.
  const bool c2 = Upper(def_.bck_col1) != "NO", c3 = Upper(def_.bck_col2) != "NO";
  auto fillOf = [](const std::string& t) { return ColorToSvgColor(ColorNameToRgb(t, kWhite)); };
  // A gradient needs at least a second colour. Without bck_col1 the setting is passed over and the
  // plain rectangle below is considered instead.
  if ((def_.Gradients == 1 || def_.Gradients == 2) && c2) {
    const bool radial = def_.Gradients == 2;
    L("<defs>");
    if (radial) L(" <radialGradient id=\"MyGradient\" gradientUnits=\"objectBoundingBox\">");
    else
      L("  <linearGradient id=\"MyGradient\" x1=\"0%\" x2=\"0%\" y1=\"0%\" y2=\"100%\" "
        "gradientUnits=\"objectBoundingBox\">");
    L("   <stop offset=\"0%\" style=\"stop-color:" + fillOf(def_.Edit6) + "\"/>");
    // With a third colour the second moves to the middle, giving stops at 0, 50 and 100 percent;
    // otherwise the second colour is the end of the run.
    if (c3) {
      L("   <stop offset=\"50%\" style=\"stop-color:" + fillOf(def_.bck_col1) + "\"/>");
      L("   <stop offset=\"100%\" style=\"stop-color:" + fillOf(def_.bck_col2) + "\"/>");
    } else {
      L("   <stop offset=\"100%\" style=\"stop-color:" + fillOf(def_.bck_col1) + "\"/>");
    }
    L(radial ? " </radialGradient>" : " </linearGradient>");
    L("</defs>");
    L("<g inkscape:groupmode=\"layer\" id=\"VexalBack\" inkscape:label=\"VexalBackground\">");
    L("<rect style=\"fill:url(#MyGradient);stroke:" +
      ColorToSvgColor(ColorNameToRgb(def_.Edit7, 8355711)) + "\" width=\"" + W + "\" height=\"" +
      H + "\"/>");
    L("</g>      <!-- Layer Background -->");
  } else if (c2 || Upper(def_.Edit6) != "NO" || Upper(def_.Edit7) != "NO") {
    L("<g inkscape:groupmode=\"layer\" id=\"VexalBack\" inkscape:label=\"VexalBackground\">");
    L("<rect width=\"" + W + "\" height=\"" + H + "\" style=\"fill:" + fillOf(def_.Edit6) +
      ";stroke:" + ColorToSvgColor(ColorNameToRgb(def_.Edit7, kBlack)) + ";\" />");
    L("</g>    <!-- Layer Background -->");
  }
  // The gradients are defined before the network layer begins, and vertices refer to them by the
  // id that GradientId derives from their colour text.
  if (def_.effect3d) {
    L("<defs>");
    std::unordered_set<std::string> seen;
    for (int v = 1; v <= n_ && v < static_cast<int>(c_.table.size()); ++v) {
      const std::string& ic = c_.table[v].IC;
      // Many vertices share a colour, and a repeated definition would give the document two
      // elements with the same id.
      if (!seen.insert(ic).second) continue;
      const Colour col = ColorNameToRgb(ic, kWhite);
      const int r = RedOf(col), g = GreenOf(col), b = BlueOf(col);
      L(" <radialGradient id=\"" + GradientId(ic) +
        "\" cx=\"30%\" cy=\"30%\" fx=\"30%\" fy=\"30%\" r=\"50%\" gradientUnits=\"objectBoundingBox\">");
      const std::string own = ColorToSvgColor(col);
      // A dark colour would show no shading if darkened further, so it starts from a light grey
      // spot and ends in itself. The limit is 76.5 for each part: (76,76,76) counts as dark,
      // (77,0,0) does not.
      if (r / 255.0 <= 0.3 && g / 255.0 <= 0.3 && b / 255.0 <= 0.3) {
        L("  <stop offset=\"0\" style=\"stop-color:rgb(160,160,160)\"/>");
        L("  <stop offset=\"1\" style=\"stop-color:" + own + "\"/>");
      } else {
        L("  <stop offset=\"0\" style=\"stop-color:" + own + "\"/>");
        // The outer stop is the colour at half strength: (200,100,0) runs out to (100,50,0).
        L("  <stop offset=\"1\" style=\"stop-color:" +
          ColorToSvgColor(Rgb(RoundHalfEven(r / 2.0), RoundHalfEven(g / 2.0), RoundHalfEven(b / 2.0))) +
          "\"/>");
      }
      L(" </radialGradient>");
    }
    L("</defs>");
  }
  L("");
  // This layer is left open for the kinds to draw in; CloseSvg ends it.
  L("<g inkscape:groupmode=\"layer\" id=\"VexalNet\" inkscape:label=\"VexalNetwork\">");
}

void SvgWriter::HtmlHeadScriptBodyForm() {
  if (!html_.Open(req_.FileName)) return;  // reported when the page is finished
  html_.WriteHead(net_.vsebina);
  html_.WriteToggleScript(kind_ == 4 || kind_ == 6);
  html_.WriteBodyStart(W_, H_);
  html_.WriteFormStart();
}

// Opens a group that the caller must close with GroupEnd. In form 1 the group is bare and the
// page's row controls it. In form 2 a legend entry is drawn first, with two discs that switch the
// group inside the picture itself. In both forms the element left open at the end is the one
// holding the content.
void SvgWriter::GroupStart(const std::string& title, std::int64_t cls, bool vertexColours) {
  const int g = ++group_;
  const std::string gs = std::to_string(g);
  const std::string t = XmlEscape(title);
  if (form_ == 1) {
    L("");
    L("<g id=\"" + gs + "\">");
    if (html_.IsOpen()) html_.WriteGroupRow(gs, title);
    return;
  }
  std::string colour;
  // Tested first because the sentinel is no class number and must not reach the palettes. Groups
  // of vertex classes then use the partition colours, the others the relation colours.
  if (cls == kNoClassColour) {
    colour = "rgb(102,0,0)";
  } else if (vertexColours) {
    const tipbarva rec = ClusterColor(cls, st_.options.PartitionColors);
    colour = def_.effect3d ? "url(#" + GradientId(rec.s) + ")" : ColorToSvgColor(rec.i);
  } else {
    colour = ColorToSvgColor(ClusterColorValue(cls, st_.options.RelationColors));
  }
  // A white disc would vanish on a white ground, so white gets black outlines in both states.
  const bool white = colour == "rgb(255,255,255)";
  // Legend rows stand 13 apart: group 0 has its disc at 10 and its text baseline at 14, group 1 at
  // 23 and 27.
  const std::string yc = std::to_string(13 * g + 10), yt = std::to_string(13 * g + 14);
  const std::string at = "cx=\"6\" cy=\"" + yc + "\"/>";
  L("");
  L("<g id=\"c" + gs + "on\" visibility=\"visible\">");
  if (!white) L("  <ellipse style=\"fill:" + colour + ";stroke:" + colour + ";stroke-width:0.00\" rx=\"5\" ry=\"5\" " + at);
  else L("  <ellipse style=\"fill:" + colour + ";stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"5\" ry=\"5\" " + at);
  L("</g>");
  // The ring for the switched-off state starts hidden and is painted over the full disc, which
  // itself stays visible. Its white inside covers the disc, so showing the ring is enough to
  // change the look.
  L("<g id=\"c" + gs + "off\" visibility=\"hidden\">");
  if (white)
    L("  <ellipse style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"5.50\" ry=\"5.50\" " + at);
  // The stroke reaches 1.25 to either side of radius 4.25, that is from 3.00 to 5.50. Those are
  // the radii of the two black circles that edge a white ring, one painted before it and one
  // after.
  L("  <ellipse style=\"fill:rgb(255,255,255);stroke:" + colour + ";stroke-width:2.50\" rx=\"4.25\" ry=\"4.25\" " + at);
  if (white)
    L("  <ellipse style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"3.00\" ry=\"3.00\" " + at);
  // Clicks work crosswise: a click on the disc shows the ring and hides the content group, a click
  // on the ring undoes both. The content group below listens to the same two ids, so ids and begin
  // values must change together.
  L("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"hidden\" begin=\"c" + gs + "off.click\"/>");
  L("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"visible\" begin=\"c" + gs + "on.click\"/>");
  L("</g>");
  L("<text style=\"font-size:10;font-style:normal;\" xml:space=\"preserve\" x=\"16\" y=\"" + yt +
    "\"><tspan>" + t + "</tspan></text>");
  L("");
  L("<g id=\"c" + gs + "\">");
  L("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"hidden\" begin=\"c" + gs + "on.click\"/>");
  L("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"visible\" begin=\"c" + gs + "off.click\"/>");
  // The page gets this id with its letter and in single quotes, while form 1 passes the bare
  // number.
  if (html_.IsOpen()) html_.WriteGroupRow("'c" + gs + "'", title);
}

// ---- Vertices ----

bool SvgWriter::LabelsWanted(int v) const {
  // Class numbers and vector values count as labels too, so a vertex may get text even when
  // neither names nor numbers are asked for.
  const bool any = req_.MarkVerticesUsing == 1 || req_.MarkVerticesUsing == 2 ||
                   draw_.PartitionClasses1 || draw_.VectorValues1;
  if (!any) return false;
  // A vertex beyond the end of the mask isn't held back.
  if (req_.MarkClusterOnly && v < static_cast<int>(inCluster_.size()) && !inCluster_[v]) return false;
  return true;
}

void SvgWriter::Vertex(int v, bool shape, bool label) {
  CheckStop();
  std::string& b = B();
  b += "<!-- Vertex: ";
  AppendInt5(b, v);
  b += " -->";
  EndLine();
  bool link = false;
  const std::string& desc = net_.VertexDescription(v);
  if (!desc.empty()) {
    // The link is written only if SafeLinkAddress leaves something of the address. The flag then
    // makes sure that the closing tag is written exactly when the opening one was.
    const std::string url = SafeLinkAddress(UrlWord(desc));
    if (!url.empty()) {
      L("<a xlink:href=\"" + XmlEscapeKeepingReferences(url) + "\">");
      link = true;
    }
  }
  if (shape) VertexShape(v);
  if (label && LabelsWanted(v)) VertexLabel(v);
  if (link) L("</a>");
}

void SvgWriter::VertexShape(int v) {
  const VertexExportEntry& e = c_.table[v];
  const std::string& figure = c_.ShapeOf(v).Figure;
  // Leaves out just the figure; Vertex still goes on to write the label.
  if (figure == "empty") return;
  std::string& b = B();
  // The style text also carries the end of the element, so it has to be the last thing appended to
  // a figure.
  std::string style = "style=\"fill:";
  style += def_.effect3d ? "url(#" + GradientId(e.IC) + ")" : fill_.Get(e.IC);
  style += ";stroke:";
  style += stroke_.Get(e.BC);
  style += ";stroke-width:";
  AppendReal2(style, e.BW);
  style += ";\"/>";
  const double X = vx_[v], Y = vy_[v], RX = e.XSize, RY = e.YSize;
  // Tiny angles count as none, which saves the extra group around unturned figures.
  const bool rotated = std::fabs(e.Phi) > 0.0001;
  // Moves the origin to the vertex centre so that a figure can be written around 0,0. It opens one
  // group, or two when turned, and the closing lines below must match that number.
  auto open = [&]() {
    b += "<g transform=\"translate(";
    AppendReal2(b, X);
    b += ' ';
    AppendReal2(b, Y);
    b += ")\">";
    EndLine();
    if (rotated) {
      b += "<g transform=\"rotate(";
      // Phi is in radians and turns against the clock, while SVG wants degrees and turns clockwise
      // on a downward y axis: a quarter turn becomes -90.
      AppendReal2(b, -e.Phi / kDeg);
      b += ")\">";
      EndLine();
    }
  };
  auto pt = [&](const char* cmd, double px, double py) {
    b += cmd;
    AppendReal2(b, px);
    b += ' ';
    AppendReal2(b, py);
  };
  if (figure == "box" || figure == "diamond" || figure == "tria") {
    open();
    b += "<path d=\"";
    if (figure == "box") {
      pt("M ", -RX, -RY), pt(" L ", RX, -RY), pt(" L ", RX, RY), pt(" L ", -RX, RY);
    } else if (figure == "diamond") {
      // Q sets how far the upper and lower corners stand apart: with 0 they meet and the figure is
      // a rhombus, with 1 it fills the box from -RX to RX.
      const double Q = e.Q;
      pt("M ", -RX, 0), pt(" L ", -RX * Q, RY), pt(" L ", RX * Q, RY), pt(" L ", RX, 0),
          pt(" L ", RX * Q, -RY), pt(" L ", -RX * Q, -RY);
    } else {
      // The triangle uses half of RX and RY to each side, so it is RX wide and RY high, half the
      // extent of the box.
      pt("M ", RX / 2, RY / 2), pt(" L ", 0, -RY / 2), pt(" L ", -RX / 2, RY / 2);
    }
    b += " z\" ";
    b += style;
    EndLine();
    L(rotated ? "</g></g>" : "</g>");
    return;
  }
  // Any other figure name ends here as an ellipse. Unturned it carries its own centre and needs no
  // group.
  if (!rotated) {
    b += "<ellipse cx=\"";
    AppendReal2(b, X);
    b += "\" cy=\"";
    AppendReal2(b, Y);
  } else {
    open();
    b += "<ellipse cx=\"0.00\" cy=\"0.00";
  }
  b += "\" rx=\"";
  AppendReal2(b, RX);
  b += "\" ry=\"";
  AppendReal2(b, RY);
  b += "\" ";
  b += style;
  EndLine();
  if (rotated) L("</g></g>");
}

void SvgWriter::VertexLabel(int v) {
  const VertexExportEntry& e = c_.table[v];
  // The value 0 in the third partition suppresses the whole text of the vertex, including vector
  // values and class number. A partition of another size is ignored.
  if (draw_.UseThirdPartitionforFontSize1 && st_.ThirdPartition &&
      st_.ThirdPartition->dimen == n_ && v < static_cast<int>(st_.ThirdPartition->p.size()) &&
      st_.ThirdPartition->p[v] == 0)
    return;
  std::string t;
  if (req_.MarkVerticesUsing == 1) {
    const std::string& id = net_.vd[v].id;
    // The sub-label range of the drawing window, in characters (1-based).
    const int from = std::max(1, draw_.LabelStart), to = draw_.LabelStop;
    // Both start at the end of the text, so a range beginning past the last character gives an
    // empty label and one ending past it runs to the end.
    std::size_t start = id.size(), stop = id.size(), i = 0;
    // Counts characters, not bytes: continuation bytes of UTF-8 are skipped along with their first
    // byte, so a cut cannot fall inside a character. For abcd with the range 2 to 3, start is set
    // at byte 1 and stop at byte 3, which leaves bc.
    for (int ch = 1; i < id.size(); ++ch) {
      if (ch == from) start = i;
      if (ch == to + 1) {
        stop = i;
        break;
      }
      ++i;
      while (i < id.size() && (static_cast<unsigned char>(id[i]) & 0xC0) == 0x80) ++i;
    }
    if (stop > start) t = id.substr(start, stop - start);
  } else if (req_.MarkVerticesUsing == 2) {
    t = std::to_string(v);
  }
  const vec* v1 = st_.CurrentVector;
  if (draw_.VectorValues1 && v1 && v1->dimen == n_ && v < static_cast<int>(v1->p.size())) {
    const int dp = st_.options.DecimalPlaces;
    // The vector values go in front of whatever label there is, as in "[0.5,0.2] name". The second
    // value is added only if a second vector reaches this vertex.
    std::string prefix = "[" + RealToStr(0, dp, v1->p[v]);
    const vec* v2 = st_.SecondVector;
    if (v2 && v < static_cast<int>(v2->p.size())) prefix += "," + RealToStr(0, dp, v2->p[v]);
    t = prefix + "] " + t;
  }
  const std::string font = FontText(e.Font);
  const std::string& lc = text_.Get(e.LC);
  const int s = RoundHalfEven(e.FOS);
  std::string& b = B();
  if (!t.empty()) {
    // The label stands at distance LR in direction LPHI, in degrees; the sign is turned because y
    // grows downwards.
    double lx = vx_[v] + e.LR * std::cos(-e.LPHI * kDeg);
    double ly = vy_[v] + e.LR * std::sin(-e.LPHI * kDeg);
    // At distance 0 the text is centred on the vertex. Its baseline is lowered by a third of the
    // font size, 4 for size 12, so that the letters sit about the middle. Away from the centre the
    // text starts at the point instead.
    if (e.LR == 0) lx = vx_[v], ly = vy_[v] + e.FOS / 3;
    const bool rotated = std::fabs(e.LA) > 0.0001;
    for (std::string_view piece : LabelPieces(t)) {
      if (rotated) {
        b += "<g transform=\"translate(";
        AppendReal2(b, lx);
        b += ' ';
        AppendReal2(b, ly);
        b += ")\">";
        EndLine();
        b += "<g transform=\"rotate(";
        AppendReal2(b, -e.LA);
        b += ")\">";
        EndLine();
      }
      b += "<text x=\"";
      AppendReal2(b, rotated ? 0 : lx);
      b += "\" y=\"";
      AppendReal2(b, rotated ? 0 : ly);
      b += "\" style=\"font-family:" + font + ";font-size:";
      AppendInt(b, s);
      b += "px;fill:" + lc + (e.LR != 0 ? "\">" : ";text-anchor:middle;\">");
      b += XmlEscape(piece);
      b += "</text>";
      EndLine();
      if (rotated) L("</g></g>");
      // Moves on by one font size at right angles to the text. Unturned text goes straight down;
      // text turned by 90 degrees puts its next piece to the right.
      lx -= e.FOS * std::sin(-e.LA * kDeg);
      ly += e.FOS * std::cos(-e.LA * kDeg);
    }
  }
  const clu1* cp = req_.ClusterPartition;
  if (draw_.PartitionClasses1 && cp && cp->dimen == n_ && v < static_cast<int>(cp->p.size())) {
    const std::int32_t k = cp->p[v];
    // The remainder of a negative number is negative in C++, so it is lifted into 0 to 39 before
    // it indexes the palette: class -3 uses entry 37.
    std::int64_t r = k % 40;
    if (r < 0) r += 40;
    const int idx = st_.options.PartitionColors[static_cast<std::size_t>(r)];
    // Palette values on which the class number is written in white instead of the label colour.
    // The comparison is with the colour index found in the palette, not with the class.
    static constexpr int kDark[] = {4, 8, 9, 12, 13, 14, 18, 33, 35, 37, 39};
    const bool dark = std::find(std::begin(kDark), std::end(kDark), idx) != std::end(kDark);
    b += "<text x=\"";
    AppendReal2(b, vx_[v]);
    b += "\" y=\"";
    AppendReal2(b, vy_[v] + e.FOS / 3);
    b += "\" style=\"font-family:" + font + ";font-size:";
    AppendInt(b, s);
    b += "px;fill:" + (dark ? std::string("rgb(255,255,255)") : lc) + ";text-anchor:middle;\">";
    AppendInt(b, k);
    b += "</text>";
    EndLine();
  }
}

// ---- Lines ----

void SvgWriter::HookPoint(int v, const std::string& hook, double theta, double& px,
                          double& py) const {
  // The centre is the answer whenever no hook can be used: hook 0, a number out of range, a hook
  // without a positive radius or a shape without hooks.
  px = vx_[v], py = vy_[v];
  const ShapeRecord& sh = c_.ShapeOf(v);
  const VertexExportEntry& e = c_.table[v];
  const std::int32_t n = StrToIntOrZero(hook);
  // The size is a divisor below, and entry 0 of the hooks is not used, so fewer than two entries
  // means there is nothing to choose.
  if (sh.SSize == 0 || sh.Hooks.size() < 2) return;
  auto at = [&](const ShapeHook& h, double& hx, double& hy) {
    // The y axis points down: the hook's angle and the rotation turn the
    // other way than on the EPS page.
    const double ax = h.Radius * std::cos(-h.Angle) * e.XSize / sh.SSize;
    const double ay = h.Radius * std::sin(-h.Angle) * e.YSize / sh.SSize;
    // Width and height may scale differently, which changes the hook's angle, so the angle is
    // taken anew from the stretched point before the vertex's own rotation is applied.
    const double d = std::sqrt(ax * ax + ay * ay), beta = PolarAngle(ax, ay);
    hx = px + d * std::cos(beta - e.Phi);
    hy = py + d * std::sin(beta - e.Phi);
  };
  if (n >= 0) {
    if (n == 0 || static_cast<std::size_t>(n) >= sh.Hooks.size()) return;
    if (sh.Hooks[static_cast<std::size_t>(n)].Radius <= 0) return;
    // Passing px and py as the results is fine here: each is read as the centre before it is
    // overwritten, x first and then y.
    at(sh.Hooks[static_cast<std::size_t>(n)], px, py);
    return;
  }
  // If none of the hooks has a positive radius, bx and by keep the centre.
  double best = 1e300, bx = px, by = py;
  for (std::size_t k = 1; k < sh.Hooks.size(); ++k) {
    if (sh.Hooks[k].Radius <= 0) continue;
    double hx, hy;
    at(sh.Hooks[k], hx, hy);
    const double diff = std::fabs(PolarAngle(hx - vx_[v], hy - vy_[v]) - theta);
    if (diff < best) best = diff, bx = hx, by = hy;
  }
  px = bx, py = by;
}

// Makes everything that LineLabel and LineElement need for one line: attributes, label text, both
// ends and the geometry. It must run first for each line, since c_.line and the geometry members
// still hold the line before.
void SvgWriter::PrepareLine(linesp x) {
  const lines& r = net_.L(x);
  int first = r.i(), second = r.j();
  // An arc is stored under both its vertices, and smer tells whether i to j is its direction.
  // After the swap the second end is the one that gets the arrow head.
  if (!r.edge() && !r.smer()) std::swap(first, second);
  isEdge_ = r.edge();
  isLoop_ = first == second;
  c_.InitLineAttributes(first, second, x);
  c_.ParseLineDescription(x);
  LineExportState& a = c_.line;
  // A label from the description wins over the line value. Mode 0 removes the label even when the
  // description gave one.
  if (req_.LineLabelMode == 2 && a.LabelText.empty()) a.LabelText = c_.LineValueLabel(r.val);
  if (req_.LineLabelMode == 0) a.LabelText.clear();
  // Ends at the hooks, in the picture's downward y.
  const double cx1 = vx_[first], cy1 = vy_[first], cx2 = vx_[second], cy2 = vy_[second];
  const double t12 = PolarAngle(cx2 - cx1, cy2 - cy1), t21 = PolarAngle(cx1 - cx2, cy1 - cy2);
  HookPoint(first, a.Hook1, t12, x1_, y1_);
  std::string h2 = a.Hook2;
  // A head at the end of an arc should stop at the figure's border, so a hook is looked for.
  // Edges, loops and arcs with the head along the way run to the centre.
  if (h2.empty()) h2 = (a.ArrowPos > 0 || isEdge_ || isLoop_) ? "0" : "-1";
  HookPoint(second, h2, t21, x2_, y2_);
  Geometry();
}

void SvgWriter::Geometry() {
  const LineExportState& a = c_.line;
  const double dx = x2_ - x1_, dy = y2_ - y1_;
  len_ = std::sqrt(dx * dx + dy * dy);
  theta_ = PolarAngle(dx, dy);
  // When both ends fall on one point, as for a loop, there is no length or direction. A nominal
  // length of 500 keeps the control points away from the vertex, so that a loop has some size.
  if (len_ < 0.001) len_ = 500, theta_ = 0;
  curved_ = a.A1 != 0 || a.A2 != 0;
  if (curved_) {
    // Each control point lies K times half the length from its end, turned off the line by that
    // end's angle. With ends (0,0) and (100,0), K of 1 and angles of 30 degrees they are about
    // (43.30,-25) and (56.70,-25), both on the upper side because y grows downwards.
    PolarToCartesian(x1_, y1_, a.K1 * len_ / 2, theta_ - DegToRad(a.A1), c1x_, c1y_);
    PolarToCartesian(x2_, y2_, a.K2 * len_ / 2, theta_ + kPi + DegToRad(a.A2), c2x_, c2y_);
  }
}

void SvgWriter::PointAt(double t, double& px, double& py, double& dir) const {
  if (!curved_) {
    if (t > 1) t = t / len_;
    px = x1_ + (1 - t) * len_ * std::cos(theta_);
    py = y1_ + (1 - t) * len_ * std::sin(theta_);
    dir = theta_;
    return;
  }
  const BezierCoeffs co = BezierCoefficients(x1_, y1_, x2_, y2_, c1x_, c1y_, c2x_, c2y_);
  // The curve is measured by arc length and not by its parameter, which does not advance evenly
  // along it, so a fraction is first turned into a length.
  if (t < 1) t *= BezierArcLength(0, 1, 0.0001, co);
  const double u = BezierParamAtLength(t, co);
  BezierPoint(u, x1_, y1_, co, px, py);
  double qx, qy;
  // The direction comes from a second point slightly further on. If both points coincide, the
  // straight direction between the ends stands in for it.
  BezierPoint(u + 0.0001, x1_, y1_, co, qx, qy);
  dir = (qx == px && qy == py) ? theta_ : PolarAngle(qx - px, qy - py);
}

void SvgWriter::LineLabel() {
  const LineExportState& a = c_.line;
  if (a.LabelText.empty()) return;
  double px, py, dir;
  PointAt(a.LabelPos, px, py, dir);
  double ax = px + a.LabelRadius * std::cos(dir - a.LabelDir * kDeg);
  double ay = py + a.LabelRadius * std::sin(dir - a.LabelDir * kDeg);
  // Below 360 the angle is relative to the line: 0 on a line at 30 degrees gives 30. From 360 on
  // it is absolute: 360 gives level text and 450 gives -90, whatever the line's direction.
  const double rho = a.LabelAngle < 360 ? dir / kDeg - a.LabelAngle : 360 - a.LabelAngle;
  const std::string font = FontText(a.LabelFont);
  const std::string& lc = text_.Get(a.LabelColour);
  std::string& b = B();
  for (std::string_view piece : LabelPieces(a.LabelText)) {
    b += "<g transform=\"translate(";
    AppendReal2(b, ax);
    b += ' ';
    AppendReal2(b, ay);
    b += ")\">";
    EndLine();
    b += "<g transform=\"rotate(";
    AppendReal2(b, rho);
    b += ")\">";
    EndLine();
    b += "<text x=\"0\" y=\"0\" style=\"font-family:" + font + ";font-size:";
    AppendReal2(b, a.LabelFontSize);
    b += "px;fill:" + lc + ";text-anchor:middle;\">";
    b += XmlEscape(piece);
    b += "</text>";
    EndLine();
    L("</g></g>");
    // Several pieces are stacked at right angles to the turned text, one font size apart.
    ay += a.LabelFontSize * std::cos(rho * kDeg);
    ax -= a.LabelFontSize * std::sin(rho * kDeg);
  }
}

void SvgWriter::LineElement(linesp x, std::int64_t cls) {
  const LineExportState& a = c_.line;
  const lines& r = net_.L(x);
  std::string& b = B();
  b += isEdge_ ? "<!-- Edge: " : "<!-- Arc: ";
  // First and Second replace the line's own vertices when they are not 0. Otherwise the order
  // follows the arc's direction, as in PrepareLine.
  AppendInt5(b, a.First ? a.First : (r.edge() || r.smer() ? r.i() : r.j()));
  AppendInt5(b, a.Second ? a.Second : (r.edge() || r.smer() ? r.j() : r.i()));
  b += " -->";
  EndLine();
  double w = isEdge_ ? a.EdgeWidth : a.ArcWidth;
  double S = a.ArrowSize;
  std::string colour = stroke_.Get(isEdge_ ? a.EdgeColour : a.ArcColour);
  if (kind_ >= 6 && kind_ <= 8) {
    const std::int64_t k = cls;
    if (style_ == 4 || style_ == 5 || style_ == 6) {
      // Class 0 keeps its width and class 2 gets three times as much. The head grows with the arc,
      // while edges have none.
      w *= static_cast<double>(k + 1);
      if (!isEdge_) S *= static_cast<double>(k + 1);
    }
    if (style_ == 2 || style_ == 6) colour = ColorToSvgColor(ClusterColorValue(k, st_.options.RelationColors));
    if (style_ == 3 || style_ == 5) {
      const Colour base = ColorNameToRgb(isEdge_ ? a.EdgeColour : a.ArcColour, kBlack);
      // The shade runs from pale to the full colour. With black and a highest class of 3, class 0
      // has f = 0.25 and gives 255 - 64 = 191, while class 3 gives 0, the colour itself.
      const double f = static_cast<double>(k + 1) / (maxClass_ + 1);
      auto shade = [f](int X) { return 255 - RoundHalfEven(f * (255 - X)); };
      colour = "rgb(" + std::to_string(shade(RedOf(base))) + "," + std::to_string(shade(GreenOf(base))) +
               "," + std::to_string(shade(BlueOf(base))) + ")";
    }
  }
  const bool dots = a.Pattern == "Dots";
  // Reads the ends when it is called, so the setback below has to be applied before it.
  auto body = [&]() {
    if (curved_) {
      b += "<path d=\"M ";
      AppendReal2(b, x1_), b += ' ', AppendReal2(b, y1_);
      b += " C ";
      AppendReal2(b, c1x_), b += ' ', AppendReal2(b, c1y_), b += ' ';
      AppendReal2(b, c2x_), b += ' ', AppendReal2(b, c2y_), b += ' ';
      AppendReal2(b, x2_), b += ' ', AppendReal2(b, y2_);
      b += "\" style=\"";
      if (dots) b += "stroke-dasharray:5;";
      b += "stroke-width:";
      AppendReal2(b, w);
      b += ";stroke:" + colour + ";fill:none\"></path>";
    } else {
      b += "<line x1=\"";
      AppendReal2(b, x1_), b += "\" y1=\"", AppendReal2(b, y1_);
      b += "\" x2=\"";
      AppendReal2(b, x2_), b += "\" y2=\"", AppendReal2(b, y2_);
      b += "\" style=\"";
      if (dots) b += "stroke-dasharray:5;";
      b += "stroke-width:";
      AppendReal2(b, w);
      b += ";stroke:" + colour + "\"></line>";
    }
    EndLine();
  };
  // The head is drawn along the x axis with its tip at 5 * S and its back at -S, then turned. The
  // caller gives the direction looking back along the line, and the added 180 points the tip
  // forward.
  auto head = [&](double ax, double ay, double deltaDeg) {
    b += "<g transform=\"translate(";
    AppendReal2(b, ax), b += ' ', AppendReal2(b, ay);
    b += ")\">";
    EndLine();
    b += "<g transform=\"rotate(";
    AppendReal2(b, deltaDeg + 180);
    b += ")\">";
    EndLine();
    b += "<path d=\"M 0 0 L ";
    AppendReal2(b, -S), b += ' ', AppendReal2(b, 2.5 * S);
    b += " L ";
    AppendReal2(b, 5 * S), b += " 0 L ";
    AppendReal2(b, -S), b += ' ', AppendReal2(b, -2.5 * S);
    b += " z\" style=\"fill:" + colour + ";stroke:" + colour + ";\"/>";
    EndLine();
    L("</g></g>");
  };
  // A curved loop gets a head only when a position along the line is set for it.
  const bool arrow = !isEdge_ && (!curved_ || a.ArrowPos > 0 || !isLoop_);
  // A head along the way lies on top of a line drawn in full, so neither end moves.
  if (a.ArrowPos > 0) {
    body();
    if (arrow) {
      double px, py, dir;
      PointAt(a.ArrowPos, px, py, dir);
      head(px, py, dir / kDeg + 180);
    }
    return;
  }
  if (arrow) {
    // The end moves back by the setback, so that the line stops under the
    // head and the tip stops just before the vertex's border.
    const double s = a.EndBorder2 / 2 + 1 + S * 5;
    // The direction in which the line leaves its second end, including the bend of a curve, so
    // that the end moves back along its own course.
    const double gamma = theta_ + kPi + DegToRad(a.A2);
    x2_ += s * std::cos(gamma);
    y2_ += s * std::sin(gamma);
    // The control point moves along with the end; left where it was, the curve would no longer
    // arrive in the direction of the head.
    if (curved_) PolarToCartesian(x2_, y2_, a.K2 * len_ / 2, gamma, c2x_, c2y_);
    double deg = gamma / kDeg;
    NormalizeAngle(deg);
    head(x2_, y2_, deg);
  }
  body();
}

// ---- Kinds ----

void SvgWriter::Kind1() {
  c_.InitLineDefaults();
  if (net_.LineCount() > 0) {
    L("");
    ForEachLine(net_, [&](linesp x) {
      if (Qualifies(net_.L(x))) FullLine(x, 0);
    });
  }
  L("");
  // The vertices come after the lines because later elements are painted on top, which covers line
  // ends that run to a centre.
  for (int v = 1; v <= n_; ++v) Vertex(v, true, true);
}

void SvgWriter::Kind2() {
  HtmlHeadScriptBodyForm();
  // The order is tied to the pass number: the first two passes write labels, and odd passes take
  // the edges.
  static constexpr const char* kTitles[] = {"ArcsLabels", "EdgesLabels", "Arcs", "Edges"};
  for (int pass = 0; pass < 4; ++pass) {
    const bool labels = pass < 2, edges = pass % 2 == 1;
    bool open = false;
    c_.InitLineDefaults();
    ForEachLine(net_, [&](linesp x) {
      const lines& r = net_.L(x);
      if (r.edge() != edges || !Qualifies(r)) return;
      PrepareLine(x);
      if (labels && c_.line.LabelText.empty()) return;
      // The group is opened at the first line that needs it, so an empty group leaves neither a
      // legend entry nor a row on the page.
      if (!open) GroupStart(kTitles[pass], kNoClassColour, true), open = true;
      if (labels) LineLabel();
      else LineElement(x, 0);
    });
    if (open) GroupEnd();
  }
  L("");
  // The shapes belong to no group and stay visible whatever is switched off; just their labels can
  // be hidden.
  for (int v = 1; v <= n_; ++v) Vertex(v, true, false);
  bool open = false;
  for (int v = 1; v <= n_; ++v) {
    if (!LabelsWanted(v)) continue;
    if (!open) GroupStart("VerticesLabels", kNoClassColour, true), open = true;
    Vertex(v, false, true);
  }
  if (open) GroupEnd();
}

void SvgWriter::PartitionKinds() {
  HtmlHeadScriptBodyForm();
  // Classes of the vertices; "no class" counts as one past the largest.
  std::vector<std::int64_t> cls(static_cast<std::size_t>(n_) + 1, 0);
  std::int64_t largest = std::numeric_limits<std::int64_t>::min();
  for (int v = 1; v <= n_; ++v) {
    const std::int32_t k = VertexClass(v);
    if (k < MissingClass) largest = std::max<std::int64_t>(largest, k);
  }
  // With no class anywhere this makes 0 the largest, so the vertices all share group 1.
  if (largest == std::numeric_limits<std::int64_t>::min()) largest = 0;
  for (int v = 1; v <= n_; ++v) {
    const std::int32_t k = VertexClass(v);
    // With classes 1 and 2 present, vertices without one become class 3. The 64-bit type leaves
    // room for the addition.
    cls[v] = k >= MissingClass ? largest + 1 : k;
  }
  // Lines bucketed by the class whose group draws them; kind 5 puts a line
  // between two classes into both.
  struct Item {
    std::int64_t cls;
    linesp line;  // 0: the entry stands for a vertex
    int vertex;
  };
  // The items, a line between two classes twice in kind 5, and as much
  // again while they are sorted.
  RequireMemory(st_, (static_cast<std::uint64_t>(n_) + 2 * net_.LineCount()) * 2 * sizeof(Item));
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(n_) + net_.LineCount());
  std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
  for (int v = 1; v <= n_; ++v) smallest = std::min(smallest, cls[v]);
  // One below the smallest class, so the sort puts these lines first and the clusters are painted
  // over them.
  const std::int64_t among = smallest - 1;  // kind 3: "Lines among clusters"
  ForEachLine(net_, [&](linesp x) {
    const lines& r = net_.L(x);
    if (!Qualifies(r)) return;
    const std::int64_t ci = cls[r.i()], cj = cls[r.j()];
    // Kind 3 keeps a line with its class only when both ends agree. Kind 4 gives it to the lower
    // of the two classes, kind 5 to both.
    if (kind_ == 3) items.push_back({ci == cj ? ci : among, x, 0});
    else if (kind_ == 4) items.push_back({std::min(ci, cj), x, 0});
    else {
      items.push_back({ci, x, 0});
      if (cj != ci) items.push_back({cj, x, 0});
    }
  });
  for (int v = 1; v <= n_; ++v) items.push_back({cls[v], 0, v});
  // Per class its lines (in ring order), then its vertices (in vertex order).
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.cls != b.cls) return a.cls < b.cls;
    return (a.line != 0) > (b.line != 0);
  });
  L("");
  c_.InitLineDefaults();
  std::size_t k = 0;
  // Takes one run of equal classes at a time; the inner loop moves k past it.
  while (k < items.size()) {
    const std::int64_t j = items[k].cls;
    bool open = false;
    for (; k < items.size() && items[k].cls == j; ++k) {
      const Item& it = items[k];
      if (!open) {
        if (kind_ == 3 && j == among) GroupStart("Lines among clusters", kNoClassColour, true);
        else GroupStart(std::to_string(j), j, true);
        open = true;
      }
      if (!it.line) {
        Vertex(it.vertex, true, true);
        continue;
      }
      if (kind_ != 5) {
        FullLine(it.line, j);
        continue;
      }
      // A semi-line: straight, from centre to centre, cut at the midpoint
      // when one end lies outside the class.
      const lines& r = net_.L(it.line);
      // Supplies the attributes and the label text; the ends and positions it worked out are
      // replaced below.
      PrepareLine(it.line);
      LineExportState& a = c_.line;
      a.A1 = a.A2 = 0;
      const int first = r.edge() || r.smer() ? r.i() : r.j();
      const int second = first == r.i() ? r.j() : r.i();
      x1_ = vx_[first], y1_ = vy_[first], x2_ = vx_[second], y2_ = vy_[second];
      const double half = std::hypot(x2_ - x1_, y2_ - y1_) / 2;
      // Positions count from the second end. When both ends are in the class this is the middle of
      // the line, and when the first end is cut away it is the cut itself.
      a.ArrowPos = a.LabelPos = half;
      const double mx = (x1_ + x2_) / 2, my = (y1_ + y2_) / 2;
      if (cls[second] != j) {
        x2_ = mx, y2_ = my;
        // Now the cut is the second end, so the position is practically 0. It has to stay above 0,
        // or LineElement would treat the head as one at a vertex and pull the line back. For
        // centres 100 apart both halves thus show their head at 50.
        a.ArrowPos = a.LabelPos = 0.00000001;
      } else if (cls[first] != j) {
        x1_ = mx, y1_ = my;
      }
      // The ends and bends have changed since PrepareLine, so length and direction must be worked
      // out again before anything is drawn.
      Geometry();
      LineLabel();
      LineElement(it.line, j);
    }
    if (open) GroupEnd();
  }
}

bool SvgWriter::LineValueKinds() {
  std::vector<double> t;
  const bool given = x_.askDividingValues ? x_.askDividingValues(t)
                                          : AskLineValueThresholds(st_, net_, t, c_.dividingValues);
  if (!given) return false;
  const int cnt = static_cast<int>(t.size());
  // A value belongs to the first limit it does not exceed, so the limits must rise. With limits 1
  // and 5, the values 1, 3 and 9 get classes 0, 1 and 2, which makes one class more than there are
  // limits.
  auto classOf = [&](double val) {
    for (int i = 0; i < cnt; ++i)
      if (val <= t[i]) return i;
    return cnt;
  };
  // The classes live in a table of this export: the lines' marks stay as
  // they are.
  std::vector<int> lineClass(net_.pool.top(), 0);
  std::vector<int> vertexClass(static_cast<std::size_t>(n_) + 1, 0);
  struct Pair {
    int cls, vertex;
  };
  std::vector<Pair> member;  // kind 7: (class, vertex) of every line end
  int lo = 0, hi = -1;
  bool any = false;
  ForEachLine(net_, [&](linesp x) {
    const lines& r = net_.L(x);
    // Lines that Qualifies turns away are classed as well, so they still count for the range of
    // classes and for the classes of their vertices.
    const int k = classOf(r.val);
    lineClass[x] = k;
    if (!any) lo = hi = k, any = true;
    lo = std::min(lo, k), hi = std::max(hi, k);
    // A vertex takes the highest class among its lines, which kind 6 uses to draw it once.
    vertexClass[r.i()] = std::max(vertexClass[r.i()], k);
    vertexClass[r.j()] = std::max(vertexClass[r.j()], k);
    // Kind 7 draws a vertex in each class in which one of its lines lies, so the ends are noted
    // line by line.
    if (kind_ == 7) member.push_back({k, r.i()}), member.push_back({k, r.j()});
  });
  maxClass_ = any ? hi : 0;
  if (kind_ == 7) {
    for (int v = 1; v <= n_; ++v)
      if (net_.vl[v] == NilLine) member.push_back({0, v});
    std::sort(member.begin(), member.end(), [](const Pair& a, const Pair& b) {
      return a.cls != b.cls ? a.cls < b.cls : a.vertex < b.vertex;
    });
    // Several lines of one class at a vertex leave equal pairs, which the sort has put side by
    // side; one of them is kept.
    member.erase(std::unique(member.begin(), member.end(),
                             [](const Pair& a, const Pair& b) {
                               return a.cls == b.cls && a.vertex == b.vertex;
                             }),
                 member.end());
  } else {
    for (int v = 1; v <= n_; ++v) member.push_back({vertexClass[v], v});
    std::stable_sort(member.begin(), member.end(),
                     [](const Pair& a, const Pair& b) { return a.cls < b.cls; });
  }
  // Lines per class, in ring order.
  std::vector<linesp> byClass;
  // One slot per class and one for the end. Counts are first entered one place further on, so that
  // the sums give the starts: 2, 0 and 3 lines become 0, 2, 2, 5, and class i covers startOf[i] up
  // to startOf[i + 1].
  std::vector<std::size_t> startOf(static_cast<std::size_t>(cnt) + 2, 0);
  ForEachLine(net_, [&](linesp x) {
    if (Qualifies(net_.L(x))) ++startOf[static_cast<std::size_t>(lineClass[x]) + 1];
  });
  for (std::size_t i = 1; i < startOf.size(); ++i) startOf[i] += startOf[i - 1];
  byClass.resize(startOf.back());
  {
    // A copy moves forward while the lines are placed, because the drawing loop still needs the
    // starts unchanged.
    std::vector<std::size_t> fill(startOf.begin(), startOf.end() - 1);
    ForEachLine(net_, [&](linesp x) {
      if (Qualifies(net_.L(x))) byClass[fill[static_cast<std::size_t>(lineClass[x])]++] = x;
    });
  }
  // Opened only after the dividing values are known, so giving up on them does not begin a page.
  HtmlHeadScriptBodyForm();
  L("");
  c_.InitLineDefaults();
  // With limits 1 and 5 the titles are (...1.00], (1.00...5.00] and (5.00...). The square bracket
  // shows that a limit belongs to the class below it, as in classOf.
  auto title = [&](int i) {
    if (cnt == 0) return std::string("(...)");
    if (i == 0) return "(..." + R2(t[0]) + "]";
    if (i >= cnt) return "(" + R2(t[static_cast<std::size_t>(cnt) - 1]) + "...)";
    return "(" + R2(t[static_cast<std::size_t>(i) - 1]) + "..." + R2(t[static_cast<std::size_t>(i)]) + "]";
  };
  std::size_t m = 0;
  while (m < member.size() && member[m].cls < lo) ++m;
  for (int i = lo; any && i <= hi; ++i) {
    bool open = false;
    for (std::size_t q = startOf[static_cast<std::size_t>(i)]; q < startOf[static_cast<std::size_t>(i) + 1]; ++q) {
      if (!open) GroupStart(title(i), draw_.UseColors1 ? i : kNoClassColour, false), open = true;
      FullLine(byClass[q], i);
    }
    // member is sorted by class, so m only moves forward from group to group.
    for (; m < member.size() && member[m].cls == i; ++m) {
      if (!open) GroupStart(std::to_string(i), i, false), open = true;
      Vertex(member[m].vertex, true, true);
    }
    if (open) GroupEnd();
  }
  return true;
}

void SvgWriter::Kind8() {
  HtmlHeadScriptBodyForm();
  std::vector<std::pair<int, linesp>> rel;
  rel.reserve(net_.LineCount());
  ForEachLine(net_, [&](linesp x) {
    const lines& r = net_.L(x);
    if (Qualifies(r)) rel.push_back({r.nnum, x});
  });
  // Largest relation first; lines of one relation in ring order.
  std::stable_sort(rel.begin(), rel.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  c_.InitLineDefaults();
  std::size_t k = 0;
  while (k < rel.size()) {
    const int r = rel[k].first;
    std::string name = RelationLabel(r, net_.mulnet);
    // Takes off the first and last character of the label; a label too short for that gives an
    // empty name.
    if (name.size() >= 2) name = name.substr(1, name.size() - 2);
    else name.clear();
    GroupStart(std::to_string(r) + " " + name, r, false);
    // Continues with the outer k, so the next round starts at the first line of the next relation.
    // The relation number serves as the class for colour and width.
    for (; k < rel.size() && rel[k].first == r; ++k) FullLine(rel[k].second, r);
    GroupEnd();
  }
  L("");
  // The vertices stand outside the relation groups and remain when a relation is hidden.
  for (int v = 1; v <= n_; ++v) Vertex(v, true, true);
}

}  // namespace

// Tells whether the checked kinds of object can move on together. Each checked kind must have a
// current object and a successor where it matters, and what is shown must agree in dimension after
// the step, including objects that stay where they are.
bool CanStepToNextObjects(const State& st, const DrawWindowSettings& draw, bool partitionShown,
                          bool vectorShown, const clu1* P) {
  // Network acts as checked whenever neither Partition nor Vector is.
  const bool aP = draw.Partition1, aV = draw.Both1, aN = draw.Network1 || (!aP && !aV);
  if ((aN && !st.CurrentNetwork) || (aP && !st.CurrentPartition) || (aV && !st.CurrentVector))
    return false;
  const net1* nextNet = aN ? NextIn(st.Networks, static_cast<const net1*>(st.CurrentNetwork)) : nullptr;
  if (aN && !nextNet) return false;
  // What the others must fit: the next network if networks step, otherwise the current one, or 0
  // without a network.
  const std::int32_t netDim =
      aN ? nextNet->dimen : (st.CurrentNetwork ? st.CurrentNetwork->dimen : 0);
  const vec* nextVec = aV ? NextIn(st.Vectors, static_cast<const vec*>(st.CurrentVector)) : nullptr;
  if (vectorShown) {
    if (aV) {
      if (!nextVec || nextVec->dimen != netDim) return false;
      // A shown partition that does not step must already fit the next vector.
      if (partitionShown && !aP && (!P || P->dimen != nextVec->dimen)) return false;
    } else if (aN) {
      if (!st.CurrentVector || st.CurrentVector->dimen != nextNet->dimen) return false;
    }
  }
  if (partitionShown) {
    if (aP) {
      // The partition shown is the starting point, so it must be in the list and have a successor.
      const clu1* nextPart = P ? NextIn(st.Partitions, P) : nullptr;
      if (!nextPart || nextPart->dimen != netDim) return false;
      if (vectorShown) {
        // The vector compared is the one that will be shown after the step: the next if vectors
        // step, otherwise the current one.
        const vec* V = aV ? nextVec : st.CurrentVector;
        if (!V || V->dimen != nextPart->dimen) return false;
      }
    } else if (aN) {
      if (!P || nextNet->dimen != P->dimen) return false;
    }
  }
  return true;
}

bool WriteSvgPicture(ExportContext& ctx, const SvgExtras& extras) {
  SvgWriter w(ctx, extras);
  return w.Run();
}

// The returned function owns its copy of the extras. The writer keeps only a reference to them,
// which holds for as long as a call runs.
SvgPictureWriter MakeSvgPictureWriter(SvgExtras extras) {
  return [extras = std::move(extras)](ExportContext& ctx) { return WriteSvgPicture(ctx, extras); };
}

}  // namespace vexal
