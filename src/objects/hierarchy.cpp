// Hierarchies.
#include "objects/hierarchy.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include "core/arrays.h"
#include "core/bracket.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "objects/objectio.h"
#include "core/sessionlog.h"
#include "core/state.h"

namespace vexal {

namespace {

std::string Num(std::int64_t x) { return std::to_string(x); }

const vozel* FirstChild(const vozel* n) { return ChildLinkOk(n, n->naprej) ? n->naprej : nullptr; }
const vozel* NextSibling(const vozel* n) { return SiblingLinkOk(n, n->desno) ? n->desno : nullptr; }
vozel* FirstChild(vozel* n) { return ChildLinkOk(n, n->naprej) ? n->naprej : nullptr; }
vozel* NextSibling(vozel* n) { return SiblingLinkOk(n, n->desno) ? n->desno : nullptr; }

// Calls f(member) for the members of a ring, oldest first.
template <class F>
void ForEachMember(const stacktype* tail, F f) {
  if (tail == nullptr) return;
  const stacktype* x = tail->nasl;
  for (;;) {
    f(x->id);
    if (x == tail) break;
    x = x->nasl;
  }
}

// Calls f(node) for the node and every node below it (not its siblings),
// the node first.
template <class Node, class F>
void ForEachInSubtree(Node* top, F f) {
  if (top == nullptr) return;
  f(top);
  std::vector<Node*> stack;
  if (Node* c = FirstChild(top)) stack.push_back(c);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    f(n);
    if (Node* s = NextSibling(n)) stack.push_back(s);
    if (Node* c = FirstChild(n)) stack.push_back(c);
  }
}

// The tree order of the file and of HIEPERM: for a node, its children's
// subtrees (first child first), then the node itself (`post`), then its next
// siblings. `pre` is called when a node is entered, with its depth.
template <class Pre, class Post>
void WalkChildrenFirst(const vozel* start, int depth, Pre pre, Post post) {
  struct Frame {
    const vozel* node;
    int depth;
    bool entered;
  };
  std::vector<Frame> stack;
  if (start != nullptr) stack.push_back({start, depth, false});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (!f.entered) {
      f.entered = true;
      pre(f.node, f.depth);
      if (const vozel* c = FirstChild(f.node)) {
        const int d = f.depth + 1;
        stack.push_back({c, d, false});
      }
      continue;
    }
    const Frame done = f;
    stack.pop_back();
    post(done.node, done.depth);
    if (const vozel* s = NextSibling(done.node)) stack.push_back({s, done.depth, false});
  }
}

}  // namespace

// ---- Objects ----

hier* NewHierarchy(State& st) {
  auto h = std::make_unique<hier>();
  h->k = new vozel;
  h->k->ime = "Root";
  h->k->id = 1;
  h->oznaka_tabele = st.HierarchyCounter++;
  h->vsebina = std::string(12, ' ');
  h->dimen = 0;
  st.Hierarchies.push_back(std::move(h));
  st.CurrentHierarchy = st.Hierarchies.back().get();
  return st.CurrentHierarchy;
}

vozel* AddHierarchyChild(vozel* parent, std::string_view name, std::string_view secondName,
                         std::int32_t vrstica, std::uint8_t type, double level,
                         std::int32_t number) {
  vozel* node = new vozel;
  node->ime = DecodeEntities(name);
  node->imepov = std::string(secondName);
  node->vrstica = vrstica;
  node->tip = type;
  node->nivo = level;
  node->id = number;
  node->nazaj = parent;
  // The last child: the hint when it still is one, else found by a walk.
  vozel* last = parent->zadnji;
  if (last == nullptr || last->nazaj != parent || last->desno != nullptr) {
    last = FirstChild(parent);
    if (last != nullptr)
      while (vozel* s = NextSibling(last)) last = s;
  }
  if (last == nullptr) {
    parent->naprej = node;
  } else {
    last->desno = node;
    node->levo = last;
  }
  parent->zadnji = node;
  return node;
}

void IncrementCountsUpward(vozel* node) {
  for (; node != nullptr; node = node->nazaj)
    if (node->num < INT32_MAX) ++node->num;
}

namespace {

// The search order: a node, then its next siblings, then its first child;
// `match` nodes are not searched below.
template <class Match>
void SearchTree(vozel* start, vozel*& node, Match match) {
  std::vector<vozel*> stack;
  if (start != nullptr) stack.push_back(start);
  while (!stack.empty()) {
    vozel* n = stack.back();
    stack.pop_back();
    const bool matched = match(n);
    if (matched) node = n;
    if (!matched)
      if (vozel* c = FirstChild(n)) stack.push_back(c);
    if (vozel* s = NextSibling(n)) stack.push_back(s);
  }
}

}  // namespace

