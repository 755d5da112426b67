// Tab-delimited text for spreadsheets and other programs: partitions and
// vectors as columns of one file, a network as a labelled matrix.
//
// Fields are separated by one tab; numbers are integers when integral, else
// 7 decimals with the locale's decimal separator. A label or a name that
// holds a blank, a tab or a double quote is written between double quotes,
// its double quotes doubled (as spreadsheets, R's read.delim and Python's
// csv module read it). The file is UTF-8 with a byte-order mark when "Save
// Files as Unicode UTF8 with BOM?" is on, else 8-bit text with
// entity-encoded labels.
#pragma once

#include <string>
#include <string_view>

namespace vexal {

class State;
struct net1;

// Selections of the partitions and vectors exported.
enum TabSelection : int { TabCurrent = 0, TabByCluster = 1, TabAll = -1 };
// Kinds exported.
enum TabKinds : int { TabBoth = 0, TabPartitions = 1, TabVectors = 2 };

// Header "Number", "Label" (when there is a current network), then per
// partition "C<k>" and per vector "V<k>" (headerStyle 1) or the objects'
// names in double quotes (any other style); rows 1..m, m the largest
// dimension, with empty fields beyond an object's dimension. Logs
// "C <partition> WTABCLUVEC "<file>" <selection> <kinds> <style>
// [V <vector>] [N <network>]" ("V <vector> ... <style> [N <network>]" when
// no partition was written), except for an export by cluster: the vector
// when both kinds were written, the network when its labels were. False
// (nothing written) when the file cannot be made.
bool ExportPartitionsVectorsTabDelimited(State& st, const std::string& fileName, int selection,
                                         int kinds, int headerStyle);

// The network as a matrix: rows the first mode of a 2-mode network (all
// vertices otherwise), columns the rest (all vertices); each cell the sum of
// the values of the lines from the row vertex to the column vertex (edges
// both ways). Logs "N <net> WTABNET "<file>" (<n>)".
bool ExportNetworkTabDelimited(State& st, const net1& net, const std::string& fileName);

// The text between double quotes, its double quotes doubled (as
// spreadsheets, statistics programs and SPSS syntax read a quoted text).
std::string DoubleQuoted(std::string_view text);

// The name with ".txt" appended unless a "." stands fourth from its end.
std::string TabFileName(const std::string& name);

}  // namespace vexal
