// The text view of a network (a double click on a network selector), made
// here as lines of text; the line editor window shows them.
#pragma once

#include <string>
#include <vector>

namespace vexal {

class State;
struct net1;

struct NetworkView {
  std::string caption;             // the window caption
  std::vector<std::string> lines;  // the text
  bool complete = false;           // false when "Still want to continue?" was answered No
};

// Asks how to present the network (a binary or valued adjacency matrix for
// fewer than 100 vertices with vertex records, otherwise lists of arcs and
// edges) and which vertices to list (above 100 vertices), and writes the
// view. False when a question was cancelled before anything was written.
bool MakeNetworkView(State& st, const net1& net, NetworkView& view);

}  // namespace vexal