void FindHierarchyNodeByName(vozel* start, vozel*& node, std::string_view name) {
  SearchTree(start, node, [&](const vozel* n) { return n->ime == name; });
}

void FindHierarchyNodeById(vozel* start, vozel*& node, std::int32_t number) {
  SearchTree(start, node, [&](const vozel* n) { return n->id == number; });
}


bool CheckHierarchyTree(const hier& h, std::string* problem) {
  auto fail = [&](const vozel* n, const char* what) {
    if (problem != nullptr) *problem = "node \"" + n->ime + "\" (" + Num(n->id) + ") " + what;
    return false;
  };
  const vozel* root = h.k;
  if (root == nullptr) {
    if (problem != nullptr) *problem = "no root";
    return false;
  }
  if (root->nazaj != nullptr || root->levo != nullptr) return fail(root, "has a parent");
  std::vector<const vozel*> stack{root};
  while (!stack.empty()) {
    const vozel* n = stack.back();
    stack.pop_back();
    if (n->naprej != nullptr) {
      if (!ChildLinkOk(n, n->naprej)) return fail(n, "has a first child that does not link back");
      stack.push_back(n->naprej);
    }
    if (n->desno != nullptr) {
      if (!SiblingLinkOk(n, n->desno)) return fail(n, "has a next sibling that does not link back");
      stack.push_back(n->desno);
    }
  }
  return true;
}

std::int64_t CountHierarchyNodes(const vozel* root) {
  std::int64_t count = 0;
  std::vector<const vozel*> stack;
  if (root != nullptr) stack.push_back(root);
  while (!stack.empty()) {
    const vozel* n = stack.back();
    stack.pop_back();
    ++count;
    if (const vozel* c = FirstChild(n)) stack.push_back(c);
    if (const vozel* s = NextSibling(n)) stack.push_back(s);
  }
  return count;
}

void DisposeHierarchy(State& st, hier*& var, bool log, bool giveBack) {
  hier* h = var;
  if (h == nullptr) return;
  const std::int32_t number = h->oznaka_tabele;
  const std::int32_t d = h->dimen;
  RemoveHierarchyFromList(st, h);
  if (log)
    LogLine(st, "H " + Num(number) + " DH" + (giveBack ? "1" : "") + "  (" + Num(d) + ")");
  if ((giveBack || !log) && number == st.HierarchyCounter - 1) --st.HierarchyCounter;
  hier* head = st.Hierarchies.empty() ? nullptr : st.Hierarchies.front().get();
  var = head;
  if (st.CurrentHierarchy == nullptr) st.CurrentHierarchy = head;
}

bool ConfirmDisposeHierarchy(State& st, hier*& var) {
  if (var == nullptr) return false;
  const Button b =
      st.platform.Message({MessageKind::Warning, "Dispose hierarchy " + var->vsebina + " ?",
                           {Button::Yes, Button::No}, false});
  if (b != Button::Yes) return false;
  DisposeHierarchy(st, var, true, false);
  return true;
}

// ---- Reading ----
//
// A node at depth d is the line of 2d - 1 blanks, "+", the name in double
// quotes, the type, the level with 3 decimals, the count and the second name
// in double quotes; its member lines are 2d + 1 blanks, "*" and the vertex
// right-aligned in 10 characters. The level of a line is the position of its
// first non-blank character divided by 2: a node line of level L is the last
// child of the node of level L - 1 on the path of last children, a member
// line of level L belongs to that node.

