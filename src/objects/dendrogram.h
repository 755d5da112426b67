// The dendrogram of a binary hierarchy as an Encapsulated PostScript picture:
// the vertices listed top to bottom at the left, each inner node joining its
// two children with a bracket at the x of its height. Heights are read from
// the node names, where hierarchical clustering keeps them between "[" and
// "]"; the geometry comes from the "Hierarchical Clustering" panel of the
// Options (Edit3 .. Edit9 and the label length).
#pragma once

#include <string>

namespace vexal {

class State;


// Writes the dendrogram of the current hierarchy, labelled with the current
// network's vertex labels (labelMode 1) or vertex numbers (2), and logs
// "H <h> HIERDENDRO <net> \"<file>\" <mode> (<n>)". The inner nodes get the
// numbers 10000001, 10000002, ... for good. False, after a message, when the
// hierarchy cannot be drawn (not binary, an inner node without a height, a
// leaf that is not a vertex of the network, ...) or the file cannot be
// written; nothing is written then.
bool ExportHierarchyDendrogramEps(State& st, const std::string& fileName, int labelMode);

}  // namespace vexal
