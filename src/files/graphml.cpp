// The GraphML writer (file types 8 and 9 of the network writer).
#include "files/graphml.h"

#include "core/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/selection.h"
#include "core/state.h"
#include "core/store.h"
#include "core/text.h"
#include "files/outbuffer.h"

namespace vexal {

namespace {

// One UTF-8 character at s[i]: its code point (0xFFFD for an invalid
// sequence) and its length.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  int len = 0;
  char32_t v = 0;
  // The lead bytes 0xC0 and 0xC1 are left out of this range because they could only begin overlong
  // forms of ASCII characters. That is why the overlong test further down looks at lengths 3 and 4
  // alone.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    v = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    v = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    v = c & 0x07;
  } else {
    cp = 0xFFFD;
    return 1;
  }
  // A sequence cut off by the end of the text counts as invalid. The test must come before the
  // loop, which reads up to len - 1 bytes past i without looking at the size.
  if (i + static_cast<std::size_t>(len) > s.size()) {
    cp = 0xFFFD;
    return 1;
  }
  for (int k = 1; k < len; ++k) {
    const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    // Only the lead byte is consumed here, so the byte that broke the sequence is read again by
    // the caller as a character of its own: 0xC3 followed by "A" gives 0xFFFD and then "A".
    if ((d & 0xC0) != 0x80) {
      cp = 0xFFFD;
      return 1;
    }
    // Each continuation byte adds six bits. For E2 82 AC, v goes from 2 to 130 to 8364, which is
    // U+20AC.
    v = (v << 6) | (d & 0x3F);
  }
  const bool overlong = (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
  // These values have well-formed bytes but are no characters: a longer form than needed, a code
  // above the Unicode range (F4 90 80 80 gives 0x110000), or a surrogate half.
  if (overlong || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
    cp = 0xFFFD;
    return 1;
  }
  cp = v;
  return static_cast<std::size_t>(len);
}

// Appends the code in decimal, so an invalid sequence ends up as "&#65533;". Control characters
// are not checked here; XmlText replaces the ones XML forbids before it calls this.
void AppendReference(std::string& out, char32_t cp) {
  // Characters that XML 1.0 does not allow at all.
  if (cp == 0xFFFE || cp == 0xFFFF) cp = 0xFFFD;
  out += "&#";
  out += std::to_string(static_cast<std::uint32_t>(cp));
  out += ';';
}

// Text for a comment: ASCII only (other characters as "&#<code>;", which a
// comment shows literally), and never "--" or a final "-".
std::string CommentText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      char32_t cp;
      i += DecodeUtf8(text, i, cp);
      AppendReference(out, cp);
      continue;
    }
    // The dash test below looks at the last character of the output, not of the input, so it holds
    // for runs of any length: "a--b" becomes "a- -b", and "---" becomes "- - -".
    if (c < 0x20) out += ' ';
    else if (c == '-' && !out.empty() && out.back() == '-') out += " -";
    else out += static_cast<char>(c);
    ++i;
  }
  // A comment closes with "-->", so a dash directly before it would form "--" with the closing
  // mark. The writer puts a blank there itself, but this keeps the result valid wherever it is
  // placed.
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

// The value as the writers give line values: no decimals when its magnitude
// lies within 1e-7 of a whole number, else 7 decimals; a value too small for
// them in its shortest exact form.
std::string ValueText(double x) {
  // This must be asked first: a value such as 1e-9 also lies within 1e-7 of the whole number 0,
  // and the test below would write it without decimals and lose it.
  if (std::string tiny = TinyRealText(x, 7); !tiny.empty()) return tiny;
  const double a = std::fabs(x);
  return std::fabs(a - std::round(a)) < 1e-7 ? RealToStr(0, 0, x) : RealToStr(0, 7, x);
}

