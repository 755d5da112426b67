// The destructors of the object records that own linked structures: State
// holds these objects, so freeing them belongs with the records.
#include "core/objects.h"

#include <vector>

#include "core/intlists.h"

namespace vexal {

skupina::~skupina() { FreeRing(k); }

void FreeHierarchyTree(vozel*& root) {
  std::vector<vozel*> stack;
  if (root != nullptr) stack.push_back(root);
  root = nullptr;
  while (!stack.empty()) {
    vozel* n = stack.back();
    stack.pop_back();
    if (vozel* c = (ChildLinkOk(n, n->naprej) ? n->naprej : nullptr)) stack.push_back(c);
    if (vozel* s = (SiblingLinkOk(n, n->desno) ? n->desno : nullptr)) stack.push_back(s);
    FreeRing(n->cluster);
    delete n;
  }
}

hier::~hier() { FreeHierarchyTree(k); }

}  // namespace vexal