bool ReadHierarchyFile(State& st, const std::string& fileName, bool ownFile, TextReader* open) {
  BeginObjectRead(st, "Hierarchy", fileName);
  ObjectLineSource src;
  if (!OpenObjectSource(st, src, fileName, ".hie", ownFile, open)) return false;
  const bool utf8 = src.Utf8();
  hier* previous = st.CurrentHierarchy;
  hier* h = NewHierarchy(st);
  vozel* root = h->k;

  auto fail = [&](const std::string& line) {
    return FailObjectRead(st, src, line, [&] {
      hier* made = h;
      DisposeHierarchy(st, made, false, true);
      st.CurrentHierarchy = previous;
    });
  };

  std::vector<vozel*> path{nullptr};  // path[L]: the node of level L on the last-child path
  std::int32_t nodeLines = 0;
  bool countMembers = false;
  std::int32_t largest = 0;
  st.CurrentLine.clear();
  bool blockEnd = false;
  while (!src.Eof()) {
    src.ReadLine(st);
    const std::string& line = st.CurrentLine;
    if (IsBlockEnd(line)) {
      blockEnd = true;
      break;
    }
    if (IsCommentLine(line)) {
      ReportLine(st, CommentEcho(line, utf8));
      continue;
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;  // blanks only
    const std::size_t level = (first + 1) / 2;
    std::size_t pos = first + 1;
    if (line[first] == '+') {
      const std::string name = NextField(line, pos);
      std::int32_t type = 0, count = 0;
      double nivo = 0;
      if (!ParseIntToken(NextToken(line, pos), type) || type < Plain || type > Border)
        return fail(line);
      if (!ParseHeldReal(NextSignedToken(line, pos), nivo)) return fail(line);
      if (!ParseIntToken(NextToken(line, pos), count) || count < 0) return fail(line);
      const std::string second = NextField(line, pos);
      ++nodeLines;
      if (nodeLines == 1) {
        root->ime = DecodeEntities(name);
        root->nivo = nivo;
        root->tip = static_cast<std::uint8_t>(type);
        root->imepov = second;
        root->num = count;
        root->vrstica = 1;
        countMembers = count == 0;
        path.assign({nullptr, root});
        continue;
      }
      if (level < 2 || level - 1 >= path.size()) return fail(line);
      vozel* node = AddHierarchyChild(path[level - 1], name, second,
                                      static_cast<std::int32_t>(level),
                                      static_cast<std::uint8_t>(type), nivo, nodeLines);
      node->num = count;
      path.resize(level);
      path.push_back(node);
    } else {
      const std::string_view token = NextMemberToken(line, pos);
      std::int32_t v = 0;
      if (nodeLines == 0 || level < 2 || level - 1 >= path.size() || !ParseIntToken(token, v) ||
          v < 1)
        return fail(line);
      AddToRing(path[level - 1]->cluster, v);
      largest = std::max(largest, v);
    }
  }

  if (!blockEnd) st.CurrentLine.clear();  // the end of the file ended the section

  if (countMembers) {
    // Every member raised the count of its node and of every ancestor: add
    // the members of each subtree to the count read, children before their
    // parents (reversed preorder). `vrstica` holds the totals meanwhile.
    std::vector<vozel*> order;
    ForEachInSubtree(root, [&](vozel* n) { order.push_back(n); });
    std::vector<std::int32_t> saved(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      vozel* n = order[i];
      saved[i] = n->vrstica;
      n->vrstica = 0;
      ForEachMember(n->cluster, [&](std::int32_t) { ++n->vrstica; });
    }
    for (std::size_t i = order.size(); i-- > 1;) order[i]->nazaj->vrstica += order[i]->vrstica;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // A count near 2^31 from a damaged file stays at the largest count.
      order[i]->num = static_cast<std::int32_t>(std::min<std::int64_t>(
          std::int64_t{order[i]->num} + order[i]->vrstica, INT32_MAX));
      order[i]->vrstica = saved[i];
    }
  }

  h->dimen = largest;
  h->vsebina = Num(h->oznaka_tabele) + ". " + fileName + " (" + Num(h->dimen) + ")";
  if (ownFile) {
    src.Close();
    LogLine(st, "H " + Num(h->oznaka_tabele) + " RDH \"" + LoggedFileName(st, fileName) + "\" (" +
                    Num(h->dimen) + ")");
  }
  EndCommand(st);
  return true;
}

// ---- Writing ----