bool IsNumber(std::string_view s) {
  if (s.empty()) return false;
  // std::from_chars does not accept a leading "+", so it is taken off for the test. The caller
  // still writes the value with its sign.
  if (s[0] == '+') s.remove_prefix(1);
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be used up, so "12px" is no number. The words "inf" and "nan" are parsed
  // by from_chars and are turned down by the isfinite test.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 characters pass through
// unharmed.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// One GraphML key declaration. WriteKey turns it into a "<key>" element, and WriteDescriptionData
// uses it to find the id for a keyword. The type also decides whether a value has to pass
// IsNumber.
struct KeyDecl {
  const char* id;
  // A null keyword marks a key that no keyword-value pair can fill, such as the coordinates, the
  // shape and the time.
  const char* keyword;  // the description keyword that fills it, in upper case
  const char* name;
  const char* type;
  const char* desc;
};

// The order is tied to nodeDefaults in WriteGraphMLFile, which pairs its texts with these entries
// by position. The ids "a2" to "a5" and "a21" are also written there as literals, so a renumbering
// has to change both places.
constexpr KeyDecl kNodeKeys[] = {
    {"a2", nullptr, "x coordinate", "double", "x coordinate of the node"},
    {"a3", nullptr, "y coordinate", "double", "y coordinate of the node"},
    {"a4", nullptr, "z coordinate", "double", "z coordinate of the node"},
    {"a5", nullptr, "shape", "string", "Shape of the node: ellipse, box, triangle, diamond"},
    {"a6", "X_FACT", "x factor", "double", "Horizontal size factor of the node"},
    {"a7", "Y_FACT", "y factor", "double", "Vertical size factor of the node"},
    {"a8", "IC", "Interior color", "string", "Interior color of the node"},
    {"a9", "BC", "Border color", "string", "Border color of the node"},
    {"a10", "BW", "Border width", "double", "Border width of the node"},
    {"a11", "LC", "Label color", "string", "Color of the node label"},
    {"a12", "LA", "Label angle", "double", "Angle of the node label (degrees)"},
    {"a13", "LR", "Label radius", "double",
     "Distance of the node label from the centre of the node"},
    {"a14", "LPHI", "Label phi", "double",
     "Direction of the node label from the centre of the node (degrees)"},
    {"a15", "PHI", "Shape phi", "double", "Rotation of the shape of the node (degrees)"},
    {"a16", "FONT", "Font type", "string", "Font of the node label"},
    {"a17", "FOS", "Font size", "double", "Font size of the node label"},
    {"a18", "R", "Roundangle", "double", "Corners of a box: 0 rectangle, above 0 curved"},
    {"a19", "Q", "Diamond ratio", "double", "Proportion of a diamond"},
    {"a20", "URL", "Url", "string", "Web address of the node"},
    {"a21", nullptr, "Time", "string", "Time intervals in which the node exists"},
};

// Paired by position with edgeDefaults. Several keywords, such as LC, LR and FONT, also occur in
// kNodeKeys with other ids, so the table handed to WriteDescriptionData decides whether a value
// lands on a node or an edge.
constexpr KeyDecl kEdgeKeys[] = {
    {"b3", "W", "Width", "double", "Width of the line"},
    {"b4", "C", "Color", "string", "Color of the line"},
    {"b5", "P", "Pattern", "string", "Pattern of the line: Solid, Dots"},
    {"b6", "A", "Arrow type", "string", "Type of the arrow"},
    {"b7", "S", "Arrow syze", "double", "Size of the arrow"},
    {"b8", "A1", "Angle initial", "double", "Angle of the line at the initial node"},
    {"b9", "K1", "Velocity initial", "double", "Velocity of the line at the initial node"},
    {"b10", "A2", "Angle terminal", "double", "Angle of the line at the terminal node"},
    {"b11", "K2", "Velocity terminal", "double", "Velocity of the line at the terminal node"},
    {"b12", "AP", "Arrow position", "double",
     "Arrow position [0..1] (relative distance from terminal node)"},
    {"b13", "L", "Label", "string", "Label of the line"},
    {"b14", "LP", "Label position", "double", "Position of the label along the line [0..1]"},
    {"b15", "LR", "Label radius", "double", "Distance of the label from the line"},
    {"b16", "LPHI", "Label phi", "double", "Direction of the label from the line (degrees)"},
    {"b17", "LC", "Label color", "string", "Color of the line label"},
    {"b18", "LA", "Label angle", "double", "Angle of the line label (degrees)"},
    {"b19", "FONT", "Font type", "string", "Font of the line label"},
    {"b20", "FOS", "Font size", "double", "Font size of the line label"},
    {"b21", nullptr, "Time", "string", "Time intervals in which the line exists"},
};

// The id, target, name and type go out unescaped, so they must stay free of markup characters. The
// description and the default are escaped, since a default can come from the settings.
void WriteKey(OutputBuffer& out, const KeyDecl& k, const char* forWhat, std::string_view def) {
  out.Text("  <key id=\"");
  out.Text(k.id);
  out.Text("\" for=\"");
  out.Text(forWhat);
  out.Text("\" attr.name=\"");
  out.Text(k.name);
  out.Text("\" attr.type=\"");
  out.Text(k.type);
  out.Text("\"><desc>");
  out.Text(XmlText(k.desc));
  out.Text("</desc><default>");
  out.Text(XmlText(def));
  out.Line("</default></key>");
}

// The value is escaped here, so callers pass plain text; text already run through XmlText would be
// escaped twice.
void WriteData(OutputBuffer& out, std::string_view key, std::string_view value) {
  out.Text("      <data key=\"");
  out.Text(key);
  out.Text("\">");
  out.Text(XmlText(value));
  out.Line("</data>");
}

// A keyword's value: a word to the next blank, or a text quoted by the ASCII
// character it begins with ("Times Roman" in double quotes). A value that
// begins with a letter of another script ("日本", "Éva") is a word: its first
// character is no quote.
std::string NextValueField(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return std::string(text.substr(start, pos - start));
  }
  return NextSignedField(text, pos);
}

