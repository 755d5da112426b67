// Reading a network file: recognises the format from the first lines, reads
// the native format (files/native_format.h) into a new network, titles it
// "<number>. <file name> (<n>)", logs "N <number> RDN "<file>" (<n>)" and
// reports the count of lines read. Foreign formats are recognised and, until
// their readers exist, answered with "I do not understand that format!".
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
// - a file that ends inside a matrix is an error in the matrix.
#pragma once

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

}  // namespace vexal
