/*
 * Checks the GraphML writer at three levels: exact text, well-formed XML, and what other programs
 * read back. The fixture builds small networks in memory, writes them through WriteNetworkFile in
 * the minimal or complete variant and returns the bytes for comparison. The xmllint, NetworkX and
 * igraph tests give the same files to outside readers and are skipped where those are not
 * installed. The last test calls the escaping and date functions directly, without a network.
 */
#include "files/graphml.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/sessionlog.h"
#include "core/state.h"
#include "files/netwrite.h"
#include "common/test_folder.h"
#include "platform/scripted.h"

#if __has_include(<igraph/igraph.h>)
#include <dlfcn.h>
#include <igraph/igraph.h>
// Defined only when the header is found at compile time; the Igraph struct and the body of its
// test depend on it. Whether the library itself is present is decided at run time.
#define VEXAL_IGRAPH_HEADER 1
#endif

namespace vexal {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Ends every given line, the last included, with CR LF, as the writer does.
std::string Crlf(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// The check must be a command that exits with 0 when the program is usable; its output is thrown
// away.
bool HasProgram(const std::string& check) { return std::system((check + " >/dev/null 2>&1").c_str()) == 0; }

// Runs a command; its exit status and what it printed.
int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  // Error output is merged into the same pipe, so a failing check can show the program's
  // complaint.
  std::FILE* f = ::popen((command + " 2>&1").c_str(), "r");
  if (f == nullptr) return -1;
  char buf[4096];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) output.append(buf, got);
  // This is the wait status from pclose, not the bare exit code: 0 means a normal exit with 0, and
  // callers compare it only with 0.
  return ::pclose(f);
}

// A label and a relation name with every character that XML must escape,
// a non-ASCII letter and a title with "--".
const std::string kNasty = "a<b>&'\"\xC3\xA9";

class GraphML : public test::FolderTest {
 protected:

  // Directed: arcs 1 -> 2 (2.5), 3 -> 3; an edge 2-3 of relation 2, named.
  net1& Mixed() {
    net1& g = *st.NewEmptyNetwork(3, 0);
    // The title goes into an XML comment, where "--" is forbidden, so the writer must split it
    // into "- -".
    g.vsebina = "1. g<&> -- x (3)";
    g.mulnet = "*2* \"Kin & kith\" ";
    g.vd[1].id = kNasty;
    g.vd[3].id = "c";
    // The fifth argument is the relation, the sixth the value and the seventh tells an edge from
    // an arc. Vertex 2 has no label, and the loop at 3 has value 1 in relation 1, so both must be
    // written without data.
    AddLine(g, 1, 2, 1, 1, 2.5, false, {}, 0);
    AddLine(g, 2, 3, 1, 2, 1, true, {}, 0);
    AddLine(g, 3, 3, 1, 1, 1, false, {}, 0);
    return g;
  }
  // One kind of line only, as the GraphML readers require.
  net1& Pure(bool edges) {
    net1& g = *st.NewEmptyNetwork(4, 0);
    g.vsebina = "2. pure (4)";
    g.vd[1].id = kNasty;
    // The literal is split because a hex escape takes in every hex digit that follows: the "e" of
    // "ena" would otherwise join \xBD.
    g.vd[2].id = "\xC5\xBD" "ena";
    g.vd[4].id = "d e";
    AddLine(g, 1, 2, 1, 1, 2.5, edges, {}, 0);
    // Runs from the higher vertex to the lower, so a reader that swapped the ends of an arc would
    // be noticed. The value also covers a negative weight.
    AddLine(g, 3, 1, 1, 1, -4, edges, {}, 0);
    AddLine(g, 2, 4, 1, 1, 1, edges, {}, 0);
    AddLine(g, 4, 4, 1, 1, 7, edges, {}, 0);
    return g;
  }
  // A failed write is reported but does not stop the helper; the text returned then fails the
  // caller's comparison as well.
  std::string Write(net1& g, bool complete, const std::string& name) {
    EXPECT_TRUE(WriteNetworkFile(st, g, Path(name), complete ? FileGraphMLComplete : FileGraphMLMin));
    return ReadFile(Path(name));
  }

};

