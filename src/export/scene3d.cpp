#include "export/scene3d.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "core/dialogs.h"
#include "core/objects.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "drawing/colors.h"
#include "drawing/drawoptions.h"
#include "export/export.h"
#include "export/exportattributes.h"
#include "export/html.h"
#include "objects/clusters.h"
#include "platform/platform.h"
#include "drawing/session.h"

namespace vexal {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kDefaultAddress = "http://vexal.invalid/";
constexpr const char kBlanks[] = "                                                                ";

std::string F(double x, int decimals = 5) { return RealToStr(0, decimals, x); }
std::string W74(double x) { return RealToStr(7, 4, x); }
std::string Triple(const std::array<double, 3>& p, int decimals = 5) {
  return F(p[0], decimals) + " " + F(p[1], decimals) + " " + F(p[2], decimals);
}
// The same numbers appended in place (the writers' hot loops).
ExportFile& PutTriple(ExportFile& f, const std::array<double, 3>& p) {
  f.Real(p[0], 5) << ' ';
  f.Real(p[1], 5) << ' ';
  return f.Real(p[2], 5);
}
ExportFile& PutRotation(ExportFile& f, const std::array<double, 4>& r) {
  PutTriple(f, {r[0], r[1], r[2]}) << ' ';
  return f.Real(r[3], 5);
}
std::string RgbText(Colour c) { return ColorToRgbFractions(c); }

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

  Scene(State& s, const SceneInputs& i)
      : st(s), in(i), net(*s.CurrentNetwork), n(net.dimen),
        partition(i.UsePartition && Fits(s.CurrentPartition, net.dimen) ? s.CurrentPartition : nullptr),
        vector(i.UseVector && Fits(s.CurrentVector, net.dimen) ? s.CurrentVector : nullptr),
        vector2(vector && Fits(s.SecondVector, net.dimen) ? s.SecondVector : nullptr) {}

  std::array<double, 3> Point(int v) const {
    const datav& d = net.vd[static_cast<std::size_t>(v)];
    return ScenePoint(d.x, d.y, d.z);
  }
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

  // Walks the drawn lines: arcs first, then edges, oldest first, those of
  // the drawn relations whose solid has a length.
  template <class Fn>
  void ForEachDrawnLine(Fn&& fn) const {
    for (int pass = 0; pass < 2; ++pass) {
      const bool arcs = pass == 0;
      if (arcs ? !in.ShowArcs : !in.ShowEdges) continue;
      ForEachLine(net, [&](linesp x) {
        const lines& r = net.L(x);
        if (r.edge() == arcs) return;
        if (!in.relations.Passes(r.nnum)) return;
        int tail = r.i(), head = r.j();
        if (!r.edge()) LineTailHead(r, tail, head);
        LineOrientation o;
        if (!OrientLine(Point(tail), Point(head), o)) return;
        fn(x, r, tail, head, o);
      });
    }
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
    line += " \"" + LoggedFileName(st, file) + "\" " + RealToStr(0, 3, in.VertexSize / 0.15) + " " +
            RealToStr(0, 3, in.LineSize / 0.04);
    return line;
  }
};

bool Usable(State& st) {
  if (st.CurrentNetwork && st.CurrentNetwork->HasVertexData()) return true;
  ShowWarning(st, "No network with vertex coordinates to export!");
  return false;
}

