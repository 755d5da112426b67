// Replay of the lines of extraction, removal of selected vertices,
// reordering, and arcs between a vertex and a cluster.
#include "core/dialogs.h"
#include "core/state.h"
#include "objects/subnet.h"
#include "replay/interpreter.h"
#include "replay/operands.h"
#include "transform/extract.h"

namespace vexal {

void RegisterExtractMacroLines(MacroInterpreters& reg) {
  // "N 3 EXT 1 2 [1-2] 1 (5)": a new network unless the flag is 0.
  reg.Add('N', "EXT", "N1 C1 [list] i0..1", [](State& st, MacroLine& l) {
    net1* net = st.CurrentNetwork;
    clu1* partition = st.CurrentPartition;
    return ExtractSubnetworkByPartition(st, net, partition, l.Text(2), l.Int(3) != 0);
  });
  reg.Add('N', "EXT2M", "N1 C1 [list] [list]", [](State& st, MacroLine& l) {
    if (!SameDimensions(st, st.CurrentNetwork->dimen, st.CurrentPartition->dimen,
                        "Network and Partition of equal size needed!"))
      return false;
    ExtractTwoModeNetwork(st, l.Text(2), l.Text(3));
    return true;
  });
  reg.Add('N', "REMVERT", "N1 [list] i0..1", [](State& st, MacroLine& l) {
    RemoveSelectedVertices(st, l.Text(1), l.Int(2) == 1);
    return true;
  });
  // A member that is no vertex of the network (0 or above n) refuses the
  // extraction, as the menu item does.
  reg.Add('N', "EXTS", "N1 S i0..1", [](State& st, MacroLine& l) {
    return ExtractSubnetworkByCluster(st, l.Int(2) == 1) || Refused(st, "Vertex number in Cluster too big!");
  });
  reg.Add('N', "REOR", "N1 P", [](State& st, MacroLine&) {
    return ReorderNetwork(st);
  });
  // "N 3 VERTCLUST 1 2 [4] (5)"; a played macro asks the vertex again.
  for (bool toCluster : {true, false})
    reg.Add('N', toCluster ? "VERTCLUST" : "CLUSTVERT", "N1 S i", [toCluster](State& st, MacroLine& l) {
      std::int32_t vertex = l.Int(2);
      if (st.PlayingMacroFile && !InputVertex(st, vertex, "Select vertex")) return false;
      return AddArcsBetweenVertexAndCluster(st, vertex, toCluster);
    });
}

}  // namespace vexal