const std::string kHead =
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\r\n"
    "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
    "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\r\n";

TEST_F(GraphML, MinimalDocument) {
  // The clock must be set before writing, since the creation date becomes part of the compared
  // text. The whole part counts days and .5 is noon.
  p.now = 46368.5;  // 2026-12-12 12:00:00
  const std::string text = Write(Mixed(), false, "m.xml");
  // The whole file is compared, so order, spacing and line ends count too. Values equal to a key's
  // default are left out: only the line of value 2.5 has b1 and only the line of relation 2 has
  // b2. The network is directed by default, so just the edge 2-3 states its direction.
  EXPECT_EQ(text,
            Crlf({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<!-- Title: 1. g<&> - - x (3) -->",
                  "<!-- Creator: Vexal: https://vexal.example.org/ -->",
                  "<!-- CreationDate: 12-12-2026, 12:00:00 -->"}) +
                kHead +
                Crlf({"  <key id=\"a1\" for=\"node\" attr.name=\"Label\" attr.type=\"string\">"
                      "<desc>Label of the node</desc><default>NoLabel</default></key>",
                      "  <key id=\"b1\" for=\"edge\" attr.name=\"Weight\" attr.type=\"double\">"
                      "<desc>Value of the line</desc><default>1</default></key>",
                      "  <key id=\"b2\" for=\"edge\" attr.name=\"Relation number\" attr.type=\"int\">",
                      "    <desc>Relation number in multirelational network:",
                      "       2 - Kin &#38; kith", "    </desc>", "    <default>1</default>",
                      "  </key>",
                      "  <graph id=\"G\" edgedefault=\"directed\" parse.nodes=\"3\" parse.edges=\"3\">",
                      "    <node id=\"v1\"> <data key=\"a1\">a&lt;b&gt;&#38;&#39;&quot;&#233;</data> </node>",
                      "    <node id=\"v2\"/>",
                      "    <node id=\"v3\"> <data key=\"a1\">c</data> </node>",
                      "    <edge source=\"v1\" target=\"v2\"> <data key=\"b1\">2.5000000</data> </edge>",
                      "    <edge directed=\"false\" source=\"v2\" target=\"v3\"> <data key=\"b2\">2</data> </edge>",
                      "    <edge source=\"v3\" target=\"v3\"/>", "  </graph>", "</graphml>"}));
}

