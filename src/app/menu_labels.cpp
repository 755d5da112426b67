// Net > Transform > Add > Vertex Labels from File: the labels of a network
// file go onto the vertices of the current network that still have their
// default labels "v<k>"; on a copy, unless the network is larger than the
// large-network limit and the user keeps it in place.
#include "app/menu_labels.h"

#include <filesystem>
#include <string>

#include "core/state.h"
#include "files/netdialog.h"

namespace vexal {

namespace {

void VerticesLabelsfromFile1Click(CommandContext& ctx) {
  CommandRun run(ctx);
  if (!run.NeedVertexData()) return;
  std::string file;
  if (!ChooseNetworkFile(ctx.st, file)) return;
  const bool copy = run.MakeNewNetwork(NewNetworkRule::LimitBound);
  // The reader opens its report block and logs ADDLABNET; nothing changes
  // when it refuses.
  if (!ReadVertexLabelsFromNetworkFile(ctx.st, file, copy)) return;
  run.PublishInPlace();
  ctx.st.Net_Dir = std::filesystem::path(file).parent_path().string();
}

}  // namespace

void RegisterLabelCommands(CommandRegistry& registry) {
  registry.Register("VerticesLabelsfromFile1", VerticesLabelsfromFile1Click);
}

}  // namespace vexal