void WriteHierarchyNodes(TextWriter& out, const vozel* node, int depth) {
  const bool utf8 = out.IsUtf8();
  std::string line;
  WalkChildrenFirst(
      node, depth,
      [&](const vozel* n, int d) {
        // A double quote inside the name would end the quoted field: it is
        // written as an entity, which the reader decodes.
        // The reader decodes entities in both encodings: in UTF-8 an "&#"
        // of the name itself is written as an entity, or it would be read as
        // the start of one, and so is a line break, which would end the line.
        std::string name = utf8 ? EncodeEntityStarts(n->ime) : EncodeEntities(n->ime);
        for (std::size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at))
          name.replace(at, 1, "&#34;");
        line.assign(static_cast<std::size_t>(2 * d - 1), ' ');
        line += "+\"";
        line += name;
        line += "\" ";
        line += Num(n->tip);
        line += ' ';
        AppendFixed(line, n->nivo, 3);
        line += ' ';
        line += Num(n->num);
        // The second name is read as it stands: a quote character of its own
        // keeps one that holds a double quote whole.
        line += ' ';
        // It has no entities: line breaks in it are left out.
        std::string second = n->imepov;
        std::erase_if(second, [](char c) { return c == '\r' || c == '\n'; });
        line += QuotedField(second);
        out.WriteOutputLine(line);
      },
      [&](const vozel* n, int d) {
        ForEachMember(n->cluster, [&](std::int32_t v) {
          line.assign(static_cast<std::size_t>(2 * d + 1), ' ');
          line += '*';
          AppendRight(line, Num(v), VertexNumberWidth);
          out.WriteOutputLine(line);
        });
      });
}

std::uint64_t HierarchyBodyBytes(const hier& h, bool utf8, bool exact) {
  if (exact) {
    TextWriter counter;
    counter.CreateCounter(utf8);
    WriteHierarchyNodes(counter, h.k, 1);
    counter.Close();
    return counter.Counted() - (utf8 ? 3 : 0);
  }
  // A node's line: its indent, its names (a letter an entity of up to 9
  // bytes), its type, level (a number below 1e15 with 3 decimals) and
  // size; a member's: its indent and number.
  std::uint64_t bytes = 0;
  WalkChildrenFirst(
      h.k, 1,
      [&](const vozel* n, int d) {
        bytes += 2 * static_cast<std::uint64_t>(d) + 9 * (n->ime.size() + n->imepov.size()) + 64;
      },
      [&](const vozel* n, int d) {
        ForEachMember(n->cluster, [&](std::int32_t) { bytes += 2 * static_cast<std::uint64_t>(d) + 24; });
      });
  return bytes;
}

bool WriteHierarchyFile(State& st, hier* h, const std::string& fileName, bool ownFile,
                        TextWriter* open) {
  if (h == nullptr) return false;
  std::string problem;
  if (!CheckHierarchyTree(*h, &problem)) {
    ShowWarning(st, "Hierarchy " + h->vsebina + " is damaged: " + problem + ".");
    return false;
  }
  ObjectLineTarget target;
  const bool utf8 = ownFile ? st.options.SaveUnicode : open != nullptr && open->IsUtf8();
  if (!target.Open(st, fileName, ".hie", ownFile, open, "*Hierarchy", h->vsebina,
                   {static_cast<std::uint64_t>(std::max(h->dimen, 0)), "vertices", HierarchyBodyBytes(*h, utf8, false), 0},
                   [&] { return HierarchyBodyBytes(*h, utf8, true); }))
    return false;
  BeginCommand(st, "Saving hierarchy to file   ---    " + target.Name());
  WriteHierarchyNodes(target.Out(), h->k, 1);
  if (ownFile) {
    if (!target.Close(st)) return false;
    LogLine(st, "H " + Num(h->oznaka_tabele) + " WH \"" + LoggedQuotedText(target.Name()) + "\" (" +
                    Num(h->dimen) + ")");
  }
  EndCommand(st);
  return true;
}

bool OpenHierarchyDialog(State& st) {
  FileRequest request;
  request.filter = "Vexal hierarchy (*.hie)|*.hie";
  request.defaultExt = "hie";  // a name typed without it is found
  request.initialDir = st.Net_Dir;
  const auto answer = st.platform.OpenFile(request);
  if (!answer || answer->files.empty()) return false;
  const std::string file = answer->files.front();
  const bool read = ReadHierarchyFile(st, file, true);
  if (read) {
    Selector& sel = st.selectors.Hierarchy;
    sel.Add(st.CurrentHierarchy->vsebina);
    sel.Select(static_cast<int>(sel.items.size()) - 1);
  }
  st.Net_Dir = std::filesystem::path(file).parent_path().string();
  return read;
}

// ---- Changes of nodes ----

std::string ListedNodeName(std::string_view name) {
  return ReplaceChar(EncodeEntities(name), ",", "&#44;");
}

