// Operations > Extract from Network > to GEDCOM: a copy of the GEDCOM file a
// network was read from (as an Ore graph), keeping the individuals whose
// class lies in a list of classes, the families they name, and every other
// record.
#pragma once

#include <string>

namespace vexal {

class State;
struct net1;

// The GEDCOM file named in the network's title ("<number>. <file> (<n>)"),
// a relative name taken in the working folder; empty when the title names
// none.
std::string GedcomSourceOfNetwork(const State& st, const net1& net);

// Writes the target from the source of the current network, keeping the
// individuals whose class in the current partition lies in the list ("[...]").
// Before the target is created it checks that the network was read as an
// Ore graph, that the source begins with "0 HEAD" and that its k-th
// individual record is named as vertex k of the network; on a failure it
// warns (naming the first mismatch) and makes nothing. True when written.
bool ExtractGedcomByPartition(State& st, const std::string& target, const std::string& list);

}  // namespace vexal
