// Hierarchy files: read, write back what was read, read that again: the same
// tree with the same names, and the same file when written once more.
#include <vector>

#include "fuzz_common.h"
#include "objects/hierarchy.h"

namespace {

// The names of the nodes, each followed by its second name, depth first
// (a node, then its children's subtrees); a second name is written without
// its line breaks.
std::vector<std::string> Names(const vexal::vozel* root) {
  std::vector<std::string> out;
  std::vector<const vexal::vozel*> stack{root};
  while (!stack.empty()) {
    const vexal::vozel* n = stack.back();
    stack.pop_back();
    out.push_back(n->ime);
    std::string second = n->imepov;
    std::erase_if(second, [](char c) { return c == '\r' || c == '\n'; });
    out.push_back(second);
    std::vector<const vexal::vozel*> children;
    for (const vexal::vozel* c = n->naprej; c != nullptr; c = c->desno) children.push_back(c);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input = fuzz::PathOf("in.hie"), first = fuzz::PathOf("first.hie"),
                    second = fuzz::PathOf("second.hie");
  fuzz::WriteBytes(input, std::string_view(reinterpret_cast<const char*>(data), size - 1));

  fuzz::Session a;
  a.OptionsFrom(data[size - 1]);
  if (!vexal::ReadHierarchyFile(a.st, input, true)) return 0;
  fuzz::Check(!a.platform.busy && a.st.CurrentHierarchy != nullptr);
  vexal::hier* read = a.st.CurrentHierarchy;
  fuzz::Check(vexal::CheckHierarchyTree(*read, nullptr));
  fuzz::Check(vexal::WriteHierarchyFile(a.st, read, first, true));

  fuzz::Session b;
  b.OptionsFrom(data[size - 1]);
  fuzz::Check(vexal::ReadHierarchyFile(b.st, first, true));
  vexal::hier* again = b.st.CurrentHierarchy;
  fuzz::Check(again->dimen == read->dimen);
  fuzz::Check(vexal::CountHierarchyNodes(again->k) == vexal::CountHierarchyNodes(read->k));
  fuzz::Check(Names(again->k) == Names(read->k));
  fuzz::Check(vexal::WriteHierarchyFile(b.st, again, second, true));
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second));
  return 0;
}
