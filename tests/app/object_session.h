// The session that the object menu tests start from: a few objects of every
// kind in a folder of its own, with the second selectors set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_skeleton.h"
#include "app/mainmodel.h"
#include "common/object_numbers.h"
#include "common/test_folder.h"
#include "core/dialogs.h"
#include "core/intlists.h"
#include "core/sessionlog.h"
#include "core/state.h"
#include "core/store.h"
#include "objects/clusters.h"
#include "objects/hierarchy.h"
#include "objects/partitions.h"
#include "objects/vectors.h"
#include "platform/scripted.h"
#include "replay/interpreter.h"
#include "replay/runner.h"

namespace vexal::objmenu {

inline const ObjectKind kKinds[] = {ObjectKind::Network, ObjectKind::Partition, ObjectKind::Permutation,
                             ObjectKind::Vector,  ObjectKind::Cluster,   ObjectKind::Hierarchy};

// One session over its own folder: the objects every case starts from.
//   N1: 6 vertices;  C1 1 1 2 2 3 0,  C2 2 1 1 2 2 1,  C3 0 1 0 1 0 1;
//   P1 3 1 2 6 5 4,  P2 2 3 1 4 6 5;  V1 1.5 -2 3 0.5 4 2,  V2 2 1 4 3 5 0.25;
//   S1 {2, 4, 5};  H1 the classes of C1.
// Current: N1, C1, P1, V1, S1, H1; the second selectors show C2, C3, P2, V2.
struct Session {
  // `vertexDataKept` false: the edition without vertex data.
  explicit Session(std::string_view tag, bool vertexDataKept = true) : folder(tag) {
    st.VertexDataKept = vertexDataKept;
    st.WorkingDirectory = folder.path().string();
    EXPECT_TRUE(CreateSessionLogFile(st, folder.path().string()));
    net1* g = st.NewEmptyNetwork(6, 0);
    g->vsebina = "1. six (6)";
    AddLine(*g, 1, 2, 1, 1, 1.0, false, {}, 0);
    AddLine(*g, 2, 3, 1, 1, 2.0, true, {}, 0);
    clu1* c1 = Partition({1, 1, 2, 2, 3, 0}, true, "one");
    clu1* c2 = Partition({2, 1, 1, 2, 2, 1}, true, "two");
    clu1* c3 = Partition({0, 1, 0, 1, 0, 1}, true, "three");
    clu1* p1 = Partition({3, 1, 2, 6, 5, 4}, false, "first");
    clu1* p2 = Partition({2, 3, 1, 4, 6, 5}, false, "second");
    vec* v1 = Vector({1.5, -2, 3, 0.5, 4, 2}, "one");
    vec* v2 = Vector({2, 1, 4, 3, 5, 0.25}, "two");
    CreateCompleteCluster(st, 0);
    for (int v : {2, 4, 5}) AddVertexToCurrentCluster(st, v);
    st.CurrentPartition = c1;
    HierarchyFromPartition(st, false, false, false);
    st.CurrentNetwork = g;
    st.CurrentPartition = c1;
    st.CurrentPermutation = p1;
    st.CurrentVector = v1;
    RefreshObjectCombos(st);
    Selectors& s = st.selectors;
    s.Drugipart.SetText(c2->vsebina);
    s.TretjiPart.SetText(c3->vsebina);
    s.Drugiperm.SetText(p2->vsebina);
    s.Drugivekt.SetText(v2->vsebina);
    logStart = LogLines().size();
  }

  // A further partition or vector; the current one stays current.
  clu1* Partition(const std::vector<std::int32_t>& values, bool partition, const std::string& name) {
    clu1*& current = partition ? st.CurrentPartition : st.CurrentPermutation;
    clu1* was = current;
    clu1* c = NewPartition(st, static_cast<int>(values.size()), partition);
    current = was != nullptr ? was : c;
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = std::to_string(c->oznaka_tabele) + ". " + name + " (" +
                 std::to_string(values.size()) + ")";
    return c;
  }
  vec* Vector(const std::vector<double>& values, const std::string& name) {
    vec* was = st.CurrentVector;
    vec* v = NewVector(st, static_cast<int>(values.size()));
    st.CurrentVector = was != nullptr ? was : v;
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    v->vsebina = std::to_string(v->oznaka_tabele) + ". " + name + " (" +
                 std::to_string(values.size()) + ")";
    return v;
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(test::ReadFile(st.log.FileName()));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  // The command lines written since the objects were made ("Msg" lines of
  // report blocks left out).
  std::vector<std::string> NewCommandLines() const {
    std::vector<std::string> all = LogLines(), out;
    for (std::size_t i = logStart; i < all.size(); ++i)
      if (all[i].rfind("Msg ", 0) != 0) out.push_back(all[i]);
    return out;
  }

  // What was shown, the questions left out.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const std::string& m : platform.MessageTexts())
      if (m.empty() || m.back() != '?') out.push_back(m);
    return out;
  }

