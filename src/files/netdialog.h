// The two front ends between the main window and the network files: the
// read dialog (File > Network > Read) and the vertex labels taken from
// another network file.
#pragma once

#include <string>
#include <string_view>

namespace vexal {

class State;

// The read dialog's filter, nine entries; the formats the reader does not
// handle yet are still offered, since the reader tells the format from the
// file's content and answers those with its own message.
inline constexpr std::string_view kNetworkReadFilter =
    "Vexal networks (*.net)|*.net|Vexal matrices (*.mat)|*.mat|Zint graphs (*.zgr)|*.zgr|"
    "GEDCOM files (*.ged)|*.ged|UCINET DL files (*.dat)|*.dat|Ball and Stick files (*.bs)|*.bs|"
    "Mac Molecule files (*.mac)|*.mac|MDL MOL files (*.mol)|*.mol|All files (*.*)|*.*";
inline constexpr std::string_view kNetworkLabelsFilter =
    "Vexal networks (*.net)|*.net|All files (*.*)|*.*";

// Asks a network file (from Net_Dir, filter index NetReadFilter), reads it
// and publishes the new networks (one: added to the selector; several:
// the selector refilled; after GEDCOM the partition and vector selectors
// too). Net_Dir becomes the chosen file's folder whenever the dialog was
// confirmed. True when a network was read.
bool OpenNetworkDialog(State& st);

// The labels dialog; the chosen file name in `fileName`. False on Cancel.
bool ChooseNetworkFile(State& st, std::string& fileName);

// Gives the vertices of the current network whose labels are "v<k>" the
// label of the line of vertex k in the file (lines in vertex order). With
// `makeCopy` the labels go onto a copy. Logs "N <n> ADDLABNET <old> "<file>"
// <copy> (<n>)". False (nothing changed) when a label is not of the form
// v<number> or the file cannot be opened.
bool ReadVertexLabelsFromNetworkFile(State& st, const std::string& fileName, bool makeCopy);

}  // namespace vexal
