// The network file writer: one network in one of eleven file types, the
// native format (arcs and edges, lists, matrices) and the foreign ones (Zint
// graphs, molecule lists, UCINET DL, GraphML, GEDCOM).
#pragma once

#include <string>
#include <string_view>

#include "core/fileroom.h"

namespace vexal {

class State;
class TextWriter;
struct net1;
struct skupina;
struct ExportDefaults;

// File types: the save dialog's filter index minus one.
enum NetworkFileType : int {
  FileArcsEdges = 0,       // "Vexal Arcs/Edges (*.net)"
  FileLists = 1,           // "Vexal ArcsList/EdgesList (*.net)"
  FileZint = 2,            // "Zint (*.zgr)"
  FileListsMin = 3,        // "Vexal ArcsList/EdgesList (min)(*.net)"
  FileValuedMatrix = 4,    // "Vexal Valued Matrix (*.mat)"
  FileBinaryMatrix = 5,    // "Vexal Binary Matrix (*.mat)"
  FileBallAndStick = 6,    // "Ball and Stick files (*.bs)"
  FileUcinetDl = 7,        // "UCINET DL files (*.dat)"
  FileGraphMLMin = 8,      // "GraphML (min) (*.xml)"
  FileGraphMLComplete = 9, // "GraphML (complete) (*.xml)"
  FileGedcom = 10,         // "Ore to GEDCOM (*.ged)"
};
inline constexpr int kNetworkFileTypes = 11;

// The filter captions of the save dialog, in file-type order.
std::string_view NetworkFileCaption(int type);
// ".net", ".zgr", ...; empty for a type outside 0..10.
std::string_view NetworkFileExtension(int type);
// The name with the type's extension appended, unless a "." stands fourth,
// third or second from its end.
std::string WithNetworkExtension(const std::string& name, int type);

// Writes the network to a file of the given type.
//
// Without `openOutput` the writer creates the file itself (UTF-8 with a
// byte-order mark when "Save Files as Unicode UTF8 with BOM?" is on, except
// for the types that are always 8-bit), writes, closes it and logs
// "N <number> WN "<file>" <type> (<n>)". With `openOutput` the caller holds
// the output open (project files): the writer begins with the line
// "*Network <name>" and neither opens, closes nor logs.
//
// Either way the writer runs in its own command block. In 8-bit output,
// labels, relation names and line descriptions are entity-encoded; vertex
// descriptions are written as stored. GraphML takes the defaults of its keys
// from `defaults` (the export defaults' start values when null).
//
// False (with a warning) when the file cannot be created or written, or the
// type is unknown. A file of its own is first refused when it would not fit
// where it goes (RoomForFile: a rough bound, and the exact size where that
// does not fit), and its save is bounded by the room of a folder kept in
// memory.
bool WriteNetworkFile(State& st, const net1& net, const std::string& fileName, int fileType,
                      TextWriter* openOutput = nullptr, const ExportDefaults* defaults = nullptr);

// What the network's section of a project file takes (its "*Network" line
// and the lines of type 0): a cheap bound from above, or with `exact` its
// size, its text made once without saving it; and what its writer holds
// besides while it writes.
FileNeed NetworkSectionNeed(State& st, const net1& net, bool utf8, bool exact);

// The types that the edition without vertex data does not write (Zint,
// ball and stick, complete GraphML, GEDCOM).
bool NetworkFileTypeNeedsVertexData(int type);

// Writes the network as WriteNetworkFile does into a file of its own, with
// vertex v labelled by the cluster's v-th member: the cluster holds, for each
// vertex of a network extracted from a larger one, its number there. The
// labels are written in either edition and whatever "Read - Save vertices
// labels?" says; the network keeps its own labels. Logs
// "N <net> WNC "<file>" <cluster> <type> (<n>)". False (nothing written) when
// the cluster's members are not as many as the vertices, or as
// WriteNetworkFile.
bool WriteNetworkWithClusterLabels(State& st, net1& net, const skupina& cluster,
                                   const std::string& fileName, int fileType,
                                   const ExportDefaults* defaults = nullptr);

}  // namespace vexal