bool SetHierarchyNodeType(State& st, hier* h, const std::string& name, int type) {
  if (h == nullptr) return false;
  const std::string decoded = DecodeEntities(name);
  vozel* node = nullptr;
  FindHierarchyNodeByName(h->k, node, decoded);
  if (node == nullptr) {
    ShowWarning(st, "Node " + decoded + " not found!");
    return false;
  }
  if (type < Plain || type > Border) {
    ShowWarning(st, "Type of node must be 0, 1, 2 or 3!");
    return false;
  }
  node->tip = static_cast<std::uint8_t>(type);
  LogLine(st, "H " + Num(h->oznaka_tabele) + " CHTYPE [" + ListedNodeName(decoded) + "," +
                  Num(type) + "] (" + Num(h->dimen) + ")");
  return true;
}

bool RenameHierarchyNode(State& st, hier* h, const std::string& oldName,
                         const std::string& newName) {
  if (h == nullptr) return false;
  const std::string from = DecodeEntities(oldName), to = DecodeEntities(newName);
  vozel* node = nullptr;
  FindHierarchyNodeByName(h->k, node, from);
  if (node == nullptr) {
    ShowWarning(st, "Node " + from + " not found!");
    return false;
  }
  node->ime = to;
  LogLine(st, "H " + Num(h->oznaka_tabele) + " CHNAME [" + ListedNodeName(from) + "," +
                  ListedNodeName(to) + "] (" + Num(h->dimen) + ")");
  return true;
}

// ---- Partition -> hierarchy ----

hier* HierarchyFromPartition(State& st, bool nested, bool up, bool single) {
  const clu1* c = st.CurrentPartition;
  if (c == nullptr) return nullptr;
  const int n = c->dimen;
  // The vertices of every class, classes in increasing order and each
  // class's vertices in increasing order.
  std::vector<std::pair<std::int32_t, std::int32_t>> members;
  members.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i)
    if (c->p[i] >= 0 && c->p[i] < Infinity) members.emplace_back(c->p[i], i);
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  struct Group {
    std::int32_t cls;
    std::size_t begin, end;
  };
  std::vector<Group> groups;
  for (std::size_t i = 0; i < members.size();) {
    std::size_t j = i;
    while (j < members.size() && members[j].first == members[i].first) ++j;
    groups.push_back({members[i].first, i, j});
    i = j;
  }
  if (nested && !up) std::reverse(groups.begin(), groups.end());

  hier* h = NewHierarchy(st);
  h->dimen = n;
  vozel* root = h->k;
  std::int32_t nextId = 2;
  vozel* parent = root;
  std::vector<vozel*> classNodes;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const double level = nested ? static_cast<double>(g + 1) : 1.0;
    vozel* node = AddHierarchyChild(nested ? parent : root, Num(groups[g].cls), "", 0, Plain,
                                    level, nextId++);
    classNodes.push_back(node);
    for (std::size_t m = groups[g].begin; m < groups[g].end; ++m) {
      const std::int32_t v = members[m].second;
      if (single) {
        vozel* leaf = AddHierarchyChild(node, "v" + Num(v), "", 0, Plain, level + 1, nextId++);
        AddToRing(leaf->cluster, v);
        leaf->num = 1;
      } else {
        AddToRing(node->cluster, v);
      }
      ++node->num;
    }
    if (nested) parent = node;
  }
  // Counts upward: a nested class node also counts every class below it.
  if (nested)
    for (std::size_t g = classNodes.size(); g-- > 1;) classNodes[g - 1]->num += classNodes[g]->num;
  root->num = static_cast<std::int32_t>(members.size());

  const std::string how = nested ? (up ? "UP" : "DN") : "";
  const std::string cn = Num(c->oznaka_tabele);
  h->vsebina = Num(h->oznaka_tabele) + ". From partition C" + cn +
               (nested ? " (" + how + ")" : std::string()) + " (" + Num(n) + ")";
  LogLine(st, "H " + Num(h->oznaka_tabele) + " MHIE" + how + " " + cn + " " +
                  (single ? "1" : "2") + " (" + Num(n) + ")");
  return h;
}

// ---- Hierarchy -> partition and permutation ----

bool AssignClustersFromHierarchy(const hier& h, std::vector<std::int32_t>& values, int n) {
  std::vector<std::int32_t> borders;
  return AssignClustersFromHierarchy(h, values, borders, n);
}