// The data lines of the keyword-value pairs of a description, in their order,
// then its time text. A value of a key of type double that is no number is
// left out: it would make the file unreadable to GraphML readers.
template <std::size_t N>
void WriteDescriptionData(OutputBuffer& out, std::string_view text, std::size_t pos,
                          const KeyDecl (&keys)[N], std::string_view timeKey) {
  for (;;) {
    // The keyword is read with a copy of the position, which is taken over only when there is a
    // word, so the end of the text stops the loop.
    std::size_t probe = pos;
    const std::string keyword = NextWord(text, probe);
    if (keyword.empty()) break;
    pos = probe;
    // The value is consumed before the keyword is looked up. An unknown keyword therefore takes
    // its value with it, and the pairs after it stay in step.
    const std::string value = NextValueField(text, pos);
    const std::string upper = Upper(keyword);
    for (const KeyDecl& k : keys) {
      if (k.keyword == nullptr || upper != k.keyword) continue;
      // Leaving the loop over the keys drops this pair alone: "BW wide IC Red" writes nothing for
      // BW and still writes Red for IC.
      if (std::string_view(k.type) == "double" && !IsNumber(value)) break;
      WriteData(out, k.id, value);
      break;
    }
  }
  // The time text is searched from the start of the description, independent of where the pairs
  // ended. It runs from the first "[" to the next "]", both included, and without a closing
  // bracket nothing is written.
  const std::size_t open = text.find('[');
  if (open != std::string_view::npos) {
    const std::size_t close = text.find(']', open);
    if (close != std::string_view::npos)
      WriteData(out, timeKey, text.substr(open, close - open + 1));
  }
}

// Whether the label is "v<v>".
bool IsDefaultLabel(std::string_view label, int v) {
  // Sixteen characters hold "v" and the longest 32-bit number with its sign (12 characters), so
  // to_chars cannot run out of room. For vertex 12 the text is "v12"; a label "v012" differs and
  // counts as the vertex's own.
  char text[16] = {'v'};
  const char* end = std::to_chars(text + 1, text + sizeof text, v).ptr;
  return label == std::string_view(text, static_cast<std::size_t>(end - text));
}