TEST_F(GraphML, CompleteVariantDescriptionsAndDirections) {
  net1& g = *st.NewEmptyNetwork(4, 0);
  // In the file the data follow the order of this description, after the three coordinates: box
  // gives a5, ic a8, x_fact a6 and the interval a21.
  g.vd[1].opis = g.NewDescriptionCell(" box ic Red x_fact 2 [1-3]");
  g.vd[2].opis = g.NewDescriptionCell(" empty bw thick lc \"Dark Blue\"");
  g.vd[1].x = 0.25;
  // Three arcs and three edges: edges say directed="false", arcs "true".
  AddLine(g, 1, 2, 1, 1, 1, false, " c Blue p Dots l \"x<y\" [2-4]", 0);
  AddLine(g, 2, 3, 1, 1, 1, false, {}, 0);
  AddLine(g, 3, 4, 1, 1, 1, false, {}, 0);
  AddLine(g, 1, 3, 1, 1, 1, true, {}, 0);
  AddLine(g, 1, 4, 1, 1, 1, true, {}, 0);
  AddLine(g, 2, 4, 1, 1, 1.5, true, {}, 0);
  const std::string text = Write(g, true, "c.xml");
  // Only x is set in this test; 0.0000000 and 0.5000000 are what an untouched vertex is written
  // with.
  const std::string vertex1 = Crlf({"    <node id=\"v1\">",
                                    "      <data key=\"a2\">0.2500000</data>",
                                    "      <data key=\"a3\">0.0000000</data>",
                                    "      <data key=\"a4\">0.5000000</data>",
                                    "      <data key=\"a5\">box</data>",
                                    "      <data key=\"a8\">Red</data>",
                                    "      <data key=\"a6\">2</data>",
                                    "      <data key=\"a21\">[1-3]</data>", "    </node>"});
  EXPECT_NE(text.find(vertex1), std::string::npos) << text;
  // "empty" is a shape without a key; "thick" is no number for a double key.
  EXPECT_NE(text.find("      <data key=\"a4\">0.5000000</data>\r\n"
                      "      <data key=\"a11\">Dark Blue</data>\r\n    </node>\r\n"),
            std::string::npos);
  // The quotes around x<y delimit the label and are dropped before its "<" is escaped. The arc 2
  // -> 3 has no description and the default value, so its element closes at once, though its
  // direction is still given.
  EXPECT_NE(text.find(Crlf({"    <edge directed=\"true\" source=\"v1\" target=\"v2\">",
                            "      <data key=\"b4\">Blue</data>",
                            "      <data key=\"b5\">Dots</data>",
                            "      <data key=\"b13\">x&lt;y</data>",
                            "      <data key=\"b21\">[2-4]</data>", "    </edge>",
                            "    <edge directed=\"true\" source=\"v2\" target=\"v3\"/>"})),
            std::string::npos);
  // A line with a value alone takes the one-line form.
  EXPECT_NE(text.find("    <edge directed=\"false\" source=\"v2\" target=\"v4\"> "
                      "<data key=\"b1\">1.5000000</data> </edge>\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("<key id=\"a6\" for=\"node\" attr.name=\"x factor\" attr.type=\"double\">"
                      "<desc>Horizontal size factor of the node</desc><default>1.00</default></key>"),
            std::string::npos);
  EXPECT_NE(text.find("<key id=\"b12\" for=\"edge\" attr.name=\"Arrow position\" attr.type=\"double\">"
                      "<desc>Arrow position [0..1] (relative distance from terminal node)</desc>"
                      "<default>0</default></key>"),
            std::string::npos);
  // The relation key is declared only when some line has another relation, as in MinimalDocument.
  EXPECT_EQ(text.find("key id=\"b2\""), std::string::npos);  // every relation is 1
}

// A value that begins with a letter of another script is a word, not a text
// quoted by its first character.
TEST_F(GraphML, ValuesBeginningWithAnyLetterAreKeptWhole) {
  net1& g = *st.NewEmptyNetwork(2, 0);
  // The two ideographs are U+65E5 and U+672C, expected below as the decimal references 26085 and
  // 26412; the bytes C3 89 are U+00C9, so 201.
  g.vd[1].opis = g.NewDescriptionCell(" box font \xE6\x97\xA5\xE6\x9C\xAC lc \xC3\x89va");
  AddLine(g, 1, 2, 1, 1, 1, false, " l \xC3\x89va lc 'Dark Red'", 0);
  const std::string text = Write(g, true, "w.xml");
  EXPECT_NE(text.find("      <data key=\"a16\">&#26085;&#26412;</data>\r\n"
                      "      <data key=\"a11\">&#201;va</data>\r\n"),
            std::string::npos)
      << text;
  // A real quote character still delimits: 'Dark Red' keeps its space and loses its quotes.
  EXPECT_NE(text.find("      <data key=\"b13\">&#201;va</data>\r\n"
                      "      <data key=\"b17\">Dark Red</data>\r\n"),
            std::string::npos)
      << text;
}

TEST_F(GraphML, NetworkWithoutLinesKeepsItsVertices) {
  net1& g = *st.NewEmptyNetwork(2, 0);
  g.vd[2].id = "b";
  const std::string text = Write(g, false, "e.xml");
  // Without lines the graph still counts as directed and announces 0 edges; the unlabelled vertex
  // must be listed as well.
  EXPECT_NE(text.find(Crlf({"  <graph id=\"G\" edgedefault=\"directed\" parse.nodes=\"2\" parse.edges=\"0\">",
                            "    <node id=\"v1\"/>",
                            "    <node id=\"v2\"> <data key=\"a1\">b</data> </node>", "  </graph>",
                            "</graphml>"})),
            std::string::npos);
}

