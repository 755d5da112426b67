// Reading a network file: recognises the format from the first lines, reads
// it into a new network, titles it "<number>. <file name> (<n>)", logs
// "N <number> RDN "<file>" (<n>)" and reports the count of lines read.
//
// Formats (the kind the reader returns):
// 1 native (files/native_format.h);
// 2 Zint graphs: numbered adjacency lines "<v> <x> <y> [<z>...] <neighbours>",
//   a negative neighbour an edge of value -1, each edge taken from the line
//   of its smaller end;
// 3 molecule lists: a title ending like the file's name, an atom count, then
//   atom lines "<label> <x> <y> [<z>...] <bonded atoms>"; a network per
//   molecule, titled "... (<n>) [<k>]";
// 4 ball-and-stick: ";" header lines, atom types "<symbol> = <size> (<r> <g> <b>)",
//   atoms "<label>: <x> <y> <z>", ";BONDS", bonds "<label> <label>";
// 5 GEDCOM: an Ore graph, a P-graph or a bipartite P-graph by the options
//   GedcomPgraph and GedcomBipartite, with vectors of years and record
//   numbers (and the Brothers/sisters and Gender partitions of an Ore graph);
// 6 UCINET DL: "DL", "N=<n> [NM=<k>]" or "NR=<r> NC=<q> [NM=<k>]" or
//   "DIM <n> <n> [<k>]", label blocks and "DATA:" with one full matrix per
//   relation (other dialects get "I do not understand that format!");
// 7 MDL MOL: three header lines (the first ending in ".mol"), the counts
//   line, atom lines, bond lines up to "M  END".
// The formats that need vertex data are refused in the edition without it.
//
// A read that fails shows what is wrong (the offending line where there is
// one), abandons the command and leaves the State as it was: the half-read
// network is removed again, the previous current network and the network
// counter are restored. Nothing ends the program. In particular:
// - a vertex count that needs more memory than is available is refused
//   before anything is allocated;
// - a line value that is not a number is read as 1 (the line counts, as one
//   without a value does), and a coordinate that is not a number ends the
//   coordinates of its vertex line, whose rest becomes the description: the
//   first such line is named in a warning and the report counts them all;
// - a file that ends inside a matrix is an error in the matrix;
// - a read that makes several objects (a molecule list, GEDCOM with its
//   vectors and partitions) takes all of them back when it fails;
// - bonds of molecule files naming an atom that does not exist, and GEDCOM
//   family lines naming an individual that does not exist, add no line and
//   are counted in the report;
// - a GEDCOM record number that cannot index an array in memory gives
//   "Error, value too big!" and the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexal {

class State;
class TextReader;

// Format kinds, as the read dialog tests them.
enum NetworkFileKind : int {
  kNativeNetwork = 1,   // "*Vertices", "*Arcs", ... (".net", ".mat")
  kAdjacencyLines = 2,  // numbered adjacency lines (Zint graphs)
  kMoleculeList = 3,
  kBallAndStick = 4,
  kGedcom = 5,
  kUcinetDl = 6,
  kMdlMol = 7,
};

// The name under which a network file is opened: unchanged when a "." stands
// fourth, third or second from its end, otherwise with ".net" appended.
std::string NetworkFileName(const std::string& name);

// Opens the file (NetworkFileName of `fileName`), reads one network up to
// the end of the file or the first block end, closes the file and appends the
// RDN line to the session log ("?" for the name while a macro is recorded).
// `kind` gets the format kind, `firstMode` the first-mode count m (0 for a
// 1-mode network). The new network is appended to st.Networks and is current.
bool ReadNetworkFile(State& st, const std::string& fileName, int& kind, std::int32_t& firstMode);

// Open-file mode (the project file): reads on from the reader's position
// (the line the caller has just read, in st.CurrentLine, is passed over),
// logs nothing and leaves the reader open. Afterwards st.CurrentLine holds the
// line that ended the network (a block end such as "*Partition x"), or is
// empty when the file ended. `name` names the network in its title.
bool ReadNetworkFile(State& st, TextReader& in, const std::string& name, int& kind,
                     std::int32_t& firstMode);

// Reads a network from the bytes of a whole file (UTF-8 with the byte-order
// mark, otherwise 8-bit text), as the open-file mode does: nothing is logged.
bool ReadNetworkFromMemory(State& st, std::string_view bytes, const std::string& name, int& kind,
                           std::int32_t& firstMode);

// How the reader spreads the lines of a large native network over threads.
// The rest of a file after its "*Vertices" line is read in windows of whole
// lines from `smallestRest` bytes on, each cut into pieces that are parsed
// at once; a smaller rest, and a file its caller holds open, is read line by
// line. Tests and benchmarks change it (a field 0 keeps its default):
// `threads` one per core the process may run on for a rest of 16 MB or more,
// else one, `smallestRest` 1 MB,
// `window` 1 MB a thread, `piece` a quarter of a thread's share of a window.
struct NetworkReadParallelism {
  int threads = 0;
  std::uint64_t smallestRest = 0;
  std::size_t window = 0;
  std::size_t piece = 0;
};
void SetNetworkReadParallelism(const NetworkReadParallelism& p);

// GEDCOM files as the chosen genealogical network, whatever the Options say
// (they are restored afterwards): a convenience for callers that need one
// particular graph, with the rules and the results of ReadNetworkFile.
enum class GedcomGraph { Ore, PGraph, BipartitePGraph };
bool ReadGedcomFile(State& st, const std::string& fileName, GedcomGraph graph);

}  // namespace vexal