bool Finish(State& st, ExportFile& f, const std::string& file) {
  if (f.Close()) return true;
  ShowWarning(st, f.FailureMessage());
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

void WriteVrmlMaterial(ExportFile& f, Colour c) {
  f.Line("  Material { ambientColor  0.2 0.2 0.2");
  f.Line("             diffuseColor " + RgbText(c));
  f.Line("             specularColor 0 0 0");
  f.Line("             shininess 0.2");
  f.Line("             transparency 0}");
}

void WriteVrml(const Scene& s, ExportFile& f) {
  const SceneInputs& in = s.in;
  f.Line("#VRML V1.0 ascii");
  f.Line("DEF BackgroundColor Info {string \"" + RgbText(ColorNameToRgb(in.defaults.Edit6, Rgb(255, 255, 255))) + "\"}");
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

  bool haveMaterial = false;
  Colour last = 0;
  auto material = [&](Colour c, bool always) {
    if (always || !haveMaterial || c != last) WriteVrmlMaterial(f, c);
    haveMaterial = true;
    last = c;
  };
  double w = 1;
  bool cube = false;
  s.ForEachDrawnLine([&](linesp x, const lines& r, int, int, const LineOrientation& o) {
    const std::string& desc = s.net.LineLabel(x);
    bool always = false;
    const Colour c = s.LineColour(r, desc, always);
    material(c, always);
    f << "  Separator {" << std::string_view(kBlanks, 48) << "# Line ";
    f.Int(r.i(), 7) << '.';
    f.Int(r.j()).EndLine();
    f.Line("    Transform {");
    PutTriple(f << "       translation ", o.mid).EndLine();
    PutRotation(f << "       rotation ", o.rotation) << " }";
    f.EndLine();
    double size = in.LineSize;
    if (!desc.empty()) {
      LineKeywordNumber(desc, " w ", w);
      LineKeywordNumber(desc, " size ", size);
      const bool hasCube = desc.find("cube") != std::string::npos;
      const bool hasCyl = desc.find("cyl") != std::string::npos;
      if (hasCyl) cube = false;
      else if (hasCube) cube = true;
    }
    const double rad = w * size;
    if (!r.edge()) {
      (f << "    Cone { bottomRadius ").Real(3 * rad, 4, 7) << " height ";
      f.Real(5 * rad, 4, 7) << " }             # Arrow";
      f.EndLine();
    }
    if (cube) {
      (f << "    Cube {  width ").Real(2 * rad, 4, 7) << " depth ";
      f.Real(2 * rad, 4, 7) << " height ";
    } else {
      (f << "    Cylinder {  radius ").Real(rad, 4, 7) << " height ";
    }
    f.Real(o.length, 5) << " }";
    f.EndLine();
    f.Line("  }");
  });

  bool first = true;
  std::int32_t lastClass = 0;
  const std::string* lastDesc = nullptr;
  for (int v = 1; v <= s.n; ++v) {
    const std::string& desc = s.Desc(v);
    if (desc.find("empty") != std::string::npos) continue;
    const std::int32_t cls = s.partition ? s.partition->p[static_cast<std::size_t>(v)] : 0;
    const bool changed = s.partition ? cls != lastClass : (lastDesc == nullptr || desc != *lastDesc);
    if (first || changed) WriteVrmlMaterial(f, s.VertexColour(v));
    first = false;
    lastClass = cls;
    lastDesc = &desc;

    std::string address;
    if (!VertexKeywordWord(desc, "URL", address) || address.empty()) address = VrmlString(kDefaultAddress);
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
    f.Line("  WWWAnchor{name " + address + " description " + VrmlString(text));
    f.Line("  Separator {" + Spaces(48) + "# Vertex " + IntToStrWidth(v, 7));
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
    const auto p = s.Point(v);
    if (p[0] != 0 || p[1] != 0 || p[2] != 0) f.Line("    Translation { translation " + Triple(p) + " }");
    const bool box = desc.find("box") != std::string::npos ||
                     (desc.find("ellipse") == std::string::npos && in.defaults.Shape == 1);
    if (box) {
      f.Line("    Cube { width " + W74(2 * rx) + " depth " + W74(2 * rx) + " height " + W74(2 * ry) + "}");
    } else if (s.vector2) {
      auto field = [](double x) {
        const std::string t = W74(x);
        return t.front() == ' ' ? t : " " + t;
      };
      f.Line("    Transform { scaleFactor" + Spaces(7) + field(rx) + field(ry) + field(rx) + " }");
      f.Line("    Sphere { radius 1 }");
    } else {
      f.Line("    Sphere { radius " + W74(rx) + "}");
    }
    f.Line("  }");
    f.Line("  }");
  }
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

void WriteX3dText(ExportFile& f, Colour c, const std::string& text, const std::string& font, double size) {
  f.Line("  <Shape>");
  f.Line("    <Appearance> <Material diffuseColor=" + Apos(RgbText(c)) + "/> </Appearance>");
  f.Line("    <Text string=" + Apos(X3dMfString(text, true)) + "> <FontStyle family=" +
         Apos(X3dMfString(font, false)) + " size=" + Apos(F(size / 40)) + "/> </Text>");
  f.Line("  </Shape>");
}

void WriteX3d(const Scene& s, ExportFile& f) {
  const SceneInputs& in = s.in;
  const DrawWindowSettings& o = in.draw;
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

  const double arrow = ExportNumber(in.defaults.ars);
  double w = 1;
  // The colour text of the last Appearance, kept: lines mostly share one.
  Colour lastColour = 0;
  std::string lastRgb;
  auto appearance = [&](Colour c) {
    if (lastRgb.empty() || c != lastColour) {
      lastRgb = RgbText(c);
      lastColour = c;
    }
    f << "    <Appearance><Material diffuseColor='" << lastRgb << "'/></Appearance> ";
    f.EndLine();
  };
  s.ForEachDrawnLine([&](linesp x, const lines& r, int tail, int head, const LineOrientation& lo) {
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
    auto openTransform = [&](const std::array<double, 3>& at) {
      PutTriple(f << "  <Transform translation='", at) << "' rotation='";
      PutRotation(f, lo.rotation) << "'>";
      f.EndLine();
    };
    if (!label.empty()) f.Line("  <Anchor description=" + Apos(XmlEncodedText(label)) + ">");
    openTransform(lo.mid);
    bool always = false;
    const Colour c = s.LineColour(r, desc, always);
    if (o.DifferentWidths2) w = r.val;
    else LineKeywordNumber(desc, " w ", w);
    const double rad = w * in.LineSize * 0.5;
    const bool arc = !r.edge();
    f << "  <Shape>              <!-- " << (arc ? "Arc " : "Edge ");
    f.Int(tail) << (arc ? '.' : '-');
    f.Int(head) << " -->";
    f.EndLine();
    appearance(c);
    (f << "    <Cylinder radius='").Real(std::fabs(rad), 5) << "' height='";
    f.Real(lo.length, 5) << "'/>";
    f.EndLine();
    f.Line("  </Shape>");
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
      appearance(c);
      const double ar = std::fabs(arrow * rad);
      (f << "    <Cone bottomRadius='").Real(ar * 3, 5) << "' height='";
      f.Real(ar * 5, 5) << "'/>";
      f.EndLine();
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
      WriteX3dText(f, AttributeColor(" lc ", desc, o.LineLabelFontColor), label, s.st.options.FontName, fos);
      f.Line("  </Transform>");
      f.Line("  </Anchor>");
    }
    f.Line("");
  });

  const clu1* second = o.SecondPartitionforFont1 && Fits(s.st.SecondPartition, s.n) ? s.st.SecondPartition : nullptr;
  const clu1* third =
      o.UseThirdPartitionforFontSize1 && Fits(s.st.ThirdPartition, s.n) ? s.st.ThirdPartition : nullptr;
  for (int v = 1; v <= s.n; ++v) {
    const std::string& desc = s.Desc(v);
    auto has = [&](const char* word) { return desc.find(word) != std::string::npos; };
    if (has("empty")) continue;
    std::string text = s.Prefix(v, " ");
    if (in.MarkMode == 2) text = XmlAttributeText(text + std::to_string(v));
    else text = XmlEncodedText(EncodeEntities(text + LabelPart(s.net.vd[static_cast<std::size_t>(v)].id, o)));
    std::string address;
    const std::string number = std::to_string(v) + ": ";
    if (VertexKeywordWord(desc, "URL", address) && !address.empty()) {
      address = address.size() >= 2 ? address.substr(1, address.size() - 2) : std::string();
      f.Line("  <Anchor url=" + Apos(X3dMfString(address, false)) + " description=" +
             Apos(number + text + " " + XmlAttributeText(address)) + ">");
    } else {
      f.Line("  <Anchor description=" + Apos(number + text) + ">");
    }
    const auto [rx, ry] = X3dRadii(s, v);
    const auto p = s.Point(v);
    f.Line("  <Transform translation=" + Apos(Triple(p)) + ">");
    const Colour c = s.VertexColour(v);
    const int shape = in.defaults.Shape;
    const bool box = has("box"), tri = has("triangle"), dia = has("diamond"), ell = has("ellipse");
    const bool sphere = !(box || tri || dia || (!ell && shape != 0));
    double k = 1;
    const std::string header = "  <Shape>              <!-- Vertex " + std::to_string(v) + " -->";
    if (sphere && s.vector2) {
      f.Line("  <Transform  scale=" + Apos(F(rx, 4) + " " + F(ry, 4) + " " + F(rx, 4)) + ">");
      f.Line(header);
      appearance(c);
      f.Line("    <Sphere radius='1'/>");
    } else {
      f.Line(header);
      appearance(c);
      const double ax = std::fabs(rx), ay = std::fabs(ry);
      if (sphere) {
        f.Line("    <Sphere radius=" + Apos(F(ax, 4)) + "/>");
      } else if (box || (!ell && !dia && !tri && shape == 1)) {
        f.Line("    <Box size=" + Apos(F(2 * ax, 4) + " " + F(2 * ay, 4) + " " + F(2 * ax, 4)) + "/>");
      } else if (dia || (!ell && !box && !tri && shape == 2)) {
        f.Line("    <Cylinder radius=" + Apos(F(ax, 4)) + " height=" + Apos(F(2 * ay, 4)) + "/>");
      } else {
        f.Line("    <Cone bottomRadius=" + Apos(F(ax, 4)) + " height=" + Apos(F(2 * ay, 4)) + "/>");
        k = 0.5;
      }
    }
    f.Line("  </Shape>");
    if (sphere && s.vector2) f.Line("  </Transform>");
    f.Line("  </Transform>");
    if ((in.MarkMode & 3) != 0 && (!o.SelectedGroup1 || InCurrentCluster(s.st, v))) {
      f.Line("  <Transform translation=" + Apos(F(p[0] + k * rx) + " " + F(p[1]) + " " + F(p[2])) + ">");
      const Colour fc = second ? ClusterColorValue(second->p[static_cast<std::size_t>(v)], s.st.options.PartitionColors2)
                               : AttributeColor(" lc ", desc, o.LabelFontColor);
      double fos = o.LabelFontSize;
      if (third) fos = o.LabelFontSize * third->p[static_cast<std::size_t>(v)] * 0.5;
      else fos = VertexKeywordNumber(desc, "fos", fos);
      // The label text is already XML-safe; it is written as an encoded text.
      WriteX3dText(f, fc, text, s.st.options.FontName, fos);
      f.Line("  </Transform>");
    }
    f.Line("  </Anchor>");
    f.Line("");
  }
  f.Line("</Scene>");
  f.Line("</X3D>");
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
  const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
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

template <class Writer>
bool ExportScene(State& st, const SceneInputs& given, const std::string& file, const char* keyword,
                 bool labelPartitions, Writer write) {
  if (!Usable(st)) return false;
  if (!ExportTargetWritable(st, file)) return false;
  SceneInputs in = given;
  in.FileName = file;
  const Scene s(st, in);
  ExportFile f;
  if (!f.Create(file)) {
    ShowWarning(st, "It is not possible to write to file " + file);
    return false;
  }
  write(s, f);
  if (!Finish(st, f, file)) return false;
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