// A weight smaller than the seven decimals show was written as 0.
TEST_F(GraphML, SmallWeightsAreNotWrittenAsZero) {
  net1& g = *st.NewEmptyNetwork(2, 0);
  // With seven decimals 2e-9 would become 0.0000000, so the exponent form is expected, while 2.5
  // in MinimalDocument keeps its fixed decimals.
  AddLine(g, 1, 2, 1, 1, 2e-9, false, {}, 0);
  const std::string text = Write(g, false, "s.xml");
  EXPECT_NE(text.find("<edge source=\"v1\" target=\"v2\"> <data key=\"b1\">2e-09</data> </edge>"),
            std::string::npos)
      << text;
}

TEST_F(GraphML, XmllintAcceptsBothVariants) {
  if (!HasProgram("xmllint --version")) GTEST_SKIP() << "xmllint not installed: cannot check the XML";
  net1& g = Mixed();
  // Markup characters are put in a colour, an address and a quoted font name, so that each kind of
  // value must be escaped, not just labels.
  g.vd[2].opis = g.NewDescriptionCell(" box ic <Red> URL http://x.org/?a=1&b=2 font \"A & B\"");
  AddLine(g, 1, 3, 1, 1, 1, false, " l \"<&>\" c \xC3\xA9 [1-2]", 0);
  for (bool complete : {false, true}) {
    const std::string name = Path(complete ? "c.xml" : "m.xml");
    Write(g, complete, complete ? "c.xml" : "m.xml");
    std::string out;
    // With --noout xmllint parses the file and prints only errors; status 0 means it is well
    // formed.
    EXPECT_EQ(RunCommand("xmllint --noout '" + name + "'", out), 0) << out;
    // Plain ASCII, so the declared UTF-8 is true.
    const std::string text = ReadFile(name);
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as less than 0x80.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  }
}

