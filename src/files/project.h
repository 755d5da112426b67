// The project file (".vxp"): every object of a session in one text file, one
// section per object in the format of its own object file, each section
// begun by a header line "*<Kind> <name>" and ended by an empty line.
//
// Writing saves all networks, partitions, vectors, permutations, clusters and
// hierarchies in that order (within a kind in list order). Reading appends
// the objects it finds to their lists as new objects; each section reader
// makes its object current, so afterwards the last object read of each kind
// is current.
//
// A read that meets a fault (a section its reader rejects, a header of an
// unknown kind, a file without any section) tells the user, stops there and
// returns false: the objects of the sections before the fault stay, the
// half-read one does not. A write goes to a scratch file next to the target,
// which replaces the target only when everything was written, so a failed
// save never damages the project already on disk.
#pragma once

#include <string>
#include <string_view>

namespace vexal {

class State;
struct net1;

inline constexpr std::string_view kProjectFilter = "Vexal Project Files (*.vxp)|*.vxp";

// The label of a section: the rest of the header line after the first blank
// at or after its eighth character, entity-decoded; empty when there is no
// such blank.
std::string ProjectSectionLabel(std::string_view header);

// The chosen name with ".vxp" appended unless its fourth character from the
// end is ".".
std::string ProjectFileName(const std::string& name);

// Reads the project file; logs "N 9999 RDVXP "<file>"" (also after a fault,
// when the file could be opened). True when it opened and every section was
// read.
bool ReadProjectFile(State& st, const std::string& fileName);

// Writes every object; logs "N 9999 WRVXP "<file>"". False (after "It is not
// possible to write to file <name>") when the file cannot be written, or
// (before anything is written) when the objects would not fit where it goes
// (RoomForFile); the file on disk is then left as it was.
bool WriteProjectFile(State& st, const std::string& fileName);

// File > Vexal Project File > Read / Save: the dialogs in Net_Dir; reading
// always refreshes every selector afterwards. Net_Dir becomes the folder of
// the chosen file (also after a failed read). False on Cancel or failure.
bool OpenProjectDialog(State& st);
bool SaveProjectDialog(State& st);

// The drawing window's Export > Append to Vexal Project File.
//
// Select File: a save dialog in Export_Dir proposing `file`; the chosen name
// (".vxp" appended unless one of the three characters before its last one
// is a dot) goes to `file` and its folder becomes Export_Dir. False on Cancel.
bool SelectProjectFileDialog(State& st, std::string& file);
// Append: the network as one more section at the end of the project file
// (created when missing), followed by an empty line; then "<file>
// generated." or "Network appended to <file>.". The section is written in
// the file's own encoding: UTF-8 when the file begins with the byte-order
// mark, else 8-bit text (also for a new file). Nothing is logged. Without a
// chosen file: "Select Vexal project file first!"; without a network:
// "Network needed!". The project is saved anew whole, so its room is that
// of the old file and the section together (RoomForFile). False when
// nothing was appended (the user has been told); the file is then as it was.
bool AppendNetworkToProject(State& st, const net1* net, const std::string& file);

}  // namespace vexal