// Indexed by ExportDefaults::Shape, so the order must follow the numbering given there: 2 is the
// diamond and 3 the triangle.
const char* const kShapes[] = {"ellipse", "box", "diamond", "triangle"};

}  // namespace

// Works byte by byte for ASCII and by whole sequences above it, so "R&D <é>" becomes "R&#38;D
// &lt;&#233;&gt;".
std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      char32_t cp;
      i += DecodeUtf8(text, i, cp);
      AppendReference(out, cp);
      continue;
    }
    switch (c) {
      case '&': out += "&#38;"; break;
      case '\'': out += "&#39;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t':
      case '\n':
      // Written as they are, these would be changed by an XML parser: line ends are normalised,
      // and in attribute values all three turn into blanks. As references they survive.
      case '\r': AppendReference(out, c); break;
      default:
        if (c < 0x20 || c == 0x7F) AppendReference(out, 0xFFFD);
        else out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

std::string CreationDateText(double days) {
  double whole = std::floor(days);
  // The small addition keeps a time that floating point puts just below a full second from being
  // cut to the second before.
  auto seconds = static_cast<long long>(std::floor((days - whole) * 86400.0 + 1e-6));
  // That addition can lift the last instant of a day to 86400 seconds, which would print as
  // 24:00:00. It is carried into the next day instead.
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += 1;
  }
  // Days since 1970-01-01 to a civil date.
  long long z = static_cast<long long>(whole) - 25569 + 719468;
  // z counts days from 1 March of year 0, and an era is 400 years or 146097 days. Division
  // truncates towards zero, so negative values are shifted first to round down.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March (0) to February (11), which puts the leap day at the end of the
  // year. For the reading 45658, doy is 306 and mp is 10, giving day 1, month 1 and, with the year
  // raised by one, 2025.
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[160];
  std::snprintf(buf, sizeof buf, "%02lld-%02lld-%04lld, %lld:%02lld:%02lld", m, d, y,
                seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

// The lines are walked twice: first to count them and find the relation numbers, which the keys
// and the graph element need before any line is written, then to write them. Without `complete`
// only the keys a1, b1 and, where needed, b2 are used.
void WriteGraphMLFile(State& st, const net1& net, bool complete, OutputBuffer& out,
                      const ExportDefaults& defaults) {
  // Counts of arcs and edges, and the range of relation numbers.
  std::int64_t arcs = 0, edges = 0;
  int minRelation = 0, maxRelation = 0;
  bool first = true;
  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    (r.edge() ? edges : arcs)++;
    // The first line sets both bounds; starting from 0 would pull the minimum down to 0 for a
    // network whose relations begin at 1.
    if (first || r.nnum < minRelation) minRelation = r.nnum;
    if (first || r.nnum > maxRelation) maxRelation = r.nnum;
    first = false;
  });
  const bool hasLines = arcs + edges > 0;
  // A tie, and a network without lines, gives "directed".
  const bool directedDefault = edges <= arcs;

  out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  out.Line("<!-- Title: " + CommentText(net.vsebina) + " -->");
  out.Line("<!-- Creator: Vexal: " + std::string(kProgramWebAddress) + " -->");
  out.Line("<!-- CreationDate: " + CreationDateText(st.platform.Now()) + " -->");
  out.Line("<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"");
  out.Line("    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  out.Line(
      "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
      "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">");

  // Keys.
  const KeyDecl labelKey{"a1", nullptr, "Label", "string", "Label of the node"};
  WriteKey(out, labelKey, "node", "NoLabel");
  if (complete) {
    // The vertical factor is the size and the horizontal one is the size times the ratio xy: with
    // xy 1.5 and size 2 the defaults are 3 for a6 and 2 for a7.
    const double xy = StrToDoubleOrZero(defaults.xy), size = StrToDoubleOrZero(defaults.Edit11);
    const std::string nodeDefaults[] = {
        "0.5",
        "0.5",
        "0.5",
        kShapes[std::clamp(defaults.Shape, 0, 3)],
        RealToStr(0, 2, xy * size),
        RealToStr(0, 2, size),
        defaults.ic,
        defaults.bc,
        defaults.bw,
        defaults.lc,
        defaults.la,
        defaults.lr,
        defaults.lphi,
        "0",
        "Helvetica",
        defaults.fos,
        "0",
        "0.001",
        std::string(kProgramWebAddress),
        "[]",
    };
    // The loop runs over the key table, so nodeDefaults must have an entry for every key in it.
    for (std::size_t k = 0; k < std::size(kNodeKeys); ++k)
      WriteKey(out, kNodeKeys[k], "node", nodeDefaults[k]);
  }
  const KeyDecl weightKey{"b1", nullptr, "Weight", "double", "Value of the line"};
  WriteKey(out, weightKey, "edge", "1");
  // The key is left out when every line has relation 1. This agrees with the line loop below,
  // which writes b2 only for other numbers, so no data refers to an undeclared key.
  if (hasLines && (minRelation != 1 || maxRelation != 1)) {
    out.Line("  <key id=\"b2\" for=\"edge\" attr.name=\"Relation number\" attr.type=\"int\">");
    out.Line("    <desc>Relation number in multirelational network:");
    // Runs over the whole range between the bounds, so a named relation without lines is listed
    // too, while numbers without a label are skipped.
    for (int k = minRelation; k <= maxRelation; ++k) {
      const std::string label = RelationLabel(k, net.mulnet);
      if (label.empty()) continue;
      out.Int(k, 8);
      out.Text(" - ");
      out.Line(XmlText(std::string_view(label).substr(1, label.size() - 2)));
    }
    out.Line("    </desc>");
    out.Line("    <default>1</default>");
    out.Line("  </key>");
  }
  if (complete) {
    // One entry for each key of kEdgeKeys, in the same order, "Width" to "Time".
    const std::string edgeDefaults[] = {
        defaults.linw, defaults.linc, defaults.Pattern == 0 ? "Solid" : "Dots",
        "A",           defaults.ars,  "0",
        "1",           "0",           "1",
        defaults.ap,   "NoLabel",     defaults.lp,
        defaults.llr,  defaults.llphi, defaults.llc,
        defaults.lla,  "Helvetica",   defaults.lfos,
        "[]",
    };
    for (std::size_t k = 0; k < std::size(kEdgeKeys); ++k)
      WriteKey(out, kEdgeKeys[k], "edge", edgeDefaults[k]);
  }

  // The graph: written also for a network without lines, so that its
  // vertices are not lost.
  const int n = net.dimen;
  out.Text("  <graph id=\"G\" edgedefault=\"");
  out.Text(directedDefault ? "directed" : "undirected");
  out.Text("\" parse.nodes=\"");
  out.Int(n, 0);
  out.Text("\" parse.edges=\"");
  out.Int(arcs + edges, 0);
  out.Line("\">");

  const bool records = net.HasVertexData();
  for (int v = 1; v <= n; ++v) {
    out.Text("    <node id=\"v");
    out.Int(v, 0);
    // Without vertex data the records in net.vd are not read, and a node consists of its id alone,
    // in both variants.
    if (!records) {
      out.Line("\"/>");
      continue;
    }
    const datav& d = net.vd[v];
    // A label equal to the node's id is not written as a1, as the id already carries it.
    const bool ownLabel = !IsDefaultLabel(d.id, v);
    if (!complete) {
      if (!ownLabel) {
        out.Line("\"/>");
      } else {
        out.Text("\"> <data key=\"a1\">");
        out.Text(XmlText(d.id));
        out.Line("</data> </node>");
      }
      continue;
    }
    out.Text("\">");
    if (ownLabel) {
      out.Text(" <data key=\"a1\">");
      out.Text(XmlText(d.id));
      out.Text("</data>");
    }
    out.LineEnd();
    WriteData(out, "a2", RealToStr(0, 7, d.x));
    WriteData(out, "a3", RealToStr(0, 7, d.y));
    WriteData(out, "a4", RealToStr(0, 7, d.z));
    const std::string& desc = net.VertexDescription(v);
    if (!desc.empty()) {
      std::size_t pos = 0;
      std::size_t probe = 0;
      // The first word is read ahead with probe while pos stays at 0, so a description without a
      // shape word starts its pairs from that word. The shape words must be in lower case, unlike
      // the keywords.
      const std::string shape = NextWord(desc, probe);
      // A shape word stands alone; the keyword-value pairs follow it.
      if (shape == "ellipse" || shape == "box" || shape == "triangle" || shape == "diamond") {
        WriteData(out, "a5", shape);
        pos = probe;
      } else if (shape == "empty") {
        // "empty" gives no a5 but has to be skipped: in "empty IC Red" it would otherwise be taken
        // as a keyword with the value "IC", and the colour would be lost.
        pos = probe;
      }
      WriteDescriptionData(out, desc, pos, kNodeKeys, "a21");
    }
    out.Line("    </node>");
  }

  ForEachLine(net, [&](linesp x) {
    const lines& r = net.L(x);
    int tail, head;
    LineTailHead(r, tail, head);
    out.Text("    <edge ");
    // A line states its direction where it differs from the graph's default. With equal counts,
    // the arcs state it as well, although "directed" is then the default.
    if (r.edge() && directedDefault) out.Text("directed=\"false\" ");
    if (!r.edge() && edges >= arcs) out.Text("directed=\"true\" ");
    out.Text("source=\"v");
    out.Int(tail, 0);
    out.Text("\" target=\"v");
    out.Int(head, 0);
    out.Char('"');
    // The conditional yields a temporary string in both cases, and binding it to the reference
    // keeps it alive to the end of this call, where the description is written.
    const std::string& desc = complete ? net.LineLabel(x) : std::string();
    const bool hasDesc = !desc.empty();
    // Value 1 and relation 1 are the defaults of b1 and b2 and are not written. A line with
    // nothing else to say becomes an empty element, closed at once with "/>".
    if (r.val != 1 || r.nnum != 1 || hasDesc) {
      out.Char('>');
      if (r.val != 1) {
        out.Text(" <data key=\"b1\">");
        out.Text(ValueText(r.val));
        out.Text("</data>");
      }
      if (r.nnum != 1) {
        out.Text(" <data key=\"b2\">");
        out.Int(r.nnum, 0);
        out.Text("</data>");
      }
      // With a description the element stays open here; its data lines follow below, and the
      // closing tag comes after them.
      if (!hasDesc) out.Text(" </edge>");
    } else {
      out.Text("/>");
    }
    out.LineEnd();
    if (hasDesc) {
      // Line descriptions have no leading shape word, so the pairs begin at position 0.
      WriteDescriptionData(out, desc, 0, kEdgeKeys, "b21");
      out.Line("    </edge>");
    }
  });
  out.Line("  </graph>");
  out.Line("</graphml>");
}

// Copies field by field. A field added to ExportDefaults has to be added here too, or the file
// would show its start value instead of the one set in the window.
ExportDefaults GraphMLDefaultsOf(const ExportDialogSettings& x) {
  ExportDefaults d;
  d.Shape = x.Shape;
  d.xy = x.xy;
  d.Edit11 = x.Edit11;
  d.ic = x.ic;
  d.bc = x.bc;
  d.bw = x.bw;
  d.lc = x.lc;
  d.la = x.la;
  d.lr = x.lr;
  d.lphi = x.lphi;
  d.fos = x.fos;
  d.linw = x.linw;
  d.linc = x.linc;
  d.Pattern = x.Pattern;
  d.ars = x.ars;
  d.ap = x.ap;
  d.lp = x.lp;
  d.llr = x.llr;
  d.llphi = x.llphi;
  d.llc = x.llc;
  d.lla = x.lla;
  d.lfos = x.lfos;
  return d;
}

}  // namespace vexal