// The JSON text of a string.
std::string Json(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // Quote and backslash are enough for the labels used here, which hold no control characters;
    // other bytes pass through as UTF-8.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

TEST_F(GraphML, NetworkXReadsWhatIsWritten) {
  // Asks the same interpreter that runs the script later, since another python3 on the path may
  // have other packages.
  if (!HasProgram("/usr/bin/python3 -c 'import networkx'"))
    GTEST_SKIP() << "NetworkX not installed for /usr/bin/python3: cannot read GraphML back";
  {
    // The inner block closes the stream, so the script is completely on disk before Python opens
    // it.
    std::ofstream f(Path("check.py"));
    // The script builds a summary of the graph and compares it with want.json. Missing labels and
    // weights get the defaults, because the writer leaves such values out. The ends of undirected
    // edges are put in order first, as they may be reported either way round, and both edge lists
    // are sorted.
    f << "import json, sys\n"
         "import networkx as nx\n"
         "G = nx.read_graphml(sys.argv[1])\n"
         "got = {'directed': G.is_directed(), 'nodes': G.number_of_nodes(),\n"
         "       'labels': sorted([n, d.get('Label', 'NoLabel')] for n, d in G.nodes(data=True)),\n"
         "       'edges': sorted([u, v, d.get('Weight', 1.0)] for u, v, d in G.edges(data=True))}\n"
         "if not G.is_directed():\n"
         "    got['edges'] = sorted([min(u, v), max(u, v), w] for u, v, w in got['edges'])\n"
         "want = json.load(open(sys.argv[2], encoding='utf-8'))\n"
         "want['edges'] = sorted(want['edges'])\n"
         "print('OK' if got == want else json.dumps(got))\n";
  }
  for (bool edges : {false, true})
    for (bool complete : {false, true}) {
      Write(Pure(edges), complete, "n.xml");
      const std::string want =
          std::string("{\"directed\": ") + (edges ? "false" : "true") +
          ", \"nodes\": 4, \"labels\": [[\"v1\", " + Json(kNasty) +
          "], [\"v2\", \"\xC5\xBD" "ena\"], [\"v3\", \"NoLabel\"], [\"v4\", \"d e\"]], "
          "\"edges\": [[\"v1\", \"v2\", 2.5], " +
          (edges ? "[\"v1\", \"v3\", -4.0]" : "[\"v3\", \"v1\", -4.0]") +
          ", [\"v2\", \"v4\", 1.0], [\"v4\", \"v4\", 7.0]]}";
      {
        std::ofstream f(Path("want.json"), std::ios::binary);
        f << want;
      }
      std::string out;
      EXPECT_EQ(RunCommand("/usr/bin/python3 '" + Path("check.py") + "' '" + Path("n.xml") + "' '" +
                        Path("want.json") + "'",
                    out),
                0);
      // A mismatch also exits with 0, so the printed text is what decides; on failure it shows
      // what NetworkX read.
      EXPECT_EQ(out, "OK\n") << edges << complete;
    }
}

#ifdef VEXAL_IGRAPH_HEADER
// The igraph C library, found at run time, so that the tests need not link
// it: null members when it is not installed.
struct Igraph {
  // Stays open once loaded: the function pointers below are valid only while the library is.
  void* library = nullptr;
  // decltype takes the type from the header without using the function, so no reference to the
  // library is left for the linker.
  decltype(&igraph_read_graph_graphml) read = nullptr;
  decltype(&igraph_set_attribute_table) setAttributeTable = nullptr;
  // The address of a data object in the library, not of a function; the symbol's address is itself
  // the table pointer.
  const igraph_attribute_table_t* attributeTable = nullptr;
  decltype(&igraph_set_error_handler) setErrorHandler = nullptr;
  decltype(&igraph_error_handler_printignore) printIgnore = nullptr;
  decltype(&igraph_vcount) vcount = nullptr;
  decltype(&igraph_ecount) ecount = nullptr;
  decltype(&igraph_is_directed) isDirected = nullptr;
  decltype(&igraph_edge) edge = nullptr;
  decltype(&igraph_cattribute_VAS) vas = nullptr;
  decltype(&igraph_cattribute_EAN) ean = nullptr;
  decltype(&igraph_destroy) destroy = nullptr;

  // Tries the versioned name first, then the plain one. If neither loads, the constructor returns
  // with every member null.
  Igraph() {
    for (const char* name : {"libigraph.so.3", "libigraph.so"})
      if ((library = ::dlopen(name, RTLD_NOW)) != nullptr) break;
    if (library == nullptr) return;
    auto get = [&](auto& f, const char* symbol) {
      // f is a reference to a member, so the reference is removed to get the pointer type for the
      // cast. A symbol that is not found leaves null, which Complete reports.
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(::dlsym(library, symbol));
    };
    get(read, "igraph_read_graph_graphml");
    get(setAttributeTable, "igraph_set_attribute_table");
    get(attributeTable, "igraph_cattribute_table");
    get(setErrorHandler, "igraph_set_error_handler");
    get(printIgnore, "igraph_error_handler_printignore");
    get(vcount, "igraph_vcount");
    get(ecount, "igraph_ecount");
    get(isDirected, "igraph_is_directed");
    get(edge, "igraph_edge");
    get(vas, "igraph_cattribute_VAS");
    get(ean, "igraph_cattribute_EAN");
    get(destroy, "igraph_destroy");
  }
  // Must hold before any pointer is called.
  bool Complete() const {
    return read && setAttributeTable && attributeTable && setErrorHandler && printIgnore &&
           vcount && ecount && isDirected && edge && vas && ean && destroy;
  }
};
#endif

TEST_F(GraphML, IgraphReadsWhatIsWritten) {
#ifndef VEXAL_IGRAPH_HEADER
  GTEST_SKIP() << "igraph not installed: no <igraph/igraph.h>";
#else
  Igraph ig;
  // A library that is not there skips the test, but one that loads and lacks a needed function
  // fails it.
  if (ig.library == nullptr) GTEST_SKIP() << "igraph not installed: no libigraph.so";
  ASSERT_TRUE(ig.Complete());
  // The default handler of igraph aborts the program. This one prints the error and lets the call
  // return its code, which is checked below.
  ig.setErrorHandler(ig.printIgnore);
  // Must come before the reading, or labels and weights would not be attached to the graph.
  ig.setAttributeTable(ig.attributeTable);
  for (bool edges : {false, true})
    for (bool complete : {false, true}) {
      Write(Pure(edges), complete, "i.xml");
      std::FILE* f = std::fopen(Path("i.xml").c_str(), "rb");
      ASSERT_NE(f, nullptr);
      igraph_t graph;
      // Index 0 picks the first graph in the file.
      const igraph_error_t rc = ig.read(&graph, f, 0);
      std::fclose(f);
      // Stops the test here, since a graph from a failed reading must not be queried or destroyed.
      // The file is already closed.
      ASSERT_EQ(rc, IGRAPH_SUCCESS);
      EXPECT_EQ(ig.vcount(&graph), 4);
      EXPECT_EQ(ig.ecount(&graph), 4);
      EXPECT_EQ(static_cast<bool>(ig.isDirected(&graph)), !edges);
      // Vertex 3 has no data in the file; igraph fills in the default that the key declares.
      const std::vector<std::string> labels = {kNasty, "\xC5\xBD" "ena", "NoLabel", "d e"};
      for (int v = 0; v < 4; ++v) EXPECT_EQ(std::string(ig.vas(&graph, "Label", v)), labels[v]);
      // The same lines as in Pure, but igraph counts vertices from 0: 3 -> 1 becomes {2, 0}. They
      // are compared by index, so the order of the lines in the file matters.
      const std::vector<std::tuple<int, int, double>> lines = {
          {0, 1, 2.5}, {2, 0, -4}, {1, 3, 1}, {3, 3, 7}};
      for (int e = 0; e < 4; ++e) {
        igraph_integer_t from, to;
        ig.edge(&graph, e, &from, &to);
        const auto [a, b, w] = lines[e];
        // An undirected edge may come back with its ends swapped, so only the pair is compared.
        if (edges) {
          EXPECT_EQ(std::min(from, to), std::min(a, b));
          EXPECT_EQ(std::max(from, to), std::max(a, b));
        } else {
          EXPECT_EQ(from, a);
          EXPECT_EQ(to, b);
        }
        // Exact comparison is fine here, since 2.5, -4, 1 and 7 have exact binary forms and short
        // decimal texts.
        EXPECT_EQ(ig.ean(&graph, "Weight", e), w);
      }
      // The graph owns memory in the library, so it is released before the next round reads into a
      // new one.
      ig.destroy(&graph);
    }
#endif
}

TEST(GraphMLText, EscapesAndDates) {
  // A tab becomes a reference, but the control character 1, which XML 1.0 does not allow even as a
  // reference, and the stray byte FF, which is not UTF-8, both become 65533, the replacement
  // character. The pair C3 A9 is decoded to 233.
  EXPECT_EQ(XmlText("a<b>&c'\"\t\x01\xC3\xA9\xFF"), "a&lt;b&gt;&#38;c&#39;&quot;&#9;&#65533;&#233;&#65533;");
  EXPECT_EQ(XmlText("&#233;"), "&#38;#233;");  // the text itself, not a character
  EXPECT_EQ(CreationDateText(46368.5), "12-12-2026, 12:00:00");
  EXPECT_EQ(CreationDateText(36526.75), "01-01-2000, 18:00:00");
  // Day 45351 is 8825 days after 36526, the first day of 2000, which gives the leap day of 2024.
  // The month comes first, and the hour has no leading zero, unlike minutes and seconds.
  EXPECT_EQ(CreationDateText(45351.0 + 59.0 / 86400), "02-29-2024, 0:00:59");
}

}  // namespace
}  // namespace vexal