  // Answers: "Y" and "N" press Yes and No, "cancel" cancels, anything else is typed.
  void Answer(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) {
      if (a == "Y") platform.Answer(Button::Yes);
      else if (a == "N") platform.Answer(Button::No);
      else if (a == "cancel") platform.AnswerCancel();
      else platform.AnswerText(a);
    }
  }

  test::TempFolder folder;
  ScriptedPlatform platform;
  State st{platform};
  std::size_t logStart = 0;
};

using test::Counters;

// The content of the objects of a kind, for comparing two sessions.
inline std::string Contents(const State& st, ObjectKind kind) {
  std::ostringstream out;
  out.precision(17);
  auto clus = [&](const auto& list) {
    for (const auto& c : list) {
      out << c->vsebina << ":";
      for (int i = 1; i <= c->dimen; ++i) out << " " << c->p[i];
      out << "\n";
    }
  };
  switch (kind) {
    case ObjectKind::Network:
      for (const auto& n : st.Networks) out << n->vsebina << "\n";
      break;
    case ObjectKind::Partition: clus(st.Partitions); break;
    case ObjectKind::Permutation: clus(st.Permutations); break;
    case ObjectKind::Vector:
      for (const auto& v : st.Vectors) {
        out << v->vsebina << ":";
        for (int i = 1; i <= v->dimen; ++i) out << " " << v->p[i];
        out << "\n";
      }
      break;
    case ObjectKind::Cluster:
      for (const auto& c : st.Clusters) {
        out << c->vsebina << ":";
        if (const stacktype* tail = c->k)  // a ring, oldest member after the newest
          for (const stacktype* x = tail->nasl;; x = x->nasl) {
            out << " " << x->id;
            if (x == tail) break;
          }
        out << "\n";
      }
      break;
    case ObjectKind::Hierarchy:
      for (const auto& h : st.Hierarchies) out << h->vsebina << "\n";
      break;
  }
  return out.str();
}

// Runs a menu item (after clicking the check items `options`) with the
// answers and checks that every question was asked, nothing was shown, and
// each object made is current and shown by its selector. Returns the command
// lines the item wrote.
inline std::vector<std::string> RunItemAndItsLines(Session& s, const std::string& item,
                                                   const std::vector<std::string>& answers,
                                                   const std::vector<std::string>& options = {}) {
  const std::size_t logBefore = s.NewCommandLines().size();
  std::size_t counts[6];
  for (ObjectKind k : kKinds) counts[static_cast<int>(k)] = ObjectCount(s.st, k);
  MainWindowModel model(s.st);
  for (const std::string& option : options) model.items.Click(option);
  s.Answer(answers);
  model.RunMenuItem(item);
  EXPECT_EQ(s.platform.PendingAnswers(), 0u) << "questions not asked";
  EXPECT_TRUE(s.Shown().empty()) << ::testing::PrintToString(s.Shown());
  for (ObjectKind k : kKinds) {
    if (ObjectCount(s.st, k) == counts[static_cast<int>(k)]) continue;
    const std::string* title = CurrentTitle(s.st, k);
    EXPECT_TRUE(title != nullptr && FirstSelector(s.st, k).text == *title) << "not published";
  }
  std::vector<std::string> lines = s.NewCommandLines();
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(logBefore));
  return lines;
}

// The objects of a session and the lines of its networks.
inline std::string Everything(const State& st) {
  std::ostringstream out;
  out.precision(17);
  for (ObjectKind k : kKinds) out << Contents(st, k);
  for (const auto& n : st.Networks) {
    out << n->vsebina << " [" << n->dimen << "," << n->dimen2 << "]:";
    ForEachLine(*n, [&](linesp x) {
      const lines& l = n->L(x);
      int t, h;
      LineTailHead(l, t, h);
      out << " " << (l.edge() ? "E" : "A") << t << "-" << h << "=" << l.val << "/" << l.nnum;
    });
    if (n->HasVertexData())
      for (int v = 1; v <= n->dimen; ++v) out << " (" << n->vd[v].x << "," << n->vd[v].y << ")";
    out << "\n";
  }
  return out.str();
}

// Runs the command lines in the session as a replay does and gives the
// command lines the replay logged.
inline std::vector<std::string> ReplayedLines(Session& replay, const MacroInterpreters& rows,
                                              const std::vector<std::string>& lines) {
  const std::size_t start = replay.NewCommandLines().size();
  MacroRun run(replay.st, rows);
  for (const std::string& line : lines) EXPECT_TRUE(RunCommandLine(run, line)) << line;
  std::vector<std::string> relogged = replay.NewCommandLines();
  relogged.erase(relogged.begin(), relogged.begin() + static_cast<std::ptrdiff_t>(start));
  return relogged;
}

}  // namespace vexal::objmenu
