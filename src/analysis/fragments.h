// Fragment search: every occurrence of a small pattern network (the
// fragment) in a target network, as a partition counting the occurrences at
// each target vertex, and optionally a hierarchy of the occurrences, a
// marking vector and the subnetwork of the occurrences.
#pragma once

namespace vexal {

class State;
struct net1;
struct clu1;

// The check boxes of the fragment options (State::options holds the
// program's choice).
struct FragmentOptions {
  bool induced = true;        // no further target line among the matched vertices
  bool labeled = false;       // fragment vertex v only on target t with C1[v] = C2[t]
  bool values = false;        // equal line values
  bool relations = false;     // equal relation numbers
  bool clusterOnly = false;   // fragment vertex 1 only on members of the current cluster
  bool extract = true;        // the subnetwork of the occurrences
  bool retain = false;        // ... keeping every target vertex
  bool sameOnce = true;       // one occurrence per vertex set
  bool repeat = false;        // two fragment vertices may share a target vertex
  bool hierarchy = true;      // the hierarchy of the occurrences
};

// The program's current choice of options.
FragmentOptions CurrentFragmentOptions(const State& st);

// Finds the occurrences of fragment F in target T with the command's checks
// and messages (both networks needed; with labels both partitions, of the
// sizes of F and T; with the cluster option a current cluster; "same
// vertices" needs the hierarchy; T without loops; F connected). Makes the
// results current, writes result slot 1 (the number of occurrences) and the
// FRAG line; at most 10,000,000 occurrences are taken, and a report line
// says when the search stopped there. False, with nothing made, when a
// check fails.
bool FindFragments(State& st, net1* F, net1* T, clu1* C1, clu1* C2, const FragmentOptions& o);

}  // namespace vexal
