// Conversions between 1-mode and 2-mode networks and the default vertex
// labels "v<number>": 1-Mode to 2-Mode, 2-Mode to 1-Mode > Rows=Cols and
// Cols=0, Add > Default Vertex Labels and Net > Partitions > Default Labels
// Partition.
#pragma once

namespace vexal {

class State;

// 1MODE2MODE: a 2-mode network of 2n vertices whose rows are the vertices
// and whose columns are copies of them; an arc t -> h joins row t with
// column n+h, an edge u-w gives the edges u-(n+w) and w-(n+u).
void OneModeToTwoMode(State& st);
// 2MODE1MODE: a 2-mode network of m rows and m columns standing for the
// same objects becomes a 1-mode network of m vertices. False after a
// warning when the network is not of that shape, or when a line does not
// join a row with a column ("Selected network is not a 2-Mode network!": it
// would have no place): nothing is made then.
bool TwoModeToOneModeRowsEqualCols(State& st);
// 2MODE1MODESIMPLE: the same vertices and lines read as a 1-mode network.
void TwoModeToOneModeColsZero(State& st, bool makeNew);
// DEFAULTLAB: every vertex is labelled "v<number>". Networks own their
// vertex records, so in place only this network's labels change.
void SetDefaultVertexLabels(State& st, bool makeNew);
// DEFAULTVERTPART: a partition of `dimension` values, 1 at the numbers read
// from the default labels of the current network's vertices, else 0. False,
// after a warning naming the first vertex, when a label is not "v" followed
// by a positive number, or the number exceeds the dimension.
bool DefaultLabelsPartition(State& st, int dimension);

}  // namespace vexal