bool AssignClustersFromHierarchy(const hier& h, std::vector<std::int32_t>& values,
                                 std::vector<std::int32_t>& borders, int n) {
  if (values.size() < static_cast<std::size_t>(n) + 1) values.resize(static_cast<std::size_t>(n) + 1, 0);
  if (borders.size() < static_cast<std::size_t>(n) + 1) borders.resize(static_cast<std::size_t>(n) + 1, 0);
  bool ok = true;
  auto set = [&](const stacktype* ring, std::int32_t value, bool border = false) {
    ForEachMember(ring, [&](std::int32_t v) {
      if (v >= 1 && v <= n) {
        values[v] = value;
        if (border) borders[v] = 1;
      } else {
        ok = false;
      }
    });
  };
  std::vector<const vozel*> stack;
  if (h.k != nullptr) stack.push_back(h.k);
  while (!stack.empty()) {
    const vozel* node = stack.back();
    stack.pop_back();
    if (const vozel* s = NextSibling(node)) stack.push_back(s);
    switch (node->tip) {
      case Close:
      case Cut:
      case Border: {
        const std::int32_t value = node->tip == Close ? node->id
                                   : node->tip == Cut ? Infinity / 10 - node->id
                                                      : 0;
        ForEachInSubtree(node, [&](const vozel* x) { set(x->cluster, value, node->tip == Border); });
        break;
      }
      default:
        set(node->cluster, 0);
        if (const vozel* c = FirstChild(node)) stack.push_back(c);
        break;
    }
  }
  return ok;
}

clu1* PartitionFromHierarchy(State& st) {
  const hier* h = st.CurrentHierarchy;
  if (h == nullptr) return nullptr;
  const int n = h->dimen;
  // Every member must be a vertex 1..n: checked before anything is made.
  bool members = true;
  ForEachInSubtree(h->k, [&](const vozel* x) {
    ForEachMember(x->cluster, [&](std::int32_t v) {
      if (v < 1 || v > n) members = false;
    });
  });
  std::string problem;
  if (!members || !CheckHierarchyTree(*h, &problem)) {
    st.platform.ShowMessage("Error in hierarchy!");
    return nullptr;
  }
  std::vector<std::int32_t> scratch(static_cast<std::size_t>(n) + 1, 0);
  AssignClustersFromHierarchy(*h, scratch, n);
  clu1* c = MakePartition(st, n);
  CanonicalRenumber(scratch, c->p, n, false);
  c->vsebina = Num(c->oznaka_tabele) + ". From Hierarchy " + Num(h->oznaka_tabele) + " (" +
               Num(n) + ")";
  LogLine(st, "C " + Num(c->oznaka_tabele) + " HIEPAR " + Num(h->oznaka_tabele) + " (" + Num(n) +
                  ")");
  return c;
}

clu1* PermutationFromHierarchy(State& st) {
  const hier* h = st.CurrentHierarchy;
  if (h == nullptr) return nullptr;
  const int n = h->dimen;
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(n));
  std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
  bool ok = CheckHierarchyTree(*h);
  if (ok)
    WalkChildrenFirst(
        h->k, 1, [](const vozel*, int) {},
        [&](const vozel* node, int) {
          ForEachMember(node->cluster, [&](std::int32_t v) {
            // More members than positions, a vertex outside 1..n or a vertex
            // twice: no permutation.
            if (!ok) return;
            if (v < 1 || v > n || seen[v] || static_cast<int>(order.size()) >= n) {
              ok = false;
              return;
            }
            seen[v] = 1;
            order.push_back(v);
          });
        });
  if (!ok || static_cast<int>(order.size()) != n) {
    ShowWarning(st, "Hierarchy does not define permutation!");
    return nullptr;
  }
  clu1* p = MakePermutation(st, n);
  std::copy(order.begin(), order.end(), p->p.begin() + 1);
  p->vsebina = Num(p->oznaka_tabele) + ". From Hierarchy " + Num(h->oznaka_tabele) + " (" +
               Num(n) + ")";
  LogLine(st, "P " + Num(p->oznaka_tabele) + " HIEPERM " + Num(h->oznaka_tabele) + " (" + Num(n) +
                  ")");
  return p;
}

void CollectSubtreeMembers(const vozel* node, stacktype*& ring) {
  if (node == nullptr) return;
  std::unordered_set<std::int32_t> seen;
  auto add = [&](std::int32_t v) {
    if (seen.insert(v).second) AddToRing(ring, v);
  };
  // The children's subtrees (each child's own children first), then the
  // node's own members.
  if (const vozel* c = FirstChild(node))
    WalkChildrenFirst(c, 2, [](const vozel*, int) {},
                      [&](const vozel* x, int) { ForEachMember(x->cluster, add); });
  ForEachMember(node->cluster, add);
}

}  // namespace vexal
