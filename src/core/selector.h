// An object selector of the main window, without its widget: the list of
// object titles, the selected index and the shown text. The main window binds
// each to a combo box; the fill routines and replayed commands work on these.
#pragma once

#include <string>
#include <vector>

namespace vexal {

struct Selector {
  std::vector<std::string> items;
  int itemIndex = -1;
  std::string text;
  bool visible = true;
  int revision = 0;  // bumped on every change, so a widget knows to resync

  void Clear() {
    items.clear();
    itemIndex = -1;
    text.clear();
    ++revision;
  }
  void Add(const std::string& title) {
    items.push_back(title);
    ++revision;
  }
  void SetText(const std::string& t) {
    text = t;
    ++revision;
  }
  // Shows the item of that title as the selected one (none when the list
  // lacks it).
  void SelectTitle(const std::string& title) {
    itemIndex = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == title) {
        itemIndex = static_cast<int>(i);
        break;
      }
    text = title;
    ++revision;
  }
  void Select(int index) {
    itemIndex = index;
    text = index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
    ++revision;
  }
};

// The selectors by their names in the main window.
struct Selectors {
  Selector Relations, Clustering, Permutation, Cluster, Hierarchy, Vector;
  Selector Druginet, Drugipart, TretjiPart, Drugiperm, Drugivekt;
};

}  // namespace vexal
