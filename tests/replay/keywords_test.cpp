// The keywords that workers write to the session log, against the rows that
// replay them: the ratchet of the keywords without a row, and the table of
// one replay per keyword.
//
// tests/common/logged_keywords.h lists every keyword some worker logs (each
// test program checks that while its tests run). The ratchet file
// tests/replay/data/unreplayed-keywords.txt holds, one "<kind> <KEYWORD>" a
// line in byte order, those of them that no row replays yet. It only shrinks:
// whoever builds a row removes its keyword there in the same commit. When the
// test below fails it prints the exact content the file must have; copy it
// over the file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/logged_keywords.h"
#include "common/test_folder.h"
#include "analysis/tsp.h"
#include "clustering/derived_partitions.h"
#include "core/memory.h"
#include "core/settings.h"
#include "core/text.h"
#include "drawing/layer_average.h"
#include "drawing/layouts.h"
#include "export/kinemage.h"
#include "export/molecule.h"
#include "export/scene3d.h"
#include "objects/clusters.h"
#include "replay/fake_view.h"
#include "replay/interpreter.h"
#include "replay/operands.h"
#include "replay/repeat.h"
#include "replay/runner.h"

namespace vexal {
namespace {

using test::kLoggedKeywords;

struct Keyword {
  char kind;
  std::string word;
};

Keyword Split(std::string_view entry) {
  return {entry.empty() ? '\0' : entry[0], std::string(entry.size() > 2 ? entry.substr(2) : "")};
}

TEST(LoggedKeywords, ListIsWellFormedSortedAndUnique) {
  for (std::string_view k : kLoggedKeywords) {
    const Keyword s = Split(k);
    EXPECT_TRUE(k.size() > 2 && k[1] == ' ' &&
                std::string_view("NCPSHVE").find(s.kind) != std::string_view::npos &&
                s.word.find(' ') == std::string::npos)
        << "malformed entry \"" << k << "\": \"<kind letter> <KEYWORD>\"";
  }
  EXPECT_TRUE(std::is_sorted(std::begin(kLoggedKeywords), std::end(kLoggedKeywords)))
      << "keep kLoggedKeywords in byte order";
  EXPECT_EQ(std::adjacent_find(std::begin(kLoggedKeywords), std::end(kLoggedKeywords)),
            std::end(kLoggedKeywords))
      << "an entry of kLoggedKeywords is repeated";
}

TEST(LoggedKeywords, UnreplayedListIsUpToDate) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  // A keyword registered by two rows runs only the last: the other is dead code.
  EXPECT_EQ(rows.Replaced(), std::vector<std::string>{}) << "rows registered twice";
  std::string expected;
  for (std::string_view k : kLoggedKeywords) {
    const Keyword s = Split(k);
    if (!rows.Knows(s.kind, s.word)) expected.append(k).append("\n");
  }
  std::string got = test::ReadFile(VEXAL_TEST_DATA "/unreplayed-keywords.txt");
  got.erase(std::remove(got.begin(), got.end(), '\r'), got.end());
  EXPECT_EQ(got, expected)
      << "tests/replay/data/unreplayed-keywords.txt is out of date: it lists the logged keywords "
         "(tests/common/logged_keywords.h) that no replay row knows. Its content must be "
         "exactly (between the lines):\n-----\n"
      << expected << "-----";
}

// ---- One replay per logged keyword ----
//
// Every keyword of kLoggedKeywords that a row replays has a case here: the
// line as its worker writes it, replayed on a small fixture (the files of
// data/keywords, read as networks 1 and 2, partitions 1 to 3, permutations 1
// and 2, vectors 1 and 2, cluster 1 and hierarchy 1), with the command lines
// it must leave in the session log ("Msg" lines aside) and no question asked,
// as File > Repeat Session and the start-up macro run it. Object numbers are
// taken as written; "{dir}" stands for the test's folder. A new keyword gets
// its case in the same commit as its row.

struct KeywordCase {
  const char* line;                   // the line a worker writes
  std::vector<std::string> expected = {};  // what the replay logs; empty: the line itself
  const char* before = nullptr;       // lines run first (unlogged), e.g. making a file
};

const KeywordCase kCases[] = {
    // Partitions.
    {"C 4 ADDP 1 2 (6)"},
    {"C 4 BIN 1 [1-2] (6)"},
    {"C 4 BOWTIE 1 (6)"},
    {"C 4 GREEDY 1 1 [2,1] (6)"},
    {"C 4 NAMEC 1 (6)"},
    {"C 4 PCLIQUES 1  [2, 0.50] (6)"},
    {"C 4 REFINE 1 1 [1] (6)"},
    {"C 5 CRCTHRES 4 3 1.0000 (6)", {}, "C 4 RELCONSTRAINT 2 [1 2] (6)"},
    {"C 5 CRCNUM 4 2 (6)", {}, "C 4 RELCONSTRAINT 2 [1 2] (6)"},
    {"C 4 RELCONSTRAINT 2 [1 2] (6)"},
    {"C 4 SHAPEC 1 (6)"},
    {"C 4 TWOMODEC 3 (4)", {}, "N 3 RDN \"{dir}/tm.net\" (4)"},
    {"C 4 BINCLS 1 1 (6)"},
    {"C 8 BROKERAGE 1 1 (6)"},
    {"C 4 CAN 1 [1] (6)"},
    {"C 4 CANDECR 1 (6)"},
    {"C 1 CLUNAME renamed &#233;"},
    {"C 4 COLORE 2 1 1 (6)"},
    {"C 4 COLORN 1 1 (6)"},
    {"C 4 COMP 1 [2] [1] (6)"},
    {"C 6 DEGCOL 1 1 1 [2] (6)"},
    {"C 4 LEADERC 1 1 (6)"},
    {"C 4 CONSTANTC 3 (6)"},
    {"C 4 CORE 1 [2] (6)"},
    {"C 4 COVERWITHP 1 2 1 (6)"},
    {"C 4 DEFAULTVERTPART 1 6 (6)"},
    {"C 4 INFLDOM 1 [2,0] (6)"},
    {"C 4 VALCORES 1 0.000 1.000 sum [2] (6)"},
    {"C 4 VALCORET 1 2 max [0] (6)"},
    {"C 4 HUBSAUTH 1 [2,3] (6)"},
    {"N 3 CORE2MOVER 3 1 1 (4)", {}, "N 3 RDN \"{dir}/tm.net\""},
    {"V 6 CORE2MBORDER 3 (4)", {}, "N 3 RDN \"{dir}/tm.net\""},
    {"P 3 NUMBCD 1 (6)"},
    {"C 4 IMPVERT 3 [1,1] (4)", {}, "N 3 RDN \"{dir}/tm.net\""},
    {"C 4 CORE2M 3 1 2 (4)", {}, "N 3 RDN \"{dir}/tm.net\""},
    {"C 4 CORE2MS 3 1.50 0.00 (4)", {}, "N 3 RDN \"{dir}/tm.net\""},
    {"C 5 PETRI 3 4 (2)", {}, "N 3 RDN \"{dir}/petri.net\" (3)\nC 4 CONSTANTC 1 (2)"},
    {"C 4 INFLUENCE 1 2 [2] (6)"},
    {"C 4 NEIG 1 [2,2,1] (6)"},
    {"C 6 NEIS 1 1 [1,2] (6)"},
    {"C 1 DC  (6)"},
    {"C 3 DC1  (3)"},
    {"C 4 DEGC 1 [2] (6)"},
    {"C 4 DEP 2 (6)"},
    {"C 4 EXPP 1 2 1 (6)"},
    {"C 4 EXPPEXT 1 2 3 [1] (6)"},
    {"C 4 EXTP 1 2 [1] (3)"},
    {"C 4 FUNCCOMPPARTPART 1 2 (6)"},
    {"C 4 FUNCCOMPPARTPERM 1 1 (6)"},
    {"C 4 FUNCCOMPPERMPART 1 1 (6)"},
    {"C 4 FUNCCOMPPERMPERM 2 1 (3)"},
    {"C 4 FUSECL 1 9 [1,2] (6)"},
    {"C 4 FUSEP 1 3 (9)"},
    {"C 4 HIEPAR 1 (6)"},
    {"C 1 INFO2CLU1 1 2 (6)"},
    {"C 1 INFO2CLU2 1 2 (6)"},
    {"C 1 INFOCLU1 1 1 0 1 1 (6)"},
    {"C 1 INFOCLU2 1 0 1 1 (6)"},
    {"C 4 INFPAR 1 (3)"},
    {"C 4 INFPARVEC 1 1 (3)"},
    {"C 4 INTERSECTP 1 2 (6)"},
    {"C 4 MAKEPERMPAR 1 [2] (6)"},
    {"C 4 MAKETRUNCPAR 2 (6)"},
    {"C 4 MAKEVECPAR 1 [2.5 4.5] (6)"},
    {"C 4 MAKEVECPARSTEP 1 [-1.000,2.000] (6)"},
    {"C 4 MAXP 1 2 (6)"},
    {"C 4 MERGEP 1 2 1 (6)"},
    {"C 4 MINP 1 2 (6)"},
    {"C 4 MPAR 1 (6)"},
    {"C 1 PUT 2 7"},
    {"C 4 RANDOMC 2 (6)"},
    {"C 4 RANDOMC2M 3 3 2 2 (6)"},
    {"C 4 RDC \"{dir}/p1.clu\" (6)"},
    {"C 4 REORPART 1 1 (6)"},
    {"C 4 GENLAYER 2 (6)"},
    {"C 4 GENERATION 2 (6)"},
    {"C 4 REFLAY 2 1 (6)"},
    {"C 1 WC \"{dir}/out.clu\" (6)"},
    {"C 1 WDEFL [1] \"{dir}/sel.net\" (6)"},
    // Drawing, layouts, pictures and line edits.
    {"E 1 ADDA [2,4] (6)"},
    {"E 1 ADDE [2,4] (6)"},
    {"E 1 BITMAP 1 0 0 0 0 \"{dir}/pic.bmp\""},
    {"E 1 CHRNUMA [1,2,1, 1.0000, 5] (6)", {"E 1 CHRNUMA [1,2,1 1.0000 5] (6)"}},
    {"E 1 CHRNUME [5,6,1, 1.0000, 4] (6)", {"E 1 CHRNUME [5,6,1 1.0000 4] (6)"}},
    {"E 1 CHVALA [1,2,1, 1.0000, 2.5000] (6)", {"E 1 CHVALA [1,2,1 1.0000 2.5000] (6)"}},
    {"E 1 CHVALE [5,6,1, 1.0000, -3.0000] (6)", {"E 1 CHVALE [5,6,1 1.0000 -3.0000] (6)"}},
    {"E 1 CIRCULAR"},
    {"E 1 DELA [1,2,1,1.0000] (6)"},
    {"E 1 DELE [5,6,1,1.0000] (6)"},
    {"E 1 DRAW 1 1 0 0 0"},
    {"E 1 EIGEN 1 2 3 n 0"},
    {"E 1 EPS 1 0 0 0 0 \"{dir}/pic.eps\""},
    {"E 1 FRUCHT"},
    {"E 1 FRUCHT3D"},
    {"E 1 KAMADA"},
    {"E 1 KAMADACOMP"},
    {"E 1 LAYERSNY 1"},
    {"E 1 LAYERSNZ 1"},
    {"E 1 LAYERSRY 1"},
    {"E 1 LAYERSRZ 1"},
    {"E 1 MAGE 1 0 0 \"{dir}/scene.kin\" 2 1.500 -2 0"},
    {"E 1 MDLMOL 1 0 0 \"{dir}/molecule.mol\" 2.000"},
    {"E 1 NORMLAYOUT1"},
    {"E 1 NORMLAYOUT2"},
    // The layout's closing normalisation logs its line first.
    {"E 1 PARTCIRCULAR 1", {"E 1 NORMLAYOUT2", "E 1 PARTCIRCULAR 1"}},
    {"E 1 PERMUTCIRCULAR 1"},
    {"E 1 RANDOMCIRCULAR"},
    {"E 1 REFLECTYAXIS"},
    {"E 1 RESIZELAYOUT 0.500 0.800 1.000"},
    {"E 1 ROT3D 0.000 0.000 1.000 36 10.000"},
    {"E 1 ROTATELAYOUT -45.000"},
    {"E 1 SVG 1 0 0 0 0 \"{dir}/pic.svg\" 1 0"},
    {"E 1 TILE"},
    {"E 1 TRANSLATELAYOUT 0.100 -0.100 0.000"},
    {"E 1 VRML 1 0 0 \"{dir}/scene.wrl\" 1.000 2.000"},
    {"E 1 X3D 1 0 0 0 0 \"{dir}/scene.x3d\" 1.500 1.000"},
    // Hierarchies.
    {"H 1 CHNAME [A [1],first - one] (6)"},
    {"H 1 CHTYPE [B [2],2] (6)"},
    {"H 1 DH  (6)"},
    {"H 1 DH1  (6)"},
    {"H 1 HIENAME tree"},
    {"H 2 HIERCL 1 1 0.63 0.63 -0.25 0.00 1 {dir}/tree.eps (6)"},
    {"H 2 CRCHIER 4 3 7 (6)", {}, "C 4 RELCONSTRAINT 2 [1 2] (6)"},
    {"H 2 SYMACIKL 1 (6)"},
    {"H 2 PETRIH 3 4 [2] (2)", {}, "N 3 RDN \"{dir}/tm.net\" (4)\nC 4 CONSTANTC 1 (2)"},
    {"H 1 HIERDENDRO 1 \"{dir}/tree.eps\" 0 (6)"},
    {"H 2 INFOHIE 2 1 (6)", {}, "H 2 MHIE 2 2 (6)"},
    {"H 2 MHIE 1 2 (6)"},
    {"H 2 MHIEDN 1 2 (6)"},
    {"H 2 MHIEUP 1 1 (6)"},
    {"H 2 RDH \"{dir}/h.hie\" (6)"},
    {"H 1 WH \"{dir}/out.hie\" (6)"},
    // Networks and projects.
    {"N 3 1MODE2MODE 1 (12)"},
    {"N 3 DISS 1 1 [2 0 FALSE FALSE FALSE FALSE 1] (6)"},
    {"N 3 DISSIMLINE 1 [1 2 TRUE FALSE 1 1] (6)"},
    {"N 3 DISSVEC 1 1 [9,1] (6)"},
    {"N 3 ETOAINC 1 1 1 DEL (6)"},
    {"N 3 ETOADEC 1 1 1 (6)"},
    {"N 3 HIERNET 1 [1] (17)"},
    {"N 3 HIERNETUL 1 1 [1] (17)"},
    {"N 3 REMBETWCLU 1 1 1 (6)"},
    {"N 3 REMBTW2CLUA 1 1 [1,2,1] (6)"},
    {"N 3 REMBTW2CLUE 1 1 [2,1,1] (6)"},
    {"N 3 REMLINCLU 1 1 [1-2,5] 1 (6)"},
    {"N 3 RED 1 (3)"},
    {"N 4 INVRED 3 2  (6)", {}, "N 3 RED 1 (3)"},
    {"N 4 2MODE1MODE 3 (2)", {}, "N 3 RDN \"{dir}/tm.net\" (4)"},
    {"N 4 2MODE1MODESIMPLE 3 1 (4)", {}, "N 3 RDN \"{dir}/tm.net\" (4)"},
    {"N 3 ABSLINVAL 1 1 (6)"},
    {"N 3 ABSSQRTLINVAL 1 1 (6)"},
    {"N 4 ADDEXP 1 3 1 (10)", {}, "N 3 RDN \"{dir}/tm.net\" (4)"},
    {"N 3 ADDLINVAL 1 -2.5000 1 (6)"},
    {"N 3 ADDNET 1 2 (12)"},
    {"N 3 ADDSIBL0 1 (6)"},
    {"N 3 ADDSIBL1 1 (6)"},
    {"N 1 TRIADS 1 1 (6)"},
    {"N 3 BIC 1 [2] (6)"},
    {"N 3 RINGS3 2 [2,1] (6)"},
    {"N 3 RINGS4 2 [2,1] (6)"},
    {"N 3 ADDSS 2 [1.000]  (8)"},
    {"N 4 AFFIL 3 TRUE TRUE FALSE (2)", {}, "N 3 RDN \"{dir}/tm.net\" (4)"},
    {"N 4 AFFILMRN 3 4 TRUE FALSE TRUE (2)", {}, "N 3 RDN \"{dir}/tm.net\" (4)\nC 4 CONSTANTC 1 (4)"},
    {"N 4 AFFILMULT 3 TRUE TRUE (2)", {}, "N 3 RDN \"{dir}/tm.net\" (4)"},
    {"N 3 ATOE 1 (6)"},
    {"N 3 BATOAMAX 2 (6)"},
    {"N 3 BATOAMIN 2 (6)"},
    {"N 3 BATOEMAX 1 (6)"},
    {"N 3 BATOEMIN 1 (6)"},
    {"N 3 BATOESUM 1 (6)"},
    {"N 3 CANONREL 1 1 (6)"},
    {"N 1 CHRELNUMLAB 1 [1-2] 5 \"x &#38; y\""},
    {"N 3 CROSSDIFFERENCE 1 2 (6)"},
    {"N 3 CROSSINTERSECT 1 2 4 (6)"},
    {"N 3 DEFAULTLAB 1 (6)"},
    {"N 1 DIAMETER 1 (6)"},
    {"N 3 DIFFERENCE 1 2 (6)"},
    {"N 3 DLOOPS 1 (6)"},
    {"N 3 ERDREN  [100, 3.000, 5, 30] (100)"},
    {"N 3 EXTRND  [3,2,0.300,0.200] (50)"},
    {"N 3 EXTRNDS  [3,2,0.300,0.200] (50)"},
    {"N 3 ETOA 1 (6)"},
    {"N 3 EXPLINVAL 1 1 (6)"},
    {"N 3 FUSE 1 2 (6)"},
    {"N 4 GEODES 1 (6)"},
    {"N 3 INTERSECT 1 2 1 (6)"},
    {"N 3 LINVALTORELNUM 1 (6)"},
    {"N 3 LNLINVAL 1 1 (6)"},
    {"N 3 MAFL1N 1 1  (3)"},
    {"N 3 MAFLLN 1 1  (3)"},
    {"N 3 MAXCONSTLINVAL 1 -1.0000 1 (6)"},
    {"N 3 MAXF1C 1 [1,4] (2)"},
    {"N 3 MAXF1N 1 [1,4] (2)"},
    {"N 3 MAXFLC 1 [1,4] (2)"},
    {"N 3 MAXFLN 1 [1,4] (2)"},
    {"N 3 MINCONSTLINVAL 1 2.0000 1 (6)"},
    {"N 3 MRNTO3MODE 1 (13)"},
    {"N 3 MULLINVAL 1 by 2.0000 1 (6)"},
    {"N 3 MULTEXTR 1 [1-2] (6)"},
    {"N 3 MULTIPLYNET 1 2 1 (6)"},
    {"N 5 NORM12 4 1 (2)", {}, "N 3 RDN \"{dir}/tm.net\" (4)\nN 4 2MODE1MODE 3 (2)"},
    {"N 3 NORMAXLINVAL 1 1 (6)"},
    {"N 3 NORSUMLINVAL 1 1 (6)"},
    {"N 3 PARTTOMRN 1 1 (6)"},
    {"N 3 POWERLINVAL 1 to 0.5000 1 (6)"},
    {"N 3 RELNUMTOLINVAL 1 (6)"},
    {"N 3 REMARC 1 (6)"},
    {"N 3 REMEDG 1 (6)"},
    {"N 3 REMLINH 1 2.0000 (6)"},
    {"N 3 REMLININT 1 1.0000 2.0000 (6)"},
    {"N 3 REMLINL 1 -0.2000 (6)"},
    {"N 3 REMLINVALVERT 2 1 2 0 (6)"},
    {"N 3 REMLOWER 1 (6)"},
    {"N 3 REMUPPER 1 (6)"},
    {"N 3 SHP1C 1 [1,3] (3)"},
    {"N 3 SHP1N 1 [1,3] (3)"},
    {"N 3 SHPA1C 1 [1,3,2.0000] (3)"},
    {"N 3 SHPA1N 1 [1,3,2.0000] (3)"},
    {"N 3 SHPALC 1 [1,3,5.0000] (3)"},
    {"N 3 SHPALN 1 [1,3,3.5000] (3)"},
    {"N 3 SHPLC 1 [1,3] (3)"},
    {"N 3 SHPLN 1 [1,3] (3)"},
    {"N 3 SIMPLD 1 (6)"},
    {"N 3 SIMPLMAX 1 (6)"},
    {"N 3 SIMPLMIN 1 (6)"},
    {"N 3 SIMPLS 1 (6)"},
    {"N 3 SIMPLSINGLE 1 (6)"},
    {"N 3 SORTLINEASC 1 (6)"},
    {"N 3 SORTLINEDESC 1 (6)"},
    {"N 3 TRAN 1 (6)"},
    {"N 4 TRAN2M 3 (4)", {}, "N 3 RDN \"{dir}/tm.net\" (4)"},
    {"N 3 TRUNCLINVAL 1 1 (6)"},
    {"N 3 VALTOLAB 1 (6)"},
    {"N 3 ADDLABNET 1 \"{dir}/labels.net\" 1 (6)"},
    {"N 1 DN  (6)"},
    {"N 2 DN1  (6)"},
    {"N 3 EXT 1 1 [1-2] 1 (4)"},
    {"N 1 INFONET 1 -2 1 (6)"},
    {"N 3 NCOPY 1 [2]  (8)"},
    {"N 1 NETINDICES 1 (6)"},
    {"N 1 NETNAME renamed network"},
    {"N 3 RDN \"{dir}/g.net\" (6)"},
    {"N 9999 RDVXP \"{dir}/all.vxp\"", {}, "N 9999 WRVXP \"{dir}/all.vxp\""},
    {"N 3 SORTLINE 1 (6)"},
    {"N 1 WN \"{dir}/out.net\" 1 (6)"},
    {"N 1 WNC \"{dir}/out.net\" 2 0 (6)", {}, "S 2 COMCLS (6)"},
    {"N 1 WRITER R"},
    {"N 9999 WRVXP \"{dir}/all.vxp\""},
    // Permutations.
    {"P 1 DP  (6)"},
    {"P 3 RENUM 1 1 [50] (6)"},
    {"P 3 RENUMW 1 1 [5] (6)"},
    {"P 2 DP1  (3)"},
    {"P 3 FUNCCOMPPERMPERM 1 1 (6)"},
    {"P 3 FUSEPERM 1 2 (9)"},
    {"P 3 HIEPERM 1 (6)"},
    {"P 3 IDPERM (6)"},
    {"P 3 INVPERM 1 (6)"},
    {"P 3 MAKEVECPERM 2 (6)"},
    {"P 3 MIRRORPERM 1 (6)"},
    {"P 3 MPER 1 (6)"},
    {"P 3 NUMB 1 [2 2] (6)"},
    {"P 1 PERNAME order"},
    {"P 1 PUT 1 3"},
    {"P 3 RCM 1 1 (6)"},
    {"P 3 RDP \"{dir}/p6.per\" (6)"},
    {"P 3 RNDP  (6)"},
    {"P 3 RNDP2M [2] (6)"},
    {"P 1 WP \"{dir}/out.per\" (6)"},
    // Transformations: extraction, shrinking, reordering, cluster vertices.
    {"N 3 CLUSTVERT 1 1 [2] (6)"},
    {"N 4 EXT2M 3 4 [1] [2] (4)", {}, "N 3 RDN \"{dir}/tm.net\" (4)\nC 4 CONSTANTC 1 (4)"},
    {"N 3 EXTS 1 1 1 (3)"},
    {"N 3 REMVERT 1 [2] 1 (5)"},
    {"N 3 REDB 1  (4)"},
    {"N 3 MCCABE 1 2 (4)"},
    {"N 4 FLOWRED 3  (2)", {}, "N 3 RDN \"{dir}/flow.net\" (4)"},
    {"N 3 DEGRED 1 [2,2,0,1] (3)"},
    {"N 3 DEGREDCLS 1 1 [2,3,1,1] (5)"},
    {"N 3 IDENT 1 2 (2)"},
    {"N 3 REOR 1 1 (6)"},
    {"N 3 RNDNF [0,2] (50)"},
    {"N 3 RNDNP 1 1 TRUE (6)"},
    {"N 3 RNDNPINOUT 1 2 (6)"},
    {"N 3 RNDNPUN 3 (3)"},
    {"N 3 PART2MODE 1 1 (10)"},
    {"N 3 PART2MODENET 1 1 0 (10)"},
    {"N 3 RNDNFF [20] (10)"},
    {"N 3 RNDNFS [20] (N)", {"N 3 RNDNFS [20] (6)"}},
    {"N 3 RNDNS  [1,3] (100)"},
    {"N 3 SCALEF  [1 2 50 999999999 5 3.00000 0.20000 0.30000 0.20000] (50)"},
    {"N 3 SMALLWORLD [100, 2, 0.100] (100)"},
    {"N 3 SHR 1 1 [1 ,0,1] (4)"},
    {"N 3 SHRH 1 1  [0] (6)"},
    {"N 4 SHRCOORC 3 1 1 0 (6)", {}, "N 3 SHR 1 1 [1 ,0,1] (4)"},
    {"N 4 SHRCOORH 3 1 1 (6)", {}, "N 3 SHRH 1 1  [0] (6)"},
    {"N 3 VERTCLUST 1 1 [4] (6)"},
    // Time events and networks in time.
    {"N 1 WTIM \"{dir}/out.tim\" (6)", {}, "N 1 ADDTIMEINT 1 1 2 (6)"},
    {"N 3 RDTIM \"{dir}/t.tim\" (6)", {}, "N 1 ADDTIMEINT 1 1 2 (6)\nN 1 WTIM \"{dir}/t.tim\" (6)"},
    {"N 1 ADDTIMEINT 1 1 2 (6)"},
    {"N 4 TIMEALLXXXXXX 1 [1,2,1] (3)", {}, "N 1 ADDTIMEINT 1 1 2 (6)"},
    {"N 4 TIMEALLPARXXX 1 1 [1,2,1] (3)", {}, "N 1 ADDTIMEINT 1 1 2 (6)"},
    {"N 4 TIMEDIFXXXXXX 1 [1,2,1] (3)", {}, "N 1 ADDTIMEINT 1 1 2 (6)"},
    // Vertices 3 [2-1] and 5 [3-1] exist at no time point.
    {"N 3 TIMEINTXXXXXX 1 [1,2,1] (4)", {}, "N 1 ADDTIMEINT 1 1 2 (6)"},
    {"N 3 TIMEINTPARVEC 1 1 1 [1,2,1] (4)", {}, "N 1 ADDTIMEINT 1 1 2 (6)"},
    // Exchange: tab-delimited text and SPSS.
    {"N 1 WTABNET \"{dir}/net.txt\" (6)"},
    // The partition, the vector and the network of the labels.
    {"C 1 WTABCLUVEC \"{dir}/cv.txt\" 0 0 1 V 2 N 1"},
    {"V 2 WTABCLUVEC \"{dir}/v.txt\" 0 2 2 N 2"},
    {"N 1 WRITESPSSNET 1 spss"},
    // Every partition and vector goes to SPSS: the 3-vertex partition 3 is
    // disposed first, since all must have one dimension.
    {"V 1 WRITESPSSVECPAR spss", {}, "C 3 DC1  (3)"},
    // Clusters.
    {"S 1 ADDCLS 2"},
    {"S 1 ADDCLSP 1"},
    {"S 2 CLSADJ 1 3 [5] (1)"},
    {"S 1 CLSNAME members"},
    {"S 2 COMCLS (6)"},
    {"S 1 DELCLS 3"},
    {"S 1 DS  (3)"},
    {"S 1 DS1  (3)"},
    {"S 2 EMPTYCLS  (0)"},
    {"S 2 HIECLS 1 [B [2]] (3)"},
    {"S 2 MCLS 1 [1] (2)"},
    {"S 2 RDS \"{dir}/c.cls\" (3)"},
    {"S 1 WDEFLC \"{dir}/members.net\" (3)"},
    {"S 1 WS \"{dir}/out.cls\" (3)"},
    // Vectors.
    {"V 3 ABS1VEC 1 (6)"},
    {"V 3 ADDCONSTVEC 1 2.5000 (6)"},
    {"V 3 ADDV 1 2 (6)"},
    {"V 3 BETWEEN 1 (6)"},
    {"V 4 CARTPOL 1 2 (6)"},
    {"V 4 CARTPOLN 1 2 (6)"},
    {"V 3 CLOSE 1 [2] (6)"},
    {"V 3 CONSTANTVEC -2.5000 (6)"},
    {"V 3 DIVV 1 2 (6)"},
    {"V 3 DISTRDISTALL 1 (6)"},
    {"V 3 DISTRDISTCLS 1 1 (6)"},
    {"V 5 NEIS 1 1 [1,2] (6)"},
    {"V 1 DV  (6)"},
    {"V 2 DV1  (6)"},
    {"V 3 EXP1VEC 1 (6)"},
    {"V 3 EXTV 1 1 [1] (2)"},
    {"V 3 FUNCCOMPPARTVECT 1 1 (6)"},
    {"V 3 FUNCCOMPPERMVECT 1 1 (6)"},
    {"V 3 FUSEV 1 2 (12)"},
    {"V 1 INFO2VEC 1 2 (6)"},
    {"V 1 INFOVEC1 1 1  3 1 #3"},
    {"V 1 INFOVEC2 1 3 1 #3"},
    {"V 3 INV1VEC 1 (6)"},
    {"V 4 LINREG 1 2 (6)"},
    {"V 3 LN1VEC 1 (6)"},
    {"V 3 MAKEPERMVEC 1 (6)"},
    {"V 3 MAXV 1 2 (6)"},
    {"V 3 MINV 1 2 (6)"},
    {"V 3 MUL1VEC 1 by -1.5000 (6)"},
    {"V 3 MULV 1 2 (6)"},
    {"V 3 MVEC 1 (6)"},
    {"V 3 NORMAX1VEC 1 (6)"},
    {"V 3 NORSUM1VEC 1 (6)"},
    {"V 4 POLCART 1 2 (6)"},
    {"V 4 POLCARTN 1 2 (6)"},
    {"V 3 POWER1VEC 1 to 2.0000 (6)"},
    {"V 1 PUT 2                       7.500000"},
    {"V 3 RDV \"{dir}/v1.vec\" (6)"},
    {"V 3 REORVECT 1 1 (6)"},
    {"V 0 REPEATRESULTS 0"},
    {"V 3 REPEATVEC COMP 2 (2)", {}, "C 4 COMP 1 [2] [1] (6)\nV 0 REPEATRESULTS 0\nV 0 REPEATRESULTS 1"},
    {"V 3 SHRV 1 1 [0,1] (4)"},
    {"V 3 SQRT1VEC 1 (6)"},
    {"V 3 STAND1VEC 1 (6)"},
    {"V 3 SUBV 1 2 (6)"},
    {"V 3 TRUNC1VEC 1 (6)"},
    {"V 1 VECNAME values"},
    {"V 1 WV \"{dir}/out.vec\" 0 (6)"},
    // Structure: periodic components, line values, citation weights, the critical
    // path, islands, tours and orderings, fragments, vectors over networks.
    {"C 4 COMPPER 1 [1] (6)"},
    {"N 1 INFOLINES 1 1.5 2.5"},
    {"N 3 RECODEN 1 1 \"1.5\" (6)"},
    {"N 1 INFOMULNET 1 (6)"},
    {"C 4 ISLANDSLW2 1 [2,4,1] (6)"},
    {"N 5 CPM 2 L D (6)"},
    {"C 4 FRAGNSNL  2 2 FALSE FALSE TRUE TRUE FALSE FALSE 1 FALSE TRUE (6)"},
    {"C 4 FRAGSNL  2 2 TRUE FALSE FALSE FALSE FALSE TRUE 1 TRUE FALSE (6)"},
    {"C 4 FRAGNSL  2 2 1 2 FALSE FALSE TRUE TRUE TRUE FALSE 1 FALSE TRUE (6)"},
    {"C 4 FRAGSL  2 2 1 1 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE (6)"},
    {"P 3 SERIAT1M 1 1 [10] (6)"},
    {"P 3 TSP 1 1 [2,10000,1,10000,-5] (6)"},
    {"P 3 CLUMPING1M 2 1 (6)"},
    {"P 4 SERIAT2M 3 3 [5] (4)", {}, "N 3 RDN \"{dir}/tm.net\"\nP 3 IDPERM (4)"},
    {"P 4 CLUMPING2M 3 3 (4)", {}, "N 3 RDN \"{dir}/tm.net\"\nP 3 IDPERM (4)"},
    {"V 3 CITSPC 2 0 1 (6)"},
    {"V 3 CITSPLC 2 1 0 (6)"},
    {"V 3 CITSPNP 2 3 1 (6)"},
    {"C 4 ISLANDSLW1 1 [1,6,0] (6)"},
    {"C 4 ISLANDSVW2 1 1 [1,3] (6)"},
    {"C 4 ISLANDSVW1 1 2 [2,2] (6)"},
    {"V 3 VECSUM 1 1 [2] FALSE (6)"},
    {"V 3 VECMIN 1 1 [0] TRUE (6)"},
    {"V 3 VECMAX 1 2 [1] FALSE (6)"},
    {"V 3 LINESUM 1 [2] (6)"},
    {"V 3 LINEMIN 1 [0] (6)"},
    {"V 3 LINEMAX 1 [1] (6)"},
    {"V 3 GETLOOPS 1 (6)"},
    {"V 3 PCORE 1 3 (6)"},
    {"V 4 CLUSTCOEFF 2 (6)"},
    {"V 4 CLUSTC2 2 (6)"},
    {"V 3 STRHOLES 1 (6)"},
    {"V 3 GETCOORD 1 [2] (6)"},
    {"V 3 GETALLCOORD 1 (6)"},
    {"V 3 CENTERS 1 w u"},
    {"V 3 NETVEC 1 1 [2] (6)"},
    {"V 3 HARMFUNC 1 1 1 1 [2] FALSE TRUE (6)"},
    {"V 5 GENETIC 2 1 (6)"},
    {"C 4 DIFFUS 1 1 1 (6)"},
    {"C 4 BALANCE 1 2 [10 0.500 0 1 0 0] (6)"},
    {"C 4 BALANCE1M 1 2 [10 0.500 1 1 0 0.01000] (6)"},
    {"C 4 BALANCE1P 1 2 [10 0.300 0 1 0 0.01000] (6)"},
    {"C 5 BALANCE2M 3 4 [5 0.500 1 1 1 0.01000] (4)", {}, "N 3 RDN \"{dir}/tm.net\" (4)\nC 4 RDC \"{dir}/tm.clu\" (4)"},
    {"N 3 VECNET1 1 1 (6)"},
    {"N 3 VECNET0 2 1 (6)"},
    {"N 4 VEC2MNET0 3 3 (4)", {}, "N 3 RDN \"{dir}/tm.net\"\nV 3 CONSTANTVEC 2 (2)"},
    {"N 4 VEC2MNET1 3 3 (4)", {}, "N 3 RDN \"{dir}/tm.net\"\nV 3 CONSTANTVEC 2 (2)"},
    {"N 3 VEC2MROW 1 (7)"},
    {"N 3 VEC2MCOL 2 (7)"},
    {"N 3 PUTCOORD 1 1 [4,1] (6)"},
    {"N 3 PUTLOOPSA 1 1 1 (6)"},
    {"N 1 PUTLOOPSE 2 1 0 (6)"},
    {"N 3 NETVECT 1 1 2 3 1 (6)"},
    {"N 3 REMLINCLUVLOWER 1 1 3 [1] (6)", {}, "V 3 CONSTANTVEC 1.5 (3)"},
    {"N 1 REMLINCLUVHIGHER 1 1 3 [0] (6)", {}, "V 3 CONSTANTVEC 1.5 (3)"},
};

// gtest shows a case by its line.
void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.line; }

// "<kind> <KEYWORD>" of a command line.
std::string KeywordOfLine(std::string_view line) {
  std::size_t pos = 0;
  std::string kind = NextToken(line, pos);
  NextToken(line, pos);
  return kind + " " + NextToken(line, pos);
}

// The text with each "{dir}" (`from`) replaced by the folder (`to`).
std::string InFolder(std::string text, const std::string& to, const std::string& from = "{dir}") {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

TEST(LoggedKeywords, EveryReplayedKeywordHasItsCase) {
  MacroInterpreters rows;
  RegisterMacroLines(rows);
  std::set<std::string> cased;
  for (const KeywordCase& c : kCases) {
    const std::string k = KeywordOfLine(c.line);
    EXPECT_TRUE(cased.insert(k).second) << "two cases for " << k;
    EXPECT_NE(std::find(std::begin(kLoggedKeywords), std::end(kLoggedKeywords), k),
              std::end(kLoggedKeywords))
        << "the case \"" << c.line << "\" is of a keyword that tests/common/logged_keywords.h "
        << "does not list";
  }
  for (std::string_view k : kLoggedKeywords) {
    const Keyword s = Split(k);
    if (rows.Knows(s.kind, s.word)) {
      EXPECT_TRUE(cased.count(std::string(k)))
          << k << " is replayed but has no case in kCases (tests/replay/keywords_test.cpp)";
    }
  }
}

// The fixture's objects in a folder of the test's own, the drawing window
// without Qt, the log restarted after them.
class KeywordFixture : public test::FolderTest {
 protected:
  void SetUp() override {
    st.VertexDataKept = KeepsVertexData();
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(VEXAL_TEST_DATA "/keywords"))
      fs::copy_file(e.path(), dir / e.path().filename());
    PrepareFolder();
    settings.main.LocateRGui = "R";
    settings.main.LocateSPSS = "spss";
    hooks.settings = &settings;
    hooks.drawing = &window.session;
    for (const char* line :
         {"N 1 RDN \"{dir}/g.net\"", "N 2 RDN \"{dir}/dag.net\"", "C 1 RDC \"{dir}/p1.clu\"",
          "C 2 RDC \"{dir}/p2.clu\"", "C 3 RDC \"{dir}/p3.clu\"", "P 1 RDP \"{dir}/p6.per\"",
          "P 2 RDP \"{dir}/p3.per\"", "V 1 RDV \"{dir}/v1.vec\"", "V 2 RDV \"{dir}/v2.vec\"",
          "S 1 RDS \"{dir}/c.cls\"", "H 1 RDH \"{dir}/h.hie\""})
      ASSERT_TRUE(Run(line)) << line;
    // The first network, partition, vector and permutation are current.
    ASSERT_TRUE(Run("E 1 DRAW 1 1 0 0 0"));
    ASSERT_TRUE(Run("P 1 PUT 1 2"));
  }

  bool Run(const char* line) {
    return RunMacroFile(st, rows, "", MacroOffsets{}, InFolder(line, dir.string()), &hooks);
  }
  // False: the edition without vertex data.
  virtual bool KeepsVertexData() const { return true; }
  // Changes the fixture's files before they are read.
  virtual void PrepareFolder() {}
  // What the replay of a case logs.
  std::vector<std::string> Expected(const KeywordCase& c) const {
    std::vector<std::string> out;
    for (const std::string& e : c.expected.empty() ? std::vector<std::string>{c.line} : c.expected)
      out.push_back(InFolder(e, dir.string()));
    return out;
  }
  // The lines a case needs before its own (unlogged), e.g. making a file.
  // `mustSucceed`: a line that fails fails the test.
  bool RunBefore(const KeywordCase& c, bool mustSucceed = true) {
    if (c.before == nullptr) return true;
    const std::string before = c.before;
    for (std::size_t start = 0, end; start < before.size(); start = end + 1) {
      end = std::min(before.find('\n', start), before.size());
      const std::string line = before.substr(start, end - start);
      if (!Run(line.c_str())) {
        if (mustSucceed) ADD_FAILURE() << line;
        return false;
      }
    }
    return true;
  }

  // The command lines of the log: neither header, "Msg" nor empty lines.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    bool header = true;
    for (std::string line; const std::string& l : Lines(Log())) {
      line = l;
      if (header) {
        header = !line.empty();
        continue;
      }
      if (!line.empty() && line.rfind("Msg ", 0) != 0) out.push_back(line);
    }
    return out;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(text.substr(start, end - start - (end > start && text[end - 1] == '\r')));
    return out;
  }

  // The rows hold no program state: one registry serves every fixture.
  static const MacroInterpreters& Rows() {
    static const MacroInterpreters rows = [] {
      MacroInterpreters r;
      RegisterMacroLines(r);
      return r;
    }();
    return rows;
  }
  const MacroInterpreters& rows = Rows();
  WindowSettings settings;
  test::FakeDrawingWindow window{st};
  MacroHooks hooks;
};

class KeywordReplay : public KeywordFixture, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(KeywordReplay, ReplaysWithoutQuestionsAndLogsOnce) {
  const KeywordCase& c = GetParam();
  ASSERT_TRUE(RunBefore(c));
  ASSERT_TRUE(WriteSessionLogHeader(st));  // the log holds the case alone
  const std::size_t messages = p.messages.size();
  bool ok = false;
  try {
    ok = Run(c.line);
  } catch (const ScriptedPlatform::Unanswered& e) {
    FAIL() << "the replay of \"" << c.line << "\" asked: " << e.what();
  }
  EXPECT_TRUE(ok) << c.line;
  EXPECT_TRUE(p.queries.empty() && p.fileDialogs.empty()) << "a question was asked";
  for (std::size_t k = messages; k < p.messages.size(); ++k)
    ADD_FAILURE() << "message: " << p.messages[k].text;
  EXPECT_EQ(Commands(), Expected(c));
}

// A fixture of its own for one replay of a log: the same objects, made in
// the same order, so that the log's numbers name the same objects again.
class FreshKeywordFixture : public KeywordFixture {
 public:
  FreshKeywordFixture() { SetUp(); }
  void TestBody() override {}
  std::string Folder() const { return dir.string(); }
  // The command lines that replaying `lines` as a log file logs, after the
  // case's own lines before them. `otherCurrent`: the last network,
  // partition, permutation, vector, cluster and hierarchy are current when
  // the replay starts, so that a line that used a current object it does
  // not name works on another one.
  // `workIn`: the working folder of the replay (where files named without
  // a folder go), when not the fixture's own.
  std::vector<std::string> Replay(const KeywordCase& c, const std::vector<std::string>& lines,
                                  bool otherCurrent = false, const std::filesystem::path& workIn = {}) {
    if (!RunBefore(c) || !WriteSessionLogHeader(st)) return {"(not run)"};
    if (!workIn.empty()) st.WorkingDirectory = workIn.string();
    if (otherCurrent) {
      st.CurrentNetwork = st.Networks.back().get();
      st.CurrentPartition = st.Partitions.back().get();
      st.CurrentPermutation = st.Permutations.back().get();
      st.CurrentVector = st.Vectors.back().get();
      st.CurrentCluster = st.Clusters.back().get();
      st.CurrentHierarchy = st.Hierarchies.back().get();
    }
    std::string log;
    for (const std::string& l : lines) log += l + "\r\n";
    test::WriteFile(dir / "again.log", log);
    if (!RunMacroFile(st, rows, Path("again.log"), MacroOffsets{}, {}, &hooks)) {
      ADD_FAILURE() << "the replay failed";
    }
    return Commands();
  }
};

// The files of a folder and its subfolders (the session log aside), by
// their names within it; `fixture`, the folder of the fixture whose objects
// wrote them, is "{dir}" in their text (the objects' names hold it).
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir, const std::string& log,
                                               const std::string& fixture) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path() != std::filesystem::path(log))
      out[std::filesystem::relative(e.path(), dir).string()] = InFolder(test::ReadFile(e.path()), "{dir}", fixture);
  return out;
}

// A session replayed from its own log, and that replay's log replayed in
// turn, logs the same command lines and writes the same files: every line
// writes itself once into the new log, so that no generation holds a line
// more than the one before, and names every object it used, so that a
// replay that starts with other objects current works on the same ones.
TEST_P(KeywordReplay, ItsLogReplaysToTheSameLinesAndFiles) {
  const KeywordCase& c = GetParam();
  ASSERT_TRUE(RunBefore(c));
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const std::map<std::string, std::string> before = FolderFiles(dir, st.log.FileName(), dir.string());
  ASSERT_TRUE(Run(c.line));
  const std::vector<std::string> first = Commands();
  // What the line wrote: each replay must write it again.
  std::map<std::string, std::string> written;
  for (const auto& [name, bytes] : FolderFiles(dir, st.log.FileName(), dir.string())) {
    const auto was = before.find(name);
    if (was == before.end() || was->second != bytes) written[name] = bytes;
  }
  std::vector<std::string> lines = first;
  for (int generation = 2; generation <= 3; ++generation) {
    SCOPED_TRACE("generation " + std::to_string(generation));
    for (const auto& [name, bytes] : written) {
      const auto was = before.find(name);
      if (was == before.end()) std::filesystem::remove(dir / name);
      else test::WriteFile(dir / name, was->second);
    }
    FreshKeywordFixture fresh;
    lines = fresh.Replay(c, lines, generation == 3, dir);
    EXPECT_EQ(lines, first);
    // The replay's objects are named after its own folder, its files after this one.
    std::map<std::string, std::string> now = FolderFiles(dir, st.log.FileName(), fresh.Folder());
    for (auto& [name, bytes] : now) bytes = InFolder(bytes, "{dir}", dir.string());
    for (const auto& [name, bytes] : written) {
      const auto again = now.find(name);
      if (again == now.end()) ADD_FAILURE() << name << " is not written again";
      else if (again->second != bytes) {
        const auto at = std::mismatch(bytes.begin(), bytes.end(), again->second.begin(), again->second.end());
        const std::size_t from = static_cast<std::size_t>(at.first - bytes.begin());
        ADD_FAILURE() << name << " is written otherwise from byte " << from << ": \""
                      << bytes.substr(from, 60) << "\" now \"" << again->second.substr(from, 60) << "\"";
      }
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<KeywordCase>& info) {
  std::string name = KeywordOfLine(info.param.line);
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLoggedKeyword, KeywordReplay, ::testing::ValuesIn(kCases), CaseName);

// The edition without vertex data replays the same lines. Rows that need
// vertex labels, shapes or coordinates (the layouts and pictures among them,
// which the edition lacks) fail with a message saying so and log nothing;
// the others replay and log. Nothing asks, nothing escapes, and no line
// passes or fails without saying why.
class KeywordReplayWithoutVertexData : public KeywordReplay {
 protected:
  bool KeepsVertexData() const override { return false; }
};

TEST_P(KeywordReplayWithoutVertexData, ReplaysOrSaysWhyNot) {
  const KeywordCase& c = GetParam();
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const std::size_t messages = p.messages.size();
  bool ok = false;
  std::size_t logged = 0;
  try {
    ok = RunBefore(c, false);
    logged = Commands().size();
    ok = ok && Run(c.line);
    // A line that succeeds has done what it logs.
    if (ok) {
      EXPECT_GT(Commands().size(), logged) << "nothing done, nothing said";
    }
  } catch (const ScriptedPlatform::Unanswered& e) {
    FAIL() << "the replay of \"" << c.line << "\" asked: " << e.what();
  }
  EXPECT_TRUE(p.queries.empty() && p.fileDialogs.empty()) << "a question was asked";
  if (ok) {
    for (std::size_t k = messages; k < p.messages.size(); ++k)
      ADD_FAILURE() << "message: " << p.messages[k].text;
    return;
  }
  ASSERT_GT(p.messages.size(), messages);
  EXPECT_EQ(p.messages[messages].text, "Network with vertex records needed!");
  EXPECT_EQ(Commands().size(), logged);
}

INSTANTIATE_TEST_SUITE_P(EveryLoggedKeyword, KeywordReplayWithoutVertexData, ::testing::ValuesIn(kCases),
                         CaseName);

// The same lines on networks without lines (their vertices kept): a line
// either does its work and logs it, or fails with a message of its own
// before the run's closing warning; none passes for done without a word.
// (A question, as the endless firing of a Petri net asks, is a word too.)
class KeywordReplayWithoutLines : public KeywordReplay {
 protected:
  void PrepareFolder() override {
    for (const char* name : {"g.net", "dag.net", "tm.net", "petri.net", "flow.net"}) {
      std::string text = test::ReadFile((dir / name).string());
      text.erase(std::min(text.find("*Arcs"), text.find("*Edges")));
      test::WriteFile(dir / name, text);
    }
  }
};

TEST_P(KeywordReplayWithoutLines, DoneOrSaysWhyNot) {
  const KeywordCase& c = GetParam();
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const std::size_t messages = p.messages.size();
  try {
    if (RunBefore(c, false)) {
      const std::size_t logged = Commands().size();
      if (Run(c.line)) {
        EXPECT_GT(Commands().size(), logged) << "nothing done, nothing said";
        return;
      }
    }
  } catch (const ScriptedPlatform::Unanswered&) {
    return;
  }
  ASSERT_GE(p.messages.size(), messages + 2) << "failed without saying why";
  EXPECT_NE(p.messages[messages].text, "Abnormal termination of running macro file!");
}

INSTANTIATE_TEST_SUITE_P(EveryLoggedKeyword, KeywordReplayWithoutLines, ::testing::ValuesIn(kCases),
                         CaseName);

// Repeat Last Command makes one vector per result name of the line's keyword
// and fills vector r from CommandResults[r]: each worker that yields results
// must fill them in that order, and anew on every run (a value left from the
// run before would go into the vectors unnoticed). Every keyword of the
// table, on the fixture: figures that can be checked by hand (components,
// counts, the diameter 2 -> 3 -> 1 -> 4 -> 5 -> 6, the triad census summing to
// 20, the standard deviation of v1 over its 6 values), the others as the
// report prints them; -999999999 where the measure does not apply (multiple
// lines, lines that are not all unit edges, loops for the second density).
// NaN: filled, but not pinned here.
TEST_F(KeywordFixture, ResultYieldingRowsFillTheResultsInTheOrderRepeatNamesThem) {
  constexpr double kNone = -999999999, kAny = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* keyword;  // of a case in kCases
    std::vector<double> results;
  } cases[] = {
      {"DEGC", {kNone}},
      {"CLOSE", {0.33019481}},
      {"HUBSAUTH", {kNone}},
      {"BETWEEN", {0.29}},
      {"DIAMETER", {5}},
      {"NETINDICES", {0.42857}},
      {"INFO2VEC", {0.87879}},
      {"FRAGNSNL", {1}},
      {"CORE", {3}},
      {"DEP", {3}},
      {"COMPPER", {kAny}},
      {"BIC", {4}},
      {"CPM", {2}},
      {"MAXF1C", {2}},
      {"SHP1C", {2}},
      {"ISLANDSLW2", {kAny}},
      {"ISLANDSVW2", {kAny}},
      {"INFOMULNET", {1}},
      {"INFO2CLU1", {0.57735027, 0.12895094, 0.33333333, 0.17376534, -0.25}},
      {"INFO2CLU2", {-0.28571429}},
      {"INFOCLU1", {0, 3}},
      {"INFOHIE", {6, 6}},
      {"COMP", {1, 6, 1}},
      {"DISTRDISTALL", {2.13636, 5}},
      {"CLUSTCOEFF", {0, 0}},
      {"INFOVEC1", {1, 6.5, 21.5 / 6, 3.5, 1.8352, 1.125, 1.25, 6.125, 6.3125}},
      {"INFONET", {6, 6, 2, 10.0 / 36, kNone, 16.0 / 6}},
      {"TRIADS", {2, 9, 4, 0, 0, 0, 2, 2, 0, 1, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    const KeywordCase* sample = nullptr;
    for (const KeywordCase& k : kCases)
      if (KeywordOfLine(k.line).substr(2) == c.keyword) sample = &k;
    ASSERT_NE(sample, nullptr);
    ASSERT_EQ(RepeatResultNames(sample->line).size(), c.results.size()) << sample->line;
    ASSERT_TRUE(RunBefore(*sample));
    st.CommandResults.fill(-12345.5);
    ASSERT_TRUE(Run(sample->line));
    for (std::size_t r = 0; r < c.results.size(); ++r) {
      SCOPED_TRACE(RepeatResultNames(sample->line)[r]);
      EXPECT_NE(st.CommandResults[r], -12345.5) << "not filled";
      if (!std::isnan(c.results[r])) { EXPECT_NEAR(st.CommandResults[r], c.results[r], 5e-5); }
    }
  }
}

// Under Macro > Play the rows offer the values of their line for change (a
// cancelled question fails the line and makes nothing); the new values are
// what the worker logs.
TEST_F(KeywordFixture, MacroPlayOffersTheLinesValues) {
  const struct {
    const char* line;
    const char* answer;  // nullptr: Cancel
    const char* logged;  // nullptr: the line fails
  } cases[] = {
      {"N 3 NCOPY 1 [2]  (8)", "3", "N 3 NCOPY 1 [3]  (9)"},
      {"N 3 NCOPY 1 [2]  (8)", nullptr, nullptr},
      {"C 4 BIN 1 [?] (6)", "1 3", "C 4 BIN 1 [1,3] (6)"},
      {"V 3 MUL1VEC 1 by -1.5000 (6)", "2", "V 3 MUL1VEC 1 by 2.0000 (6)"},
      {"S 2 HIECLS 1 [B [2]] (3)", "D [2.5]", "S 2 HIECLS 1 [D [2.5]] (3)"},
      {"S 2 HIECLS 1 [B [2]] (3)", nullptr, nullptr},
  };
  st.PlayingMacroFile = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::size_t networks = st.Networks.size(), clusters = st.Clusters.size();
    if (c.answer != nullptr) p.AnswerText(c.answer);
    else p.AnswerCancel();
    EXPECT_EQ(Run(c.line), c.logged != nullptr);
    EXPECT_EQ(p.PendingAnswers(), 0u);
    if (c.logged != nullptr) {
      EXPECT_EQ(Commands(), std::vector<std::string>{c.logged});
    } else {
      EXPECT_TRUE(Commands().empty());
      EXPECT_EQ(st.Networks.size(), networks);
      EXPECT_EQ(st.Clusters.size(), clusters);
    }
  }
}

// The inline edits write the line as read but with the number of the object
// in this run: replayed after other objects were made, their lines still
// name the objects they changed, so the new log replays to the same edits.
TEST_F(KeywordFixture, InlineEditsLogTheNumbersOfThisRun) {
  ASSERT_NE(CreateEmptyCluster(st), nullptr);
  ASSERT_TRUE(WriteSessionLogHeader(st));
  MacroOffsets shifted{};
  shifted[static_cast<int>(MacroRole::Partition)] = 1;
  shifted[static_cast<int>(MacroRole::Vector)] = 1;
  shifted[static_cast<int>(MacroRole::Cluster)] = 1;
  for (const char* line : {"C 1 PUT 2 7", "V 1 PUT 3 -1.5", "S 1 ADDCLS 6", "S 1 ADDCLS 4",
                           "S 1 DELCLS 6"})
    ASSERT_TRUE(RunMacroFile(st, rows, "", shifted, line, &hooks)) << line;
  EXPECT_EQ(st.Partitions[1]->p[2], 7);
  EXPECT_DOUBLE_EQ(st.Vectors[1]->p[3], -1.5);
  EXPECT_EQ(st.Clusters[1]->dimen, 1);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"C 2 PUT 2 7", "V 2 PUT 3 -1.5", "S 2 ADDCLS 6",
                                                  "S 2 ADDCLS 4", "S 2 DELCLS 6"}));
}

// Lines with missing or malformed fields, objects that do not exist, files
// that cannot be read: a message, the line fails (a file run stops there),
// nothing is made or logged and nothing made before is lost.
TEST_F(KeywordFixture, BadLinesFailWithAMessageAndChangeNothing) {
  const struct {
    const char* line;
    const char* message;  // the beginning of the first message shown
  } cases[] = {
      {"H 1 CHNAME A,B (6)", "Incomplete macro line ([<old name>,<new name>] missing)"},
      {"H 1 CHTYPE [A [1] 2] (6)", "Incomplete macro line ([<name>,<type>] missing)"},
      {"H 1 CHTYPE [nowhere,1] (6)", "Node nowhere not found!"},
      {"H 1 CHTYPE [A [1],7] (6)", "Type of node must be 0, 1, 2 or 3!"},
      {"H 9 CHNAME [A [1],x] (6)", "No hierarchy 9"},
      {"S 2 HIECLS 1 [nowhere] (0)", "Cluster nowhere not found!"},
      {"N 9999 RDVXP \"{dir}/none.vxp\"", "Cannot open file"},
      {"N 3 ADDLABNET 1 \"{dir}/none.net\" 1 (6)", "Cannot open file"},
      {"N 3 ADDLABNET 7 \"{dir}/labels.net\" 1 (6)", "No network 7"},
      {"N 3 EXT 1 9 [1] 1 (4)", "No partition 9"},
      {"N 3 EXT 1 1 (4)", "Incomplete macro line"},
      {"N 3 SORTLINE 7 (6)", "No network 7"},
      {"E 1 ADDE [1,99] (6)", "Vertex number out of range!"},
      {"E 1 CHVALE [5] (6)", "Incomplete macro line"},
      {"C 4 ADDP 1 3 (6)", "Partitions must be of same dimensions!"},
      {"C 4 MAKEVECPAR 1 (6)",
       "Incomplete macro line (thresholds in [ ] missing): C 4 MAKEVECPAR 1 (6)"},
      {"C 4 MAKEVECPAR 1 [2.5 4.5 (6)",
       "Incomplete macro line (thresholds in [ ] missing): C 4 MAKEVECPAR 1 [2.5 4.5 (6)"},
      {"V 3 ADDV 1 9 (6)", "No vector 9"},
      {"C 4 COLORN 1 2 (6)", "Network and Permutation of equal size needed!"},
      {"N 3 RINGS3 1 [2,1] (6)", "There are (some) edges in the network. Transform them to arcs first!"},
      {"N 3 RINGS4 2 [7,1] (6)", "There are (some) arcs in the network. Transform them to edges first!"},
      {"C 8 BROKERAGE 1 3 (6)", "Network and Partition of equal size needed!"},
      {"C 4 COLORE 1 1 3 (6)", "Network, Partition and Permutation of equal size needed!"},
      {"C 4 DEGCOL 1 3 1 [2] (6)", "Network and Partition must be of equal size!"},
      {"C 4 LEADERC 3 1 (6)", "Network and Partition of equal size needed!"},
      {"V 3 FOO 1 (6)", "Unknown command: V 3 FOO 1 (6)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::size_t counts[] = {st.Networks.size(), st.Partitions.size(),
                                  st.Vectors.size(),  st.Clusters.size(),
                                  st.Hierarchies.size()};
    const std::size_t shown = p.messages.size();
    EXPECT_FALSE(Run(c.line));
    ASSERT_GT(p.messages.size(), shown);
    EXPECT_EQ(p.messages[shown].text.rfind(InFolder(c.message, dir.string()), 0), 0u)
        << p.messages[shown].text;
    EXPECT_TRUE(Commands().empty());
    const std::size_t after[] = {st.Networks.size(), st.Partitions.size(), st.Vectors.size(),
                                 st.Clusters.size(), st.Hierarchies.size()};
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(after)));
  }
}


// A spectral layout whose ranks have no eigenvalue says so in its report,
// places nothing and logs its line; the run goes on with the next line.
TEST_F(KeywordFixture, ASpectralLayoutThatPlacesNothingLetsTheRunGoOn) {
  test::WriteFile(dir / "eigen.mcr", "E 1 EIGEN 33 34 0 n 0\r\nC 4 COMP 1 [2] [1] (6)\r\n");
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const double x = st.Networks[0]->vd[1].x;
  const std::size_t shown = p.messages.size();
  EXPECT_TRUE(RunMacroFile(st, rows, Path("eigen.mcr"), MacroOffsets{}, {}, &hooks));
  for (std::size_t k = shown; k < p.messages.size(); ++k) ADD_FAILURE() << "message: " << p.messages[k].text;
  EXPECT_EQ(Commands(), (std::vector<std::string>{"E 1 EIGEN 0 33 34 n 0", "C 4 COMP 1 [2] [1] (6)"}));
  EXPECT_EQ(st.Networks[0]->vd[1].x, x);
  const auto& report = st.report.Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "Selected eigenvalue does not exist!"), report.end());
}

// Rows refuse what their menu items refuse, with the item's message, and a
// row that stops a run says why: the first message names the cause (the
// abnormal termination follows it); nothing is made or logged.
TEST_F(KeywordFixture, RowsRefuseWhatTheirMenuItemsRefuseAndSayWhy) {
  test::WriteFile(dir / "zero.cls", "0\r\n2\r\n");
  const struct {
    const char* before;  // run first; nullptr: nothing
    const char* line;
    const char* message;  // the beginning of the first message shown
  } cases[] = {
      {"N 3 RDN \"{dir}/tm.net\" (4)", "N 4 TRAN 3 (4)", "Selected network is not a 1-Mode network!"},
      {nullptr, "N 3 TRAN2M 1 (6)", "Selected network is not a 2-Mode network!"},
      {nullptr, "N 3 2MODE1MODESIMPLE 1 1 (6)", "2-Mode Network needed!"},
      {nullptr, "N 3 EXT2M 1 3 [1] [2] (6)", "Network and Partition of equal size needed!"},
      {nullptr, "N 3 REMLINVALVERT 1 1 2 0 (6)", "Network must be directed!"},
      {"S 2 RDS \"{dir}/zero.cls\" (2)", "N 3 EXTS 1 2 1 (2)", "Vertex number in Cluster too big!"},
      {nullptr, "N 3 DLOOPS 2 (6)", "No loops!"},
      {nullptr, "N 3 SIMPLS 2 (6)", "No multiple lines!"},
      {"C 4 COLORN 2 1 (6)", "C 5 COLORE 2 1 4 (6)", "Coloring is OK!"},
      {nullptr, "P 3 SERIAT1M 1 1 [0] (6)",
       "Maximum number of repetitions must be at least 1: P 3 SERIAT1M 1 1 [0] (6)"},
      {nullptr, "P 3 SERIAT2M 1 1 [5] (6)", "Selected network is not a 2-Mode network!"},
      {nullptr, "P 3 CLUMPING1M 1 2 (6)", "Network and initial Permutation needed!"},
      // A repetition count the Options panel refuses is refused here too, not
      // run as 5 repetitions.
      {nullptr, "C 4 BALANCE1M 1 2 [-5 0.500 1 1 0 0.01000] (6)",
       "Number of repetitions must be between 0 and 10000000!"},
      // Time events files and networks in time only of elements with time
      // records, as the File and Net menus check them first; records are
      // not added twice.
      {nullptr, "N 1 WTIM \"{dir}/n1.tim\" (6)", "Vertex 1 does not have valid time record!"},
      {nullptr, "N 4 TIMEALLXXXXXX 1 [1,2,1] (3)", "Vertex 1 does not have valid time record!"},
      {"N 1 ADDTIMEINT 1 1 2 (6)", "N 1 ADDTIMEINT 1 1 2 (6)", "There are already time records in the network!"},
      // Words and numbers no writer logs: the operand that is none of its
      // row's, and what the row takes there.
      {nullptr, "N 5 CPM 2 X D (6)", "L or 1 is needed instead of \"X\": N 5 CPM 2 X D (6)"},
      {nullptr, "V 3 CITSPC 2 7 1 (6)", "A whole number from 0 to 3 is needed instead of \"7\": V 3 CITSPC"},
      {nullptr, "E 1 SVG 1 0 0 0 0 \"{dir}/pic.svg\" 0 0",
       "A whole number from 1 to 8 is needed instead of \"0\": E 1 SVG"},
      {nullptr, "N 5 NORM12 1 1 (6)", "Diagonal elements should not be 0!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    if (c.before != nullptr) {
      ASSERT_TRUE(Run(c.before));
    }
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::size_t counts[] = {st.Networks.size(), st.Partitions.size(), st.Permutations.size(),
                                  st.Vectors.size()};
    const std::size_t shown = p.messages.size();
    EXPECT_FALSE(Run(c.line));
    ASSERT_GT(p.messages.size(), shown + 1);
    EXPECT_EQ(p.messages[shown].text.rfind(InFolder(c.message, dir.string()), 0), 0u)
        << p.messages[shown].text;
    EXPECT_EQ(p.messages.back().text, "Abnormal termination of running macro file!");
    EXPECT_TRUE(Commands().empty());
    const std::size_t after[] = {st.Networks.size(), st.Partitions.size(), st.Permutations.size(),
                                 st.Vectors.size()};
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(after)));
  }
}

// The menus reach the energy layouts only through a drawing, which the Draw
// commands refuse above "Max. vertices to draw". A replayed layout line on
// such a network gives the Draw commands' warning and fails, so that a run
// does not pass for having made the layout: nothing moves, nothing is logged.
TEST_F(KeywordFixture, EnergyLayoutsAboveTheDrawingLimitSayWhyAndFail) {
  st.options.MaxDrawVertices = 5;  // the fixture's network has 6 vertices
  const std::string warning =
      "If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
      "Options/ReadWrite.\nCurrent max. number of vertices is 5.";
  for (const char* line : {"E 1 KAMADA", "E 1 FRUCHT", "E 1 FRUCHT3D", "E 1 KAMADACOMP"}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    std::vector<double> before;
    for (const datav& d : st.Networks[0]->vd) before.insert(before.end(), {d.x, d.y, d.z});
    const std::size_t shown = p.messages.size();
    EXPECT_FALSE(Run(line));
    ASSERT_EQ(p.messages.size(), shown + 2);
    EXPECT_EQ(p.messages[shown].text, warning);
    EXPECT_EQ(p.messages.back().text, "Abnormal termination of running macro file!");
    EXPECT_TRUE(Commands().empty());
    std::vector<double> after;
    for (const datav& d : st.Networks[0]->vd) after.insert(after.end(), {d.x, d.y, d.z});
    EXPECT_EQ(after, before);
  }
  // Within the limit the same lines lay out and log themselves.
  st.options.MaxDrawVertices = 6;
  ASSERT_TRUE(WriteSessionLogHeader(st));
  EXPECT_TRUE(Run("E 1 FRUCHT"));
  EXPECT_EQ(Commands(), std::vector<std::string>{"E 1 FRUCHT"});
}

// Every real operand is read by one rule: a word that is no number, or an
// infinity or NaN where the command needs a finite number, fails the line
// with a message naming it, instead of being read as 0 or turning every
// coordinate into NaN; nothing is made, changed or logged.
TEST_F(KeywordFixture, RealOperandsThatAreNoFiniteNumbersAreRefused) {
  constexpr const char* kNumber = "A number is needed instead of ";
  constexpr const char* kFinite = "A finite number is needed instead of ";
  const struct {
    const char* line;
    const char* message;  // kNumber or kFinite
    const char* token;
  } cases[] = {
      {"E 1 ROTATELAYOUT nan", kFinite, "nan"},
      {"E 1 RESIZELAYOUT inf 1 1", kFinite, "inf"},
      {"E 1 TRANSLATELAYOUT 0.1 x 0", kNumber, "x"},
      {"E 1 ROT3D 0 0 1 36 -Inf", kFinite, "-Inf"},
      {"E 1 VRML 1 0 0 \"{dir}/scene.wrl\" inf 2.000", kFinite, "inf"},
      {"E 1 CHVALE [5,6,1, 1.0000, nan] (6)", kFinite, "nan"},
      {"N 3 ADDLINVAL 1 nan 1 (6)", kFinite, "nan"},
      {"N 3 MULLINVAL 1 by inf 1 (6)", kFinite, "inf"},
      {"N 3 MULLINVAL 1 by +Inf 1 (6)", kFinite, "+Inf"},
      {"N 3 POWERLINVAL 1 to 2x 1 (6)", kNumber, "2x"},
      {"N 3 REMLINL 1 nan (6)", kFinite, "nan"},
      {"N 3 REMLININT 1 1.0000 abc (6)", kNumber, "abc"},
      {"N 3 SHPALN 1 [1,3,nan] (3)", kFinite, "nan"},
      {"N 3 ERDREN  [100, inf, 5, 30] (100)", kFinite, "inf"},
      {"N 3 SHR 1 1 [-10 nan,0,1] (4)", kFinite, "nan"},
      {"C 4 VALCORES 1 abc 1.000 sum [2] (6)", kNumber, "abc"},
      {"C 4 PCLIQUES 1  [2, nan] (6)", kFinite, "nan"},
      {"C 4 BALANCE 1 2 [10 nan 0 1 0 0] (6)", kFinite, "nan"},
      {"H 2 HIERCL 1 1 0.63 nan -0.25 0.00 1 {dir}/tree.eps (6)", kFinite, "nan"},
      {"V 3 MUL1VEC 1 by nan (6)", kFinite, "nan"},
      {"V 3 ADDCONSTVEC 1 1.5x (6)", kNumber, "1.5x"},
  };
  const net1& net = *st.Networks[0];
  for (const auto& c : cases) {
    const std::string line = InFolder(c.line, dir.string());
    SCOPED_TRACE(line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::vector<datav> places = net.vd;
    std::vector<double> values;
    ForEachLine(net, [&](linesp x) { values.push_back(net.L(x).val); });
    const std::size_t counts[] = {st.Networks.size(), st.Partitions.size(), st.Vectors.size(),
                                  st.Hierarchies.size()};
    const std::size_t shown = p.messages.size();
    EXPECT_FALSE(Run(line.c_str()));
    if (p.messages.size() == shown) {
      ADD_FAILURE() << "no message";
      continue;
    }
    EXPECT_EQ(p.messages[shown].text, c.message + ("\"" + std::string(c.token) + "\": ") + line);
    EXPECT_TRUE(Commands().empty());
    for (int v = 1; v <= net.dimen; ++v) {
      EXPECT_EQ(net.vd[v].x, places[v].x) << v;
      EXPECT_EQ(net.vd[v].y, places[v].y) << v;
      EXPECT_EQ(net.vd[v].z, places[v].z) << v;
    }
    std::vector<double> after;
    ForEachLine(net, [&](linesp x) { after.push_back(net.L(x).val); });
    EXPECT_EQ(after, values);
    const std::size_t now[] = {st.Networks.size(), st.Partitions.size(), st.Vectors.size(),
                               st.Hierarchies.size()};
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(now)));
  }
}

// Layout transforms move the whole layout as one, or refuse with a message
// and leave it as it was: offsets and factors whose results are no longer
// finite or round the coordinates together are refused; a rotation by any
// finite angle (or about any finite axis) is a rotation, whatever the size
// of the number. Each line runs twice (1e308 once went to infinity, then to
// NaN, and every coordinate became a random number).
TEST_F(KeywordFixture, LayoutsMoveRigidlyOrNotAtAll) {
  const net1& net = *st.Networks[0];
  auto places = [&] {
    std::vector<std::array<double, 3>> at;
    for (int v = 1; v <= net.dimen; ++v) at.push_back({net.vd[v].x, net.vd[v].y, net.vd[v].z});
    return at;
  };
  auto distance = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  };
  enum Outcome { Moves, Refused };
  const struct {
    const char* line;
    double scale;  // of the distances, when it moves
    Outcome first, second;
  } cases[] = {
      {"E 1 TRANSLATELAYOUT 1e308 0 0", 1, Refused, Refused},
      {"E 1 TRANSLATELAYOUT 0 1e17 0", 1, Refused, Refused},
      {"E 1 TRANSLATELAYOUT 1e20 1e20 1e20", 1, Refused, Refused},
      {"E 1 TRANSLATELAYOUT -0.5 0.25 2", 1, Moves, Moves},
      {"E 1 RESIZELAYOUT 1e308 1e308 1e308", 1e308, Moves, Refused},
      {"E 1 RESIZELAYOUT 1e17 1e17 1e17", 1e17, Moves, Moves},
      {"E 1 RESIZELAYOUT 1e-320 1e-320 1e-320", 1e-320, Refused, Refused},
      {"E 1 ROTATELAYOUT 1e308", 1, Moves, Moves},
      {"E 1 ROTATELAYOUT 1e17", 1, Moves, Moves},
      {"E 1 ROTATELAYOUT -1e20", 1, Moves, Moves},
      {"E 1 ROT3D 0 0 1 36 1e308", 1, Moves, Moves},
      {"E 1 ROT3D 0 0 1 36 1e17", 1, Moves, Moves},
      {"E 1 ROT3D 1e308 0 1 36 10", 1, Moves, Moves},
      {"E 1 ROT3D 1e20 1e20 1e17 36 10", 1, Moves, Moves},
      {"E 1 ROT3D 0 0 1 1000000000 1", 1, Refused, Refused},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run("E 1 CIRCULAR"));
    for (const Outcome expected : {c.first, c.second}) {
      SCOPED_TRACE(c.line + std::string(expected == c.first ? " (first)" : " (second)"));
      ASSERT_TRUE(WriteSessionLogHeader(st));
      const auto before = places();
      const std::size_t shown = p.messages.size();
      const bool moved = Run(c.line);
      const auto after = places();
      if (!moved) {
        EXPECT_EQ(expected, Refused);
        EXPECT_GT(p.messages.size(), shown) << "refused without a word";
        EXPECT_EQ(after, before);
        EXPECT_TRUE(Commands().empty());
        continue;
      }
      EXPECT_EQ(expected, Moves);
      EXPECT_EQ(Commands().size(), 1u);
      double largest = 0;
      for (std::size_t a = 0; a < before.size(); ++a)
        for (std::size_t b = a + 1; b < before.size(); ++b)
          largest = std::max(largest, distance(before[a], before[b]));
      for (std::size_t a = 0; a < after.size(); ++a) {
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(after[a][k])) << a;
        for (std::size_t b = a + 1; b < after.size(); ++b)
          EXPECT_NEAR(distance(after[a], after[b]) / c.scale, distance(before[a], before[b]), 1e-9 * largest)
              << a << " " << b;
      }
    }
  }
}

// A value that an object takes as it is, the constant of a vector or a
// vector's entry, may be infinite or NaN: the line reads and logs it so.
TEST_F(KeywordFixture, ValuesOfObjectsMayBeInfiniteOrNaN) {
  ASSERT_TRUE(WriteSessionLogHeader(st));
  ASSERT_TRUE(Run("V 3 CONSTANTVEC Nan (6)"));
  EXPECT_TRUE(std::isnan(st.CurrentVector->p[6]));
  ASSERT_TRUE(Run("V 1 PUT 2 -Inf"));
  EXPECT_EQ(st.Vectors[0]->p[2], -std::numeric_limits<double>::infinity());
  const std::vector<std::string> logged = Commands();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0], "V 3 CONSTANTVEC Nan (6)");
  EXPECT_EQ(logged[1].substr(0, 10), "V 1 PUT 2 ");
  EXPECT_EQ(logged[1].substr(logged[1].find_last_of(' ') + 1), "-Inf");
}

// Numbers that a fixed number of decimals would round (to 0, to fewer digits
// than they have, or an infinity to "+Inf", which reads as 0) are logged
// with the digits that read back: the logged line replays to the same result
// and logs itself again. Each line here is written as its worker logs it.
struct NumberCase {
  const char* line;
  const char* before = nullptr;  // run first
};

const NumberCase kNumberCases[] = {
    {"V 3 CONSTANTVEC 0.00001 (6)"},
    {"V 3 CONSTANTVEC Inf (6)"},
    {"V 3 ADDCONSTVEC 1 0.00001 (6)"},
    {"V 3 MUL1VEC 1 by 0.33333 (6)"},
    {"V 3 POWER1VEC 1 to 1.00001 (6)"},
    {"C 4 MAKEVECPARSTEP 1 [-0.0001,0.00025] (6)"},
    {"C 4 PCLIQUES 1  [2,0.333] (6)"},
    {"C 4 VALCORES 1 -0.0001 0.00005 sum [2] (6)"},
    {"C 4 CORE2MS 3 0.001 1.005 (4)", "N 3 RDN \"{dir}/tm.net\""},
    {"N 3 SHPALN 1 [1,3,3.50001] (3)"},
    {"C 4 BALANCE 1 2 [10 0.5001 0 1 0 0] (6)"},
    {"C 4 BALANCE1M 1 2 [10 0.500 1 1 0 0.000001] (6)"},
    {"E 1 RESIZELAYOUT 1.0001 1.000 0.9999"},
    {"E 1 TRANSLATELAYOUT 0.0001 -0.0002 0.000"},
    {"E 1 ROTATELAYOUT -45.0001"},
    {"E 1 ROT3D 0.600 0.800 0.000 36 10.0001"},
    {"E 1 DELA [1,2,1,1.00001] (6)"},
    // Values whose fixed form runs to hundreds of digits have an exponent.
    {"V 3 MUL1VEC 1 by 1e+308 (6)"},
    {"N 3 MULLINVAL 1 by 1e+300 1 (6)"},
    {"E 1 ROTATELAYOUT 1e-300"},
    {"C 4 VALCORES 1 -1e+300 1e-300 sum [2] (6)"},
};

class LoggedNumbers : public KeywordFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(LoggedNumbers, ReadBackAsTheyWere) {
  const NumberCase& c = GetParam();
  if (c.before != nullptr) {
    ASSERT_TRUE(Run(c.before));
  }
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const std::size_t shown = p.messages.size();
  EXPECT_TRUE(Run(c.line));
  for (std::size_t k = shown; k < p.messages.size(); ++k) ADD_FAILURE() << "message: " << p.messages[k].text;
  EXPECT_EQ(Commands(), std::vector<std::string>{c.line});
}

INSTANTIATE_TEST_SUITE_P(FixedDecimalsTooFew, LoggedNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const ::testing::TestParamInfo<NumberCase>& info) {
                           std::string name = KeywordOfLine(info.param.line);
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name + "_" + std::to_string(info.index);
                         });

// A negative minimum component size counts every component, as 1 does, and
// is replayed and logged with its sign (read without it, -3 would leave out
// the strong component {5, 6} of the fixture).
TEST_F(KeywordFixture, NegativeMinimaKeepTheirSign) {
  for (const std::string keyword : {"COMP 1 [1]", "COMPPER 1"}) {
    SCOPED_TRACE(keyword);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::string tail = " " + keyword + " [-3] (6)";
    ASSERT_TRUE(Run(("C 4" + tail).c_str()));
    const std::vector<std::int32_t> got = st.CurrentPartition->p;
    EXPECT_EQ(Commands(), std::vector<std::string>{"C " + std::to_string(st.CurrentPartition->oznaka_tabele) + tail});
    ASSERT_TRUE(Run(("C 5 " + keyword + " [1] (6)").c_str()));
    EXPECT_EQ(got, st.CurrentPartition->p);
    EXPECT_NE(got[5], 0);
  }
}

// The distance distributions replay without a report block of their own:
// only their command lines reach the log, no "Msg" line.
TEST_F(KeywordFixture, DistanceDistributionsReplayWithoutABlock) {
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const std::size_t reported = st.report.Lines().size();
  ASSERT_TRUE(Run("V 3 DISTRDISTALL 1 (6)"));
  ASSERT_TRUE(Run("V 4 DISTRDISTCLS 1 1 (6)"));
  EXPECT_EQ(test::LogCommandLines(st.log.FileName(), true),
            (std::vector<std::string>{"V 3 DISTRDISTALL 1 (6)", "V 4 DISTRDISTCLS 1 1 (6)"}));
  const std::vector<std::string> report(st.report.Lines().begin() + static_cast<std::ptrdiff_t>(reported),
                                        st.report.Lines().end());
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.front().rfind(" Number of unreachable pairs: ", 0), 0u) << report.front();
  EXPECT_EQ(std::count(report.begin(), report.end(), std::string(78, '-')), 0);
}

// The NORMLAYOUT2 line that a partition circular layout writes before its
// own line is the layout's: the pair replays to the same places and the
// same two lines, however often the log is replayed.
TEST_F(KeywordFixture, APartitionCircularLayoutReplaysToTheSamePlacesAndLines) {
  net1& net = *st.Networks[0];
  const std::vector<datav> start = net.vd;
  ASSERT_TRUE(WriteSessionLogHeader(st));
  ASSERT_TRUE(PartitionCircularLayout(st));
  const std::vector<std::string> recorded = Commands();
  ASSERT_EQ(recorded, (std::vector<std::string>{"E 1 NORMLAYOUT2", "E 1 PARTCIRCULAR 1"}));
  const std::vector<datav> laidOut = net.vd;
  for (int generation = 0; generation < 2; ++generation) {
    test::WriteFile(dir / "circles.mcr", recorded[0] + "\r\n" + recorded[1] + "\r\n");
    net.vd = start;
    ASSERT_TRUE(WriteSessionLogHeader(st));
    ASSERT_TRUE(RunMacroFile(st, rows, Path("circles.mcr"), MacroOffsets{}, {}, &hooks));
    EXPECT_EQ(Commands(), recorded);
    for (int v = 1; v <= 6; ++v) {
      EXPECT_DOUBLE_EQ(net.vd[v].x, laidOut[v].x) << v;
      EXPECT_DOUBLE_EQ(net.vd[v].y, laidOut[v].y) << v;
    }
  }
}

// Logs of earlier versions hold one AVERAGELAYERS line for a whole averaging
// of layer coordinates: it still replays, and logs what the averaging logs
// now (the normalisation of every pass).
TEST_F(KeywordFixture, AnOlderAveragingLineStillReplays) {
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const double x = st.Networks[0]->vd[4].x;
  ASSERT_TRUE(Run("E 1 AVERAGELAYERS 1 2 1 3 1 6"));
  EXPECT_EQ(Commands(), std::vector<std::string>(kLayerAveragingPasses, "E 1 NORMLAYOUT1"));
  EXPECT_NE(st.Networks[0]->vd[4].x, x);
}

// The tables of partitions and vectors of older logs named one object
// only: they write what is current, and log the objects they used.
TEST_F(KeywordFixture, AnOlderTableLineStillReplays) {
  const struct {
    const char* line;
    const char* logged;
  } cases[] = {
      {"C 1 WTABCLUVEC \"{dir}/v.txt\" 0 2 2", "V 1 WTABCLUVEC \"{dir}/v.txt\" 0 2 2 N 1"},
      {"C 2 WTABCLUVEC \"{dir}/cv.txt\" 0 0 1", "C 2 WTABCLUVEC \"{dir}/cv.txt\" 0 0 1 V 1 N 1"},
      {"V 2 WTABCLUVEC \"{dir}/v.txt\" -1 2 1", "V 2 WTABCLUVEC \"{dir}/v.txt\" -1 2 1 N 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    ASSERT_TRUE(Run(c.line));
    EXPECT_EQ(Commands(), std::vector<std::string>{InFolder(c.logged, dir.string())});
  }
  EXPECT_EQ(test::ReadFile(dir / "v.txt").substr(0, 20), "Number\tLabel\tV1\tV2\r\n");
}

// A picture or a drawing whose line names a partition or vector that is not
// there is made without it, as the command draws without one: a note says
// so, and the line ends well.
TEST_F(KeywordFixture, PicturesNamingAnAbsentObjectAreDrawnWithoutItAndSaySo) {
  const struct {
    const char* line;
    const char* absent;
  } cases[] = {
      {"E 1 DRAW 1 99 0 0 0", "vector 99 (written as 99)"},
      {"E 1 EPS 99 0 0 0 0 \"{dir}/pic.eps\"", "partition 99 (written as 99)"},
      {"E 1 SVG 1 99 0 0 0 \"{dir}/pic.svg\" 1 0", "vector 99 (written as 99)"},
      {"E 1 VRML 99 0 0 \"{dir}/scene.wrl\" 1.000 2.000", "partition 99 (written as 99)"},
      {"E 1 X3D 1 0 0 99 0 \"{dir}/scene.x3d\" 1.500 1.000", "partition 99 (written as 99)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::size_t shown = p.messages.size();
    EXPECT_TRUE(Run(c.line));
    ASSERT_EQ(p.messages.size(), shown + 1);
    EXPECT_EQ(p.messages[shown].text, "Note: no " + std::string(c.absent) +
                                          " in memory, the picture is drawn without it: " +
                                          InFolder(c.line, dir.string()));
    EXPECT_EQ(Commands().size(), 1u);
  }
}

// A picture of line-value classes logs the dividing values it was made
// with, and its line replays without asking; an older line without them
// fails in a replay with the question it would ask, and writes nothing.
TEST_F(KeywordFixture, LineValueClassPicturesCarryTheirDividingValues) {
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const std::string line = InFolder("E 1 SVG 1 0 0 0 0 \"{dir}/k7.svg\" 7 0 \"1.5 2\"", dir.string());
  ASSERT_TRUE(Run(line.c_str()));
  EXPECT_EQ(Commands(), std::vector<std::string>{line});
  EXPECT_TRUE(std::filesystem::exists(dir / "k7.svg"));
  EXPECT_TRUE(p.queries.empty());
  ASSERT_TRUE(WriteSessionLogHeader(st));
  const std::size_t shown = p.messages.size();
  EXPECT_FALSE(Run("E 1 SVG 1 0 0 0 0 \"{dir}/old.svg\" 7 0"));
  ASSERT_GT(p.messages.size(), shown);
  EXPECT_EQ(p.messages[shown].text.rfind("The picture of line-value classes needs the question", 0), 0u)
      << p.messages[shown].text;
  EXPECT_FALSE(std::filesystem::exists(dir / "old.svg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "old.htm"));
  EXPECT_TRUE(Commands().empty());
}

// The dendrogram's file name is logged as typed, without quotes, and read
// back whole: with blanks, beginning with "/", and in the quotes of older
// logs.
TEST_F(KeywordFixture, DendrogramFileNamesReadBackWhole) {
  const struct {
    const char* line;
    const char* logged;  // nullptr: the line itself
    const char* file;
  } cases[] = {
      {"H 2 HIERCL 1 5 1 {dir}/my tree.eps (6)", nullptr, "my tree.eps"},
      {"H 3 HIERCL 1 3 2 \"{dir}/old one\" (6)", "H 3 HIERCL 1 3 2 {dir}/old one (6)", "old one.eps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    ASSERT_TRUE(Run(InFolder(c.line, dir.string()).c_str()));
    EXPECT_EQ(Commands(), std::vector<std::string>{InFolder(c.logged ? c.logged : c.line, dir.string())});
    EXPECT_TRUE(std::filesystem::exists(dir / c.file));
  }
}

// The objects, their contents, the current ones and the files of the folder.
std::string Snapshot(const State& st, const std::filesystem::path& dir) {
  std::ostringstream s;
  s.precision(17);
  for (const auto& n : st.Networks) {
    s << "N " << n->vsebina << " " << n->dimen << " " << n->dimen2 << ":";
    ForEachLine(*n, [&](linesp x) {
      const lines& l = n->L(x);
      s << " " << l.i() << (l.edge() ? "-" : ">") << l.j() << "/" << l.nnum << "=" << l.val;
    });
    if (n->HasVertexData())
      for (int v = 1; v <= n->dimen; ++v)
        s << " " << n->vd[v].id << "@" << n->vd[v].x << "," << n->vd[v].y << "," << n->vd[v].z;
    s << "\n";
  }
  const auto values = [&s](const auto& list, char kind) {
    for (const auto& o : list) {
      s << kind << " " << o->vsebina << ":";
      for (const auto x : o->p) s << " " << x;
      s << "\n";
    }
  };
  values(st.Partitions, 'C');
  values(st.Permutations, 'P');
  values(st.Vectors, 'V');
  for (const auto& c : st.Clusters) s << "S " << c->vsebina << " " << c->dimen << "\n";
  for (const auto& h : st.Hierarchies) s << "H " << h->vsebina << " " << h->dimen << "\n";
  s << "current " << st.CurrentNetwork << " " << st.CurrentPartition << " " << st.CurrentPermutation
    << " " << st.CurrentVector << " " << st.CurrentCluster << " " << st.CurrentHierarchy << "\n";
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path() != std::filesystem::path(st.log.FileName()))
      files.insert(e.path().filename().string() + " " +
                   std::to_string(e.is_regular_file() ? e.file_size() : 0));
  for (const std::string& f : files) s << f << "\n";
  return s.str();
}

// Lines that must fail: each once ran as another line, or did nothing in
// silence.
class RefusedLineFixture : public KeywordFixture {
 protected:
  // A line that must fail with a first message naming it (and maybe more
  // after), ask nothing, and make, change, write and log nothing. A line
  // that a worker refuses says so in the worker's own words; an object
  // number that names nothing leaves no object of its kind current.
  // AfterResolving: the row refuses, naming the line, once its object
  // operands were resolved (and so made current).
  enum class Refusal { ByTheRule, ByTheWorker, ByAMissingObject, AfterResolving };
  void ExpectRefusedChangingNothing(const std::string& line, Refusal by = Refusal::ByTheRule) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::string before = Snapshot(st, dir);
    const std::size_t shown = p.messages.size();
    bool ok = true;
    try {
      ok = Run(line.c_str());
    } catch (const ScriptedPlatform::Unanswered& e) {
      ADD_FAILURE() << "asked: " << e.what();
      return;
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.queries.empty() && p.fileDialogs.empty()) << "a question was asked";
    ASSERT_GT(p.messages.size(), shown) << "failed without a word";
    if (by != Refusal::ByTheWorker)
      EXPECT_NE(p.messages[shown].text.find(line.substr(0, 300)), std::string::npos)
          << "the message does not name the line: " << p.messages[shown].text;
    auto objects = [](const std::string& snapshot) {
      const std::size_t current = snapshot.find("\ncurrent ");
      return snapshot.substr(0, current) + snapshot.substr(snapshot.find('\n', current + 1));
    };
    if (by == Refusal::ByAMissingObject || by == Refusal::AfterResolving)
      EXPECT_EQ(objects(Snapshot(st, dir)), objects(before));
    else EXPECT_EQ(Snapshot(st, dir), before);
    EXPECT_TRUE(Commands().empty()) << ::testing::PrintToString(Commands());
  }
};

// The lines a new user wrote by hand, each once read as another line: the
// real cut at a comma and its rest taken as the make-new flag, a missing
// operand replaced by the next, words read as 0, fractions cut, exponents and
// numbers above a byte cut short, signs dropped.
TEST_F(RefusedLineFixture, OperandsAreReadWholeByOneRule) {
  for (const char* line : {
           "N 3 MULLINVAL 1 by 2,5 1 (6)",
           "N 3 ADDLINVAL 1 2,5 1 (6)",
           "N 3 POWERLINVAL 1 to 0,5 1 (6)",
           "N 3 REMLINL 1 2,5 (6)",
           "N 3 MULLINVAL 1 by  1 (6)",
           "N 3 MULLINVAL 1 2 1 (6)",
           "C 1 PUT 2 abc",
           "V 1 PUT 1.9 5",
           "C 4 ISLANDSLW2 1 [2,4,abc] (6)",
           "C 4 ISLANDSLW2 1 [2,4,1.5] (6)",
           "E 1 EIGEN abc 2 3 n 0",
           "C 4 DEGC 1 [1e10] (6)",
           "C 4 DEGC 1 [257] (6)",
           "C 4 COMP 1 [258] [1] (6)",
           "N 3 SMALLWORLD [100, 2, -0.100] (100)",
           "N 3 ERDREN  [100, -3.000, 5, 30] (100)",
           "N 3 SCALEF  [1 2 50 999999999 5 3.00000 -0.20000 0.30000 0.20000] (50)",
           "N 3 EXTRND  [3,2,-0.300,0.200] (50)",
           "C 4 PCLIQUES 1  [2, -0.50] (6)",
           "N 3 RNDNS  [1,3,5] (100)",
           "C 4 COMP 1 [2,5] [1] (6)",
           "N 3 TRAN 1 2 (6)",
       })
    ExpectRefusedChangingNothing(line);
}

// Values outside their range are refused with a message naming the operand,
// as every other operand is: a permutation's value that is none of its
// positions (and so no permutation), a tour of no repetition, a proportion
// of linkage above 1, a negative size or one beyond the single precision of
// the scene readers. The commands themselves refuse the same values from
// the menus, so that no logged line is one its replay refuses.
TEST_F(RefusedLineFixture, ValuesOutsideTheirRangeAreRefused) {
  const struct {
    const char* line;
    const char* message;  // the beginning of the first message
  } cases[] = {
      {"P 1 PUT 1 7", "A whole number from 1 to 6 is needed instead of \"7\""},
      {"P 1 PUT 1 0", "A whole number from 1 to 6 is needed instead of \"0\""},
      {"P 3 TSP 1 1 [0,10000,1,10000,-5] (6)", "A whole number from 1 to 2147483647 is needed instead of \"0\""},
      {"P 3 TSP 1 1 [-3,10000,1,10000,-5] (6)", "A number without a sign is needed instead of \"-3\""},
      {"C 4 PCLIQUES 1  [2, 1.5] (6)", "A number from 0 to 1 is needed instead of \"1.5\""},
      {"E 1 VRML 1 0 0 \"{dir}/scene.wrl\" -1.000 2.000", "A number without a sign is needed instead of \"-1.000\""},
      {"E 1 VRML 1 0 0 \"{dir}/scene.wrl\" 1e308 2.000", "A number from 0 to 3.4e38 is needed instead of \"1e308\""},
      {"E 1 X3D 1 0 0 0 0 \"{dir}/scene.x3d\" 1.500 -1.000", "A number without a sign is needed instead of \"-1.000\""},
      {"E 1 X3D 1 0 0 0 0 \"{dir}/scene.x3d\" 1.500 1e39", "A number from 0 to 3.4e38 is needed instead of \"1e39\""},
      {"E 1 MDLMOL 1 0 0 \"{dir}/molecule.mol\" -2.000", "A number without a sign is needed instead of \"-2.000\""},
      {"E 1 MDLMOL 1 0 0 \"{dir}/molecule.mol\" 1e38", "A number from 0 to 3.4e37 is needed instead of \"1e38\""},
      {"E 1 MAGE 1 0 0 \"{dir}/scene.kin\" 2 -1.500 -2 0", "A number without a sign is needed instead of \"-1.500\""},
      {"E 1 MAGE 1 0 0 \"{dir}/scene.kin\" 2 1e300 -2 0", "A number from 0 to 3.4e37 is needed instead of \"1e300\""},
  };
  for (const auto& c : cases) {
    const std::string line = InFolder(c.line, dir.string());
    const std::size_t shown = p.messages.size();
    ExpectRefusedChangingNothing(line);
    ASSERT_GT(p.messages.size(), shown);
    EXPECT_EQ(p.messages[shown].text, std::string(c.message) + ": " + line);
  }
  EXPECT_EQ(st.Permutations[0]->p, (std::vector<std::int32_t>{0, 2, 3, 1, 6, 5, 4}));
  // Within the range the same lines run.
  for (const char* line : {"P 1 PUT 1 2", "C 4 PCLIQUES 1  [2, 1] (6)",
                           "E 1 VRML 1 0 0 \"{dir}/scene.wrl\" 0.000 3.4e38"}) {
    ASSERT_TRUE(WriteSessionLogHeader(st));
    EXPECT_TRUE(Run(InFolder(line, dir.string()).c_str())) << line;
  }

  // The commands refuse such values from the menus too, with nothing made.
  const std::size_t permutations = st.Permutations.size(), partitions = st.Partitions.size();
  ASSERT_TRUE(WriteSessionLogHeader(st));
  TspOptions tour;
  tour.repetitions = 0;
  EXPECT_FALSE(ComputeTravellingSalesmanTour(st, tour));
  EXPECT_FALSE(PCliquesPartition(st, 1.5));
  SceneInputs scene;
  scene.FileName = Path("menu.wrl");
  scene.VertexSize = -0.15;
  EXPECT_FALSE(ExportVrml(st, scene));
  scene.VertexSize = 0.15;
  scene.LineSize = 1e300;
  EXPECT_FALSE(ExportX3d(st, scene));
  MoleculeInputs molecule;
  molecule.FileName = Path("menu.mol");
  molecule.Resize = -1;
  EXPECT_FALSE(ExportMdlMol(st, molecule));
  KinemageInputs kinemage;
  kinemage.FileName = Path("menu.kin");
  kinemage.Resize = 1e38f;
  EXPECT_FALSE(ExportKinemage(window.session, kinemage));
  std::vector<std::string> said;
  for (auto it = p.messages.end() - 6; it != p.messages.end(); ++it) said.push_back(it->text);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "Number of repetitions must be at least 1!",
                      "Proportion of linkage must be a number from 0 to 1!",
                      "Size of Vertices must be a number from 0 to 3.4e38!",
                      "Width of Lines must be a number from 0 to 3.4e38!",
                      "Resize factor must be a number from 0 to 3.4e37!",
                      "Resize factor must be a number from 0 to 3.4e37!"}));
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(st.Permutations.size(), permutations);
  EXPECT_EQ(st.Partitions.size(), partitions);
  for (const char* file : {"menu.wrl", "menu.x3d", "menu.mol", "menu.kin"}) EXPECT_FALSE(std::filesystem::exists(dir / file));

  // A permutation read from a file may hold what no line can put there: the
  // partition reordered by it would get an invented class.
  test::WriteFile(dir / "seven.per", "*Vertices 6\r\n7\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
  ASSERT_TRUE(Run(InFolder("P 3 RDP \"{dir}/seven.per\" (6)", dir.string()).c_str()));
  ExpectRefusedChangingNothing("C 4 REORPART 1 3 (6)", Refusal::ByTheWorker);
  EXPECT_EQ(p.messages.back().text, "Abnormal termination of running macro file!");
  EXPECT_NE(std::find_if(p.messages.begin(), p.messages.end(),
                         [](const auto& m) {
                           return m.text == "Cannot Reorder! Position 1 of P3 holds 7, not a vertex of C1 (1..6).";
                         }),
            p.messages.end());
}

// A line whose command refuses stops the macro, logs nothing and leaves
// every object as it was: the lines after it would work on other objects
// than the session did. Each line runs in a macro file before a line that
// must not run.
TEST_F(RefusedLineFixture, ALineWhoseCommandRefusesStopsTheMacro) {
  test::WriteFile(dir / "heavy.net", "*Vertices 2\r\n*Arcs\r\n1 2 70000\r\n");
  test::WriteFile(dir / "top.clu", "*Vertices 6\r\n2147483647\r\n2147483647\r\n1\r\n1\r\n1\r\n1\r\n");
  for (const char* line : {"N 3 RDN \"{dir}/heavy.net\" (2)", "C 4 RDC \"{dir}/top.clu\" (6)"})
    ASSERT_TRUE(Run(InFolder(line, dir.string()).c_str())) << line;
  const struct {
    const char* line;
    const char* message;  // the first message
  } cases[] = {
      {"N 5 EXT 1 3 [1-2] 1 (4)", "Network and Partition of equal size needed!"},
      {"N 5 REOR 1 2 (6)", "Cannot Reorder: the permutation 2. {dir}/p3.per (3) is not one of the network's vertices "
                           "(its size differs)!"},
      {"N 5 SHR 1 3 [1 ,0,1] (4)", "Cannot Shrink!"},
      {"N 5 AFFIL 1 TRUE TRUE FALSE (2)", "Selected network is not a 2-Mode network!"},
      {"N 5 ADDEXP 1 3 1 (10)", "Partition/Hierarchy does not match!"},
      {"N 5 LINVALTORELNUM 3 (2)", "The line value 70000.0000 gives no relation number (0..65535)!"},
      {"H 1 INFOHIE 1 1 (6)", "Node labels in hierarchy must be integer1 numbers to get Info!"},
      {"C 5 REFLAY 4 1 (6)", "Cannot refine layers: layer 2147483647 would be moved beyond the largest class number!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    test::WriteFile(dir / "refused.mcr", std::string(c.line) + "\r\nC 9 COMP 1 [2] [1] (6)\r\n");
    ASSERT_TRUE(WriteSessionLogHeader(st));
    const std::string before = Snapshot(st, dir);
    const std::size_t shown = p.messages.size();
    EXPECT_FALSE(RunMacroFile(st, rows, Path("refused.mcr"), MacroOffsets{}, {}, &hooks));
    ASSERT_GT(p.messages.size(), shown + 1);
    EXPECT_EQ(p.messages[shown].text, InFolder(c.message, dir.string()));
    EXPECT_EQ(p.messages.back().text, "Abnormal termination of running macro file!");
    EXPECT_TRUE(Commands().empty()) << ::testing::PrintToString(Commands());
    const std::string after = Snapshot(st, dir);
    auto objects = [](const std::string& snapshot) { return snapshot.substr(0, snapshot.find("\ncurrent ")); };
    EXPECT_EQ(objects(after), objects(before));
  }
}

// What a session logs replays: a dendrogram that cannot be written (a full
// disk) makes and logs nothing; a node renamed to a name with a comma, and
// back, is logged so that the list's comma stays the only one; a settings
// file named in quotes followed by blanks is the file within the quotes.
TEST_F(RefusedLineFixture, WhatIsLoggedReplays) {
  namespace fs = std::filesystem;
  if (access("/dev/full", W_OK) == 0) {
    fs::create_symlink("/dev/full", dir / "full.eps");
    ExpectRefusedChangingNothing(InFolder("H 2 HIERCL 1 3 1 {dir}/full.eps (6)", dir.string()),
                                 Refusal::ByTheWorker);
  } else {
    std::cout << "full disk skipped: /dev/full cannot be written here\n";
  }

  ASSERT_TRUE(WriteSessionLogHeader(st));
  for (const char* line : {"H 1 CHNAME [A [1],e,f] (6)", "H 1 CHNAME [e&#44;f,[g], h] (6)",
                           "H 1 CHTYPE [[g], h,2] (6)", "SAVEINI \"{dir}/s.ini\"   ",
                           "LOADINI \"{dir}/s.ini\"", "LOADINI {dir}/s.ini  "})
    ASSERT_TRUE(Run(InFolder(line, dir.string()).c_str())) << line;
  EXPECT_TRUE(fs::exists(dir / "s.ini"));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find('"'), std::string::npos) << e.path();
  const std::vector<std::string> logged = Commands();
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "H 1 CHNAME [A [1],e&#44;f] (6)", "H 1 CHNAME [e&#44;f,[g]&#44; h] (6)",
                        "H 1 CHTYPE [[g]&#44; h,2] (6)", InFolder("SAVEINI \"{dir}/s.ini\"", dir.string()),
                        InFolder("LOADINI \"{dir}/s.ini\"", dir.string()),
                        InFolder("LOADINI \"{dir}/s.ini\"", dir.string())}));
  // The log replays to the same lines, on a fresh fixture, twice over.
  std::vector<std::string> lines = logged;
  for (int generation = 2; generation <= 3; ++generation) {
    SCOPED_TRACE("generation " + std::to_string(generation));
    FreshKeywordFixture fresh;
    lines = fresh.Replay(KeywordCase{"-"}, lines);
    EXPECT_EQ(lines, logged);
  }
  // A quoted name followed by more than blanks is refused, naming the line.
  ExpectRefusedChangingNothing(InFolder("SAVEINI \"{dir}/t.ini\" more", dir.string()));
  ExpectRefusedChangingNothing("LOADINI \"unclosed.ini");
}

// A line that does nothing says why and fails: the layers without a
// partition of the network's size or with one that is not there, a report
// of line values whose dividing values are no finite numbers, a power that
// the values cannot take.
TEST_F(RefusedLineFixture, NoLineDoesNothingInSilence) {
  for (const char* line : {"N 1 INFOLINES 1 nan", "N 1 INFOLINES 1 abc", "N 1 INFOLINES 1 inf",
                           "N 1 INFOLINES 1 1e400", "N 1 INFOLINES 1 0x10", "N 1 INFOLINES 1 1,5",
                           "N 1 INFOLINES 1 1.5 x", "N 1 INFOLINES 1", "N 1 INFOLINES 1 #x"})
    ExpectRefusedChangingNothing(line);
  ExpectRefusedChangingNothing("N 3 POWERLINVAL 1 to 1e308 1 (6)", Refusal::ByTheWorker);
  ExpectRefusedChangingNothing("E 1 LAYERSNZ 9", Refusal::ByAMissingObject);
  clu1* current = st.CurrentPartition;
  st.CurrentPartition = nullptr;
  ExpectRefusedChangingNothing("E 1 LAYERSRY 0");
  st.CurrentPartition = st.Partitions[2].get();  // of 3 vertices, network 1 has 6
  ExpectRefusedChangingNothing("E 1 LAYERSNY 0");
  st.CurrentPartition = current;
  EXPECT_NE(std::find_if(p.messages.begin(), p.messages.end(),
                         [](const auto& m) { return m.text == "Line value or exponent too large!"; }),
            p.messages.end());
  // Dividing values as the report writes them still run.
  ASSERT_TRUE(WriteSessionLogHeader(st));
  EXPECT_TRUE(Run("N 1 INFOLINES 1 -1 0.5e1"));
  EXPECT_TRUE(Run("N 1 INFOLINES 1 #3"));
  // Nothing to compute: line values all equal, a vector whose values do
  // not vary. The report says so; the line fails, naming itself, so that a
  // headless run shows why.
  test::WriteFile(dir / "equal.net", "*Vertices 3\r\n*Arcs\r\n1 2 2\r\n2 3 2\r\n");
  test::WriteFile(dir / "equal.vec", "*Vertices 6\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  ASSERT_TRUE(Run(InFolder("N 3 RDN \"{dir}/equal.net\" (3)", dir.string()).c_str()));
  ASSERT_TRUE(Run(InFolder("V 3 RDV \"{dir}/equal.vec\" (6)", dir.string()).c_str()));
  for (const char* line : {"N 3 INFOLINES 3 #2", "N 4 RECODEN 3 1 \"#2\" (3)", "V 4 LINREG 1 3 (6)",
                           "V 4 LINREG 3 1 (6)", "V 3 INFO2VEC 3 1 (6)"})
    ExpectRefusedChangingNothing(line, Refusal::AfterResolving);

  // A vector file whose values stop early (a blank line among them) gives
  // the rest as 0 and says so, as a partition file does.
  test::WriteFile(dir / "gap.vec", "*Vertices 3\r\n1\r\n\r\n3\r\n");
  const std::size_t shown = p.messages.size();
  ASSERT_TRUE(Run(InFolder("V 3 RDV \"{dir}/gap.vec\" (3)", dir.string()).c_str()));
  ASSERT_GT(p.messages.size(), shown);
  EXPECT_EQ(p.messages[shown].text, "Only 1 of the 3 values were found in " + (dir / "gap.vec").string() +
                                        ": the other positions are 0.");
}


// The logged line of a keyword with one operand spoiled as a hand may spoil
// it: a word, a fraction where a whole number is needed, a comma cutting a
// number short, a sign where none is allowed, or the operand left out. Each
// operand that the row reads as a number, a truth word, a fixed word or a
// selection list is spoiled in every way that makes it no operand of its
// kind; the line's file names, free words and texts stay.
struct SpoiledLine {
  std::string line;
  std::string how;  // "word", "fraction", "comma", "sign" or "missing", and the operand
};
std::vector<SpoiledLine> SpoiledLines(const MacroInterpreters& rows, const std::string& line) {
  using K = OperandSpec::Kind;
  std::vector<SpoiledLine> out;
  const std::vector<LocatedOperand> located = LocateOperands(rows, line);
  for (std::size_t k = 0; k < located.size(); ++k) {
    const LocatedOperand& o = located[k];
    const OperandSpec spec = ParseOperandSpec(o.code);
    if (o.begin == o.end) continue;  // absent
    const std::string token = line.substr(o.begin, o.end - o.begin);
    const auto spoil = [&](const std::string& with, const char* how) {
      out.push_back({line.substr(0, o.begin) + with + line.substr(o.end),
                     std::string(how) + " as operand " + std::to_string(k + 1) + " (" + o.code + ")"});
    };
    const bool whole = spec.kind == K::Whole || spec.kind == K::Count || spec.kind == K::Object ||
                       spec.kind == K::NumberField || spec.kind == K::Dimension;
    if (spec.kind == K::List || spec.kind == K::Classes) {
      spoil("[abc]", "word");
      spoil("[1.5]", "fraction");
      spoil("[-1]", "sign");
    } else if (whole || spec.kind == K::Real || spec.kind == K::Truth || spec.kind == K::Word) {
      spoil("abc", "word");
      if (whole) spoil(token + ".5", "fraction");
      spoil(token + ",5", "comma");
      if ((whole || spec.kind == K::Real) && !spec.sign && token[0] != '-') spoil("-" + token, "sign");
    } else {
      continue;
    }
    if (!spec.optional) spoil("", "missing");
  }
  return out;
}

// Every keyword's logged line, with each of its operands spoiled in turn:
// the line fails naming itself and makes, changes, writes and logs nothing.
class SpoiledOperands : public RefusedLineFixture, public ::testing::WithParamInterface<KeywordCase> {};
TEST_P(SpoiledOperands, FailTheLineAndChangeNothing) {
  const KeywordCase& c = GetParam();
  ASSERT_TRUE(RunBefore(c));
  for (const SpoiledLine& s : SpoiledLines(rows, c.line)) {
    SCOPED_TRACE(s.how);
    ExpectRefusedChangingNothing(InFolder(s.line, dir.string()));
  }
}
INSTANTIATE_TEST_SUITE_P(EveryLoggedKeyword, SpoiledOperands, ::testing::ValuesIn(kCases), CaseName);


// ---- Every row on objects it may not take ----
//
// Each keyword's logged line with one of its object operands in turn
// replaced: by an object of another size, by one of another kind (a network
// of the other mode, one without lines, a permutation that holds a
// partition's values) and by a number that names nothing. The line either
// does its work and logs it, or fails with a message of its own, logs
// nothing and leaves every object and file as it was: a line that ends well
// after its command refused would let a run go on with other objects than
// the session had.

// The rows that refuse some of these objects (the number that names nothing
// aside, which every row refuses): the sweep finds exactly these.
const std::set<std::string> kRowsThatRefuseOtherObjects = {
    "C ADDP", "C BALANCE", "C BALANCE1M", "C BALANCE1P", "C BALANCE2M", "C BROKERAGE", "C COLORE",
    "C COLORN", "C CORE2M", "C CORE2MS", "C COVERWITHP", "C CRCNUM", "C CRCTHRES",
    "C DEFAULTVERTPART", "C DEGCOL", "C DEP", "C DIFFUS", "C EXPP", "C EXPPEXT", "C EXTP",
    "C FRAGNSL", "C FRAGNSNL", "C FRAGSL", "C FRAGSNL", "C FUNCCOMPPERMPART", "C FUNCCOMPPERMPERM", "C GENERATION", "C GENLAYER", "C GREEDY",
    "C IMPVERT", "C INFLUENCE", "C INFO2CLU1", "C INFO2CLU2", "C INFOCLU1", "C INTERSECTP",
    "C ISLANDSLW1", "C ISLANDSLW2", "C ISLANDSVW1", "C ISLANDSVW2", "C LEADERC", "C MAKEPERMPAR",
    "C MAXP", "C MERGEP", "C MINP", "C PETRI", "C REFINE", "C REFLAY", "C RELCONSTRAINT",
    "C REORPART", "C TWOMODEC",
    "E ADDA", "E ADDE", "E CHRNUME", "E CHVALE", "E DELE", "E FRUCHT", "E FRUCHT3D", "E KAMADA",
    "E KAMADACOMP", "E LAYERSNY", "E LAYERSNZ", "E LAYERSRY", "E LAYERSRZ", "E PARTCIRCULAR",
    "E PERMUTCIRCULAR",
    "H CHNAME", "H CHTYPE", "H CRCHIER", "H HIERDENDRO", "H INFOHIE", "H PETRIH", "H SYMACIKL",
    "N 2MODE1MODE", "N 2MODE1MODESIMPLE", "N ADDEXP", "N ADDLABNET", "N ADDSS", "N ADDTIMEINT",
    "N AFFIL", "N AFFILMRN", "N AFFILMULT", "N CORE2MOVER", "N CPM", "N DEGRED", "N DISS",
    "N DISSVEC", "N DLOOPS", "N ETOADEC", "N ETOAINC", "N EXT", "N EXT2M", "N EXTS", "N FLOWRED",
    "N IDENT", "N INFOLINES", "N INFOMULNET", "N INVRED", "N MAFL1N", "N MAFLLN", "N MAXF1C",
    "N MAXF1N", "N MAXFLC", "N MAXFLN", "N MCCABE", "N MULTIPLYNET", "N NETVECT", "N NORM12",
    "N PARTTOMRN", "N PUTCOORD", "N PUTLOOPSA", "N PUTLOOPSE", "N RECODEN", "N REDB",
    "N REMBETWCLU", "N REMBTW2CLUA", "N REMBTW2CLUE", "N REMLINCLU", "N REMLINCLUVHIGHER",
    "N REMLINCLUVLOWER", "N REMLINVALVERT", "N REOR", "N RINGS3", "N RINGS4", "N RNDNP",
    "N RNDNPINOUT", "N RNDNPUN", "N SHP1C", "N SHP1N", "N SHPA1C", "N SHPA1N", "N SHPALC",
    "N SHPALN", "N SHPLC", "N SHPLN", "N SHR", "N SHRCOORC", "N SHRCOORH", "N SHRH", "N SIMPLD",
    "N SIMPLMAX", "N SIMPLMIN", "N SIMPLS", "N SIMPLSINGLE", "N TIMEALLPARXXX", "N TIMEALLXXXXXX",
    "N TIMEDIFXXXXXX", "N TIMEINTPARVEC", "N TIMEINTXXXXXX", "N TRAN", "N TRAN2M", "N VEC2MNET0",
    "N VEC2MNET1", "N VECNET0", "N VECNET1", "N VERTCLUST", "N WNC", "N WTIM",
    "P CLUMPING1M", "P CLUMPING2M", "P FUNCCOMPPERMPERM", "P INVPERM", "P MIRRORPERM", "P RENUM", "P RENUMW", "P SERIAT1M", "P SERIAT2M",
    "P TSP",
    "S CLSADJ", "S HIECLS",
    "V ADDV", "V CARTPOL", "V CARTPOLN", "V CITSPC", "V CITSPLC", "V CITSPNP", "V CORE2MBORDER",
    "V DISTRDISTALL", "V DISTRDISTCLS", "V DIVV", "V EXTV", "V FUNCCOMPPERMVECT", "V GENETIC", "V HARMFUNC", "V INFO2VEC",
    "V INFOVEC1", "V LINREG", "V MAXV", "V MINV", "V MULV", "V NETVEC", "V POLCART", "V POLCARTN",
    "V REORVECT", "V SHRV", "V SUBV", "V VECMAX", "V VECMIN", "V VECSUM",
};

struct OtherObject {
  const char* what;  // "size", "mode", "lines", "values", "missing"
  char kind;
  std::string file;  // empty: no object (the number names nothing)
};

// The network of the fixture's files, as text: n vertices (the first m the
// first mode when m > 0), laid out on a circle, with lines when asked.
std::string NetworkText(int n, int m, bool withLines) {
  std::ostringstream s;
  s << "*Vertices " << n;
  if (m > 0) s << " " << m;
  s << "\r\n";
  for (int v = 1; v <= n; ++v)
    s << v << " \"w" << v << "\" " << 0.5 + 0.4 * std::cos(v) << " " << 0.5 + 0.4 * std::sin(v)
      << " 0.5\r\n";
  if (!withLines) return s.str();
  if (m > 0) {
    s << "*Edges\r\n";
    for (int v = 1; v <= m; ++v) s << v << " " << m + 1 + (v - 1) % (n - m) << " " << v << "\r\n";
    s << 1 << " " << n << " 2\r\n";
  } else {
    s << "*Arcs\r\n";
    for (int v = 1; v < n; ++v) s << v << " " << v + 1 << " " << v << "\r\n";
    s << "*Edges\r\n" << n << " 1 2\r\n";
  }
  return s.str();
}

std::string ValuesText(int n, const std::function<std::string(int)>& value) {
  std::string s = "*Vertices " + std::to_string(n) + "\r\n";
  for (int v = 1; v <= n; ++v) s += value(v) + "\r\n";
  return s;
}

// A hierarchy of n leaves under the root.
std::string HierarchyText(int n) {
  std::string s = " +\"R\" 0 0.000 " + std::to_string(n) + " \"\"\r\n";
  for (int v = 1; v <= n; ++v)
    s += "   +\"v" + std::to_string(v) + "\" 0 0.000 1 \"\"\r\n     *         " + std::to_string(v) +
         "\r\n";
  return s;
}

class ObjectSweepFixture : public KeywordFixture {
 public:
  ObjectSweepFixture() {
    SetUp();
    // A question a command asks for itself (a Petri net that fires for
    // ever) is answered as proposed.
    p.acceptWhenUnanswered = true;
  }
  void TestBody() override {}
  using KeywordFixture::RunBefore;
  using KeywordFixture::Rows;
  std::string InFolderLine(const KeywordCase& c) const { return InFolder(c.line, dir.string()); }

  enum class Outcome { Done, Refused, Wrong };
  struct Result {
    Outcome outcome = Outcome::Wrong;
    std::string why;
  };

  // How many objects OthersFor gives for an operand of the kind.
  static std::size_t Others(char kind) {
    switch (kind) {
      case 'N': return 4;
      case 'P': return 3;
      default: return 2;
    }
  }
  // The objects that may stand for operand `o` of the case's line, once the
  // case's own lines before it have run.
  std::vector<OtherObject> OthersFor(const LocatedOperand& o, const std::string& line) {
    const OperandSpec spec = ParseOperandSpec(o.code);
    const char kind = spec.objectKind;
    std::vector<OtherObject> out;
    const std::string token = line.substr(o.begin, o.end - o.begin);
    if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos) {
      ADD_FAILURE() << "no object number: " << token << " in " << line;
      return out;
    }
    const std::int32_t m = static_cast<std::int32_t>(std::stoll(token));
    auto other = [](int n) { return n == 3 ? 5 : 3; };
    switch (kind) {
      case 'N': {
        const net1* net = Find(st.Networks, m);
        if (net == nullptr) break;
        const int n = net->dimen;
        out.push_back({"size", 'N', NetworkText(other(n), 0, true)});
        out.push_back({"mode", 'N', NetworkText(n, net->dimen2 > 0 ? 0 : std::max(1, n / 2), true)});
        out.push_back({"lines", 'N', NetworkText(n, net->dimen2, false)});
        break;
      }
      case 'C':
      case 'P': {
        const clu1* c = kind == 'C' ? Find(st.Partitions, m) : Find(st.Permutations, m);
        if (c == nullptr) break;
        const int n = c->dimen;
        out.push_back({"size", kind, ValuesText(other(n), [](int v) { return std::to_string(v); })});
        if (kind == 'P')
          out.push_back({"values", 'P', ValuesText(n, [](int v) { return std::to_string(v % 3); })});
        break;
      }
      case 'V': {
        const vec* x = Find(st.Vectors, m);
        if (x == nullptr) break;
        out.push_back(
            {"size", 'V', ValuesText(other(x->dimen), [](int v) { return std::to_string(v) + ".5"; })});
        break;
      }
      case 'S':
        out.push_back({"size", 'S', "1\r\n9\r\n"});
        break;
      case 'H':
        out.push_back({"size", 'H', HierarchyText(9)});
        break;
      default:
        break;
    }
    out.push_back({"missing", kind, ""});
    return out;
  }

  // The line with operand `o` naming the other object (made here).
  std::string WithOther(const KeywordCase& c, const LocatedOperand& o, const OtherObject& other) {
    const std::string line = InFolder(c.line, dir.string());
    std::string number = "999";
    if (!other.file.empty()) {
      static constexpr struct {
        char kind;
        const char *keyword, *extension;
      } kReaders[] = {{'N', "RDN", "net"}, {'C', "RDC", "clu"}, {'P', "RDP", "per"},
                      {'V', "RDV", "vec"}, {'S', "RDS", "cls"}, {'H', "RDH", "hie"}};
      for (const auto& r : kReaders)
        if (r.kind == other.kind) {
          const std::string name = std::string("other.") + r.extension;
          test::WriteFile(dir / name, other.file);
          const std::string read = std::string(1, r.kind) + " 1 " + r.keyword + " \"" + Path(name) + "\"";
          if (!Run(read.c_str())) return {};
        }
      number = std::to_string(Newest(other.kind));
    }
    return line.substr(0, o.begin) + number + line.substr(o.end);
  }

  Result Try(const std::string& line) {
    // What the line logs is what the log holds after it now.
    const std::size_t at = Log().size();
    auto logged = [&] {
      std::vector<std::string> out;
      for (const std::string& l : Lines(Log().substr(at)))
        if (!l.empty() && l.rfind("Msg ", 0) != 0) out.push_back(l);
      return out;
    };
    auto objects = [](const std::string& snapshot) {
      const std::size_t current = snapshot.find("\ncurrent ");
      return snapshot.substr(0, current) + snapshot.substr(snapshot.find('\n', current + 1));
    };
    const std::string before = objects(Snapshot(st, dir));
    const std::size_t shown = p.messages.size();
    bool ok = false;
    try {
      ok = Run(line.c_str());
    } catch (const ScriptedPlatform::Unanswered& e) {
      return {Outcome::Wrong, std::string("asked: ") + e.what()};
    }
    const std::vector<std::string> lines = logged();
    if (ok) {
      if (lines.empty()) return {Outcome::Wrong, "ends well and logs nothing"};
      return {Outcome::Done, ""};
    }
    if (p.messages.size() == shown || p.messages[shown].text == "Abnormal termination of running macro file!")
      return {Outcome::Wrong, "fails without a word"};
    if (!lines.empty()) return {Outcome::Wrong, "fails and logs " + ::testing::PrintToString(lines)};
    if (objects(Snapshot(st, dir)) != before) return {Outcome::Wrong, "fails and changes objects or files"};
    return {Outcome::Refused, p.messages[shown].text};
  }

 private:
  template <class T>
  static T* Find(const std::vector<std::unique_ptr<T>>& list, std::int32_t number) {
    for (const auto& o : list)
      if (o->oznaka_tabele == number) return o.get();
    return nullptr;
  }
  std::int32_t Newest(char kind) const {
    switch (kind) {
      case 'N': return st.Networks.back()->oznaka_tabele;
      case 'C': return st.Partitions.back()->oznaka_tabele;
      case 'P': return st.Permutations.back()->oznaka_tabele;
      case 'V': return st.Vectors.back()->oznaka_tabele;
      case 'S': return st.Clusters.back()->oznaka_tabele;
      default: return st.Hierarchies.back()->oznaka_tabele;
    }
  }
};

TEST(EveryLoggedKeywordOnOtherObjects, DoesItsWorkOrFailsChangingNothing) {
  using K = OperandSpec::Kind;
  const MacroInterpreters& rows = ObjectSweepFixture::Rows();
  std::set<std::string> refusing;
  for (const KeywordCase& c : kCases) {
    const std::string keyword = KeywordOfLine(c.line);
    const std::vector<LocatedOperand> located = LocateOperands(rows, c.line);
    // One fixture serves the case's lines as long as each either does its
    // work or is refused: the rule holds whatever the objects are. A line
    // that breaks it, or one whose object is gone, gets a fresh one.
    std::unique_ptr<ObjectSweepFixture> fixture;
    for (std::size_t k = 0; k < located.size(); ++k) {
      const OperandSpec spec = ParseOperandSpec(located[k].code);
      if ((spec.kind != K::Object && spec.kind != K::NumberField) || located[k].begin == located[k].end)
        continue;
      for (std::size_t v = 0; v < ObjectSweepFixture::Others(spec.objectKind); ++v) {
        const std::size_t count = ObjectSweepFixture::Others(spec.objectKind);
        std::vector<OtherObject> others;
        for (int attempt = 0; attempt < 2 && others.size() != count; ++attempt) {
          if (fixture == nullptr || attempt > 0) {
            fixture = std::make_unique<ObjectSweepFixture>();
            ASSERT_TRUE(fixture->RunBefore(c)) << c.line;
          }
          const std::string line = fixture->InFolderLine(c);
          others = fixture->OthersFor(LocateOperands(rows, line)[k], line);
        }
        ASSERT_EQ(others.size(), count) << c.line;
        ObjectSweepFixture& f = *fixture;
        const LocatedOperand o = LocateOperands(rows, f.InFolderLine(c))[k];
        const OtherObject& other = others[v];
        const std::string line = f.WithOther(c, o, other);
        SCOPED_TRACE(keyword + ", operand " + std::to_string(k + 1) + " of another " + other.what + ": " +
                     line);
        ASSERT_FALSE(line.empty()) << "the other object could not be made";
        const auto r = f.Try(line);
        if (r.outcome == ObjectSweepFixture::Outcome::Wrong) {
          ADD_FAILURE() << r.why;
          fixture.reset();
        }
        if (r.outcome == ObjectSweepFixture::Outcome::Refused && other.file.size() > 0) refusing.insert(keyword);
      }
    }
  }
  std::string table;
  for (const std::string& k : refusing) table += "    \"" + k + "\",\n";
  EXPECT_EQ(refusing, kRowsThatRefuseOtherObjects)
      << "kRowsThatRefuseOtherObjects must be exactly:\n" << table;
}

// Wherever a stop lands (inside a command's block, between the blocks of
// the commands a line runs, before its block opens), the report ends with
// "Stopped." and the time spent.
bool EndsWithStoppedAndTimeSpent(const std::vector<std::string>& lines) {
  return lines.size() >= 2 && lines[lines.size() - 2] == "Stopped." && lines.back().starts_with(" Time spent:  ");
}

// Every line that looks for a request to stop, stopped at a random one of
// its checks (the scripted platform asks there, as Esc would): the line
// fails, the objects, current objects, counters and files are as before,
// nothing is logged, the report says "Stopped.", and the same line then runs
// through. A first run of each line counts its checks; the runner's own
// check before the line is not the line's.
class StopSweepFixture : public ObjectSweepFixture {
 public:
  ScriptedPlatform& platform() { return p; }
  std::size_t LogSize() const { return Log().size(); }
  bool RunLine(const std::string& line) { return Run(line.c_str()); }
  std::string Everything() const {
    std::ostringstream s;
    s << Snapshot(st, dir) << st.NetworkCounter << " " << st.PartitionCounter << " " << st.PermutationCounter
      << " " << st.ClusterCounter << " " << st.HierarchyCounter << " " << st.VectorCounter << " "
      << st.SecondPartition << " " << st.ThirdPartition << " " << st.SecondVector;
    return s.str();
  }
  std::size_t StoppedLines() const {
    return static_cast<std::size_t>(std::count(st.report.Lines().begin(), st.report.Lines().end(), "Stopped."));
  }
  bool EndsWithStopAndTime() const { return EndsWithStoppedAndTimeSpent(st.report.Lines()); }
};

// The sweep on one core: the workers then take one thread, and a line's
// checks come in the same order at every run. Sweeps run side by side
// (ctest -j) take different cores: each holds a lock on a file named after
// its core while it runs and takes the first allowed core whose file no
// other holds (the first allowed core when every one is held).
class OneCore {
 public:
  OneCore() {
    if (sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    int chosen = -1;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
      if (!CPU_ISSET(c, &before_)) continue;
      if (chosen < 0) chosen = c;
      const std::string file =
          (std::filesystem::temp_directory_path() / ("vexal-sweep-core-" + std::to_string(c) + ".lock")).string();
      const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0) continue;
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock_ = fd;
        chosen = c;
        break;
      }
      close(fd);
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(chosen, &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OneCore() {
    if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
    if (lock_ >= 0) close(lock_);  // the lock goes with the descriptor
  }
  OneCore(const OneCore&) = delete;
  OneCore& operator=(const OneCore&) = delete;

 private:
  cpu_set_t before_{};
  bool pinned_ = false;
  int lock_ = -1;
};

TEST(EveryLoggedKeywordStopped, LeavesEverythingAsItWasAndTheLineRunsAgain) {
  const OneCore oneCore;
  std::uint64_t seed = 69;
  auto random = [&](std::int64_t range) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::int64_t>((seed >> 33) % static_cast<std::uint64_t>(range));
  };
  int stopped = 0;
  for (const KeywordCase& c : kCases) {
    SCOPED_TRACE(c.line);
    std::int64_t checks = 0;
    std::string line;
    {
      StopSweepFixture f;
      if (!f.RunBefore(c, false)) continue;
      f.platform().countChecks = true;
      if (!f.RunLine(f.InFolderLine(c))) continue;
      checks = f.platform().checks - 1;
    }
    if (checks < 1) continue;
    StopSweepFixture f;
    ASSERT_TRUE(f.RunBefore(c));
    line = f.InFolderLine(c);
    const std::string before = f.Everything();
    const std::size_t logged = f.LogSize();
    ScriptedPlatform& p = f.platform();
    // A line of few checks is stopped at each; another at four of them.
    // A stopped line leaves all as it was, so one fixture serves them all.
    std::vector<std::int64_t> at;
    for (std::int64_t k = 0; k < std::min<std::int64_t>(checks, 4); ++k)
      at.push_back(checks <= 4 ? 2 + k : 2 + random(checks));
    for (const std::int64_t stop : at) {
      SCOPED_TRACE("stopped at check " + std::to_string(stop));
      const std::size_t said = f.StoppedLines();
      p.checks = 0;
      p.stopAtCheck = stop;
      EXPECT_FALSE(f.RunLine(line));
      EXPECT_EQ(p.checks, stop) << "ran through";
      EXPECT_EQ(f.StoppedLines(), said + 1);
      EXPECT_TRUE(f.EndsWithStopAndTime());
      EXPECT_EQ(f.Everything(), before);
      EXPECT_EQ(f.LogSize(), logged);
      EXPECT_FALSE(p.busy);
    }
    p.stopAtCheck = 0;
    EXPECT_TRUE(f.RunLine(line)) << "the line after the stop";
    EXPECT_GT(f.LogSize(), logged);
    ++stopped;
  }
  // Most workers look for the request; a sweep that stops none tests nothing.
  EXPECT_GT(stopped, 50);
  std::cout << stopped << " lines stopped\n";
}

// ---- The same sweep on large networks ----
//
// A stop matters where a command takes long: every line again, now on
// networks of 150,000 vertices and some 750,000 lines (above the large-network
// limit), each stopped at a random one of its first checks, so that lines
// seldom run to their end (one that does runs again, stopped at a random one
// of the checks it made). One fixture serves every line: the objects a case
// makes are taken away after it. The sweep lists the lines that made no check
// of their own: lines whose work is short, or phases that a stop waits for.

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
#define VEXAL_LARGE_SWEEP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXAL_LARGE_SWEEP 0
#endif
#endif
#ifndef VEXAL_LARGE_SWEEP
#define VEXAL_LARGE_SWEEP 1
#endif

class LargeSweepFixture : public KeywordFixture {
 public:
  static constexpr int kVertices = 150000;
  LargeSweepFixture() {
    SetUp();
    p.acceptWhenUnanswered = true;
  }
  void TestBody() override {}
  using KeywordFixture::RunBefore;
  ScriptedPlatform& platform() { return p; }
  State& state() { return st; }
  std::string InFolderLine(const KeywordCase& c) const { return InFolder(c.line, dir.string()); }
  bool RunLine(const std::string& line) { return Run(line.c_str()); }
  std::size_t LogSize() const { return Log().size(); }
  std::size_t StoppedLines() const {
    return static_cast<std::size_t>(std::count(st.report.Lines().begin(), st.report.Lines().end(), "Stopped."));
  }
  bool EndsWithStopAndTime() const { return EndsWithStoppedAndTimeSpent(st.report.Lines()); }

  // What Snapshot shows, hashed: a text of the objects would take longer
  // than most of the lines stopped.
  std::uint64_t Fingerprint() const {
    std::uint64_t h = 1469598103934665603ull;
    const auto word = [&h](std::uint64_t x) { h = (h ^ x) * 0x9E3779B97F4A7C15ull + (h >> 29); };
    const auto mix = [&word](const void* data, std::size_t size) {
      const auto* b = static_cast<const unsigned char*>(data);
      std::size_t k = 0;
      for (std::uint64_t x; k + 8 <= size; k += 8) {
        std::memcpy(&x, b + k, 8);
        word(x);
      }
      std::uint64_t rest = size;
      for (; k < size; ++k) rest = rest << 8 | b[k];
      word(rest);
    };
    const auto text = [&](const std::string& t) {
      word(t.size());
      mix(t.data(), t.size());
    };
    for (const auto& n : st.Networks) {
      text(n->vsebina);
      word(static_cast<std::uint64_t>(n->dimen));
      word(static_cast<std::uint64_t>(n->dimen2));
      ForEachLine(*n, [&](linesp x) {
        const lines& l = n->L(x);
        const double val = l.val;
        std::uint64_t bits;
        std::memcpy(&bits, &val, sizeof bits);
        word((static_cast<std::uint64_t>(l.i()) << 33) ^ (static_cast<std::uint64_t>(l.j()) << 2) ^
             (l.edge() ? 1u : 0u) ^ (static_cast<std::uint64_t>(l.nnum) << 60));
        word(bits ^ static_cast<std::uint64_t>(l.nnum));
      });
      if (n->HasVertexData())
        for (int v = 1; v <= n->dimen; ++v) {
          text(n->vd[v].id);
          const double xyz[3] = {n->vd[v].x, n->vd[v].y, n->vd[v].z};
          mix(xyz, sizeof xyz);
        }
    }
    const auto values = [&](const auto& list) {
      for (const auto& o : list) {
        text(o->vsebina);
        mix(o->p.data(), o->p.size() * sizeof o->p[0]);
      }
    };
    values(st.Partitions);
    values(st.Permutations);
    values(st.Vectors);
    for (const auto& c : st.Clusters) text(c->vsebina + " " + std::to_string(c->dimen));
    for (const auto& x : st.Hierarchies) text(x->vsebina + " " + std::to_string(x->dimen));
    for (const void* current : {static_cast<const void*>(st.CurrentNetwork), static_cast<const void*>(st.CurrentPartition),
                                static_cast<const void*>(st.CurrentPermutation), static_cast<const void*>(st.CurrentVector),
                                static_cast<const void*>(st.CurrentCluster), static_cast<const void*>(st.CurrentHierarchy),
                                static_cast<const void*>(st.SecondPartition), static_cast<const void*>(st.ThirdPartition),
                                static_cast<const void*>(st.SecondVector)})
      word(reinterpret_cast<std::uintptr_t>(current));
    for (const std::int32_t counter : {st.NetworkCounter, st.PartitionCounter, st.PermutationCounter,
                                       st.ClusterCounter, st.HierarchyCounter, st.VectorCounter})
      word(static_cast<std::uint64_t>(counter));
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path() != std::filesystem::path(st.log.FileName()))
        files.insert(e.path().filename().string() + " " +
                     std::to_string(e.is_regular_file() ? e.file_size() : 0));
    for (const std::string& f : files) text(f);
    return h;
  }

 protected:
  // The fixture's files, large: a network of arcs and edges with values,
  // loops and multiple lines (g.net), an acyclic one (dag.net), a 2-mode one
  // (tm.net), the labels, partitions, permutation, vectors and hierarchy of
  // as many vertices. The small partition and permutation of 3 stay.
  void PrepareFolder() override {
    constexpr int n = kVertices;
    std::uint64_t seed = 1969;
    auto random = [&seed](int range) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      return 1 + static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(range));
    };
    const auto vertices = [](std::string& s, int count, int first, const char* prefix) {
      s += "*Vertices " + std::to_string(count) + (first > 0 ? " " + std::to_string(first) : "") + "\r\n";
      for (int v = 1; v <= count; ++v) {
        char row[96];
        std::snprintf(row, sizeof row, "%d \"%s%d\" %.4f %.4f 0.5000\r\n", v, prefix, v,
                      0.5 + 0.45 * std::cos(v * 0.001), 0.5 + 0.45 * std::sin(v * 0.0013));
        s += row;
      }
    };
    const auto line = [](std::string& s, int a, int b, int value) {
      s += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(value) + "\r\n";
    };
    std::string g;
    vertices(g, n, 0, "v");
    g += "*Arcs\r\n";
    for (int v = 1; v <= n; ++v)
      for (int k = 0; k < 4; ++k) line(g, v, random(n), random(3));
    line(g, 3, 3, 1);
    line(g, 1, 2, 2);
    g += "*Edges\r\n";
    for (int v = 1; v <= n; ++v) line(g, v, random(n), random(3));
    test::WriteFile(dir / "g.net", g);
    std::string dag;
    vertices(dag, n, 0, "v");
    dag += "*Arcs\r\n";
    for (int v = 1; v < n; ++v)
      for (int k = 0; k < 3; ++k) line(dag, v, std::min(n, v + random(40)), 1);
    test::WriteFile(dir / "dag.net", dag);
    std::string tm;
    vertices(tm, n, n / 2, "m");
    tm += "*Edges\r\n";
    for (int v = 1; v <= n / 2; ++v)
      for (int k = 0; k < 3; ++k) line(tm, v, n / 2 + random(n - n / 2), random(3));
    test::WriteFile(dir / "tm.net", tm);
    std::string labels;
    vertices(labels, n, 0, "label");
    test::WriteFile(dir / "labels.net", labels);
    test::WriteFile(dir / "p1.clu", ValuesText(n, [](int v) { return std::to_string(v % 4); }));
    test::WriteFile(dir / "p2.clu", ValuesText(n, [](int v) { return std::to_string(1 + v % 2); }));
    test::WriteFile(dir / "tm.clu", ValuesText(n, [](int v) { return std::to_string(1 + v % 3); }));
    std::vector<int> order(n);
    for (int v = 0; v < n; ++v) order[static_cast<std::size_t>(v)] = v + 1;
    for (int v = n - 1; v > 0; --v) std::swap(order[static_cast<std::size_t>(v)], order[static_cast<std::size_t>(random(v + 1) - 1)]);
    test::WriteFile(dir / "p6.per", ValuesText(n, [&](int v) { return std::to_string(order[static_cast<std::size_t>(v - 1)]); }));
    test::WriteFile(dir / "v1.vec", ValuesText(n, [](int v) { return std::to_string(v % 97) + ".5"; }));
    test::WriteFile(dir / "v2.vec", ValuesText(n, [](int v) { return std::to_string(1 + v % 13) + ".25"; }));
    test::WriteFile(dir / "h.hie", HierarchyText(n));
  }
};

TEST(EveryLoggedKeywordStoppedOnALargeNetwork, LeavesEverythingAsItWasAndTheNextCommandWorks) {
  if (!VEXAL_LARGE_SWEEP) GTEST_SKIP() << "the large sweep runs in the optimised build without sanitizers";
  const OneCore oneCore;
  std::uint64_t seed = 6969;
  auto random = [&](std::int64_t range) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::int64_t>((seed >> 33) % static_cast<std::uint64_t>(range));
  };
  auto f = std::make_unique<LargeSweepFixture>();
  // The fixture's own objects: a line that disposes one (and runs through)
  // leaves the next lines without it, and a fresh fixture is made.
  auto own = [](const State& st) {
    std::vector<const void*> out;
    for (const auto& n : st.Networks) out.push_back(n.get());
    for (const auto& x : st.Partitions) out.push_back(x.get());
    for (const auto& x : st.Permutations) out.push_back(x.get());
    for (const auto& x : st.Vectors) out.push_back(x.get());
    for (const auto& x : st.Clusters) out.push_back(x.get());
    for (const auto& x : st.Hierarchies) out.push_back(x.get());
    return out;
  };
  std::vector<const void*> base = own(f->state());
  int stopped = 0;
  std::set<std::string> unchecked;  // lines that ran through without a check of their own
  // Disposing an object is no long work, and cannot be undone here: the
  // fixture would have to be made again after each.
  static const std::set<std::string> kDisposals = {"C DC", "C DC1", "H DH", "H DH1", "N DN", "N DN1",
                                                   "P DP", "P DP1", "S DS", "S DS1", "V DV", "V DV1"};
  auto disposes = [](const KeywordCase& c) {
    std::string lines = c.line;
    if (c.before != nullptr) lines += std::string("\n") + c.before;
    for (std::size_t start = 0, end; start < lines.size(); start = end + 1) {
      end = std::min(lines.find('\n', start), lines.size());
      if (kDisposals.count(KeywordOfLine(lines.substr(start, end - start))) != 0) return true;
    }
    return false;
  };
  for (const KeywordCase& c : kCases) {
    if (disposes(c)) continue;
    SCOPED_TRACE(c.line);
    if (own(f->state()) != base) {
      f = std::make_unique<LargeSweepFixture>();
      base = own(f->state());
    }
    ScriptedPlatform& p = f->platform();
    const ObjectsMark mark(f->state());
    if (!f->RunBefore(c, false)) {
      mark.Restore(f->state());
      continue;
    }
    const std::string line = f->InFolderLine(c);
    // A line is stopped at a random one of its first checks; one that ends
    // before is run again (what it made taken away) and stopped at a random
    // one of the checks it made.
    std::int64_t stop = 2 + random(24);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const ObjectsMark lineMark(f->state());
      const std::uint64_t before = f->Fingerprint();
      const std::size_t logged = f->LogSize();
      const std::size_t said = f->StoppedLines();
      p.checks = 0;
      p.stopAtCheck = stop;
      const bool ok = f->RunLine(line);
      p.stopAtCheck = 0;
      if (f->StoppedLines() > said) {
        SCOPED_TRACE("stopped at check " + std::to_string(stop));
        EXPECT_FALSE(ok);
        // A writer's buffer flushed while the stop unwinds looks once more.
        EXPECT_GE(p.checks, stop);
        EXPECT_EQ(f->StoppedLines(), said + 1);
        EXPECT_TRUE(f->EndsWithStopAndTime());
        EXPECT_EQ(f->Fingerprint(), before);
        EXPECT_EQ(f->LogSize(), logged);
        EXPECT_FALSE(p.busy);
        EXPECT_TRUE(f->RunLine("C 4 DEGC 1 [2] (6)")) << "the command after the stop";
        ++stopped;
        break;
      }
      if (!ok) break;  // refused on these networks
      lineMark.Restore(f->state());
      // The runner's check before the line is not the line's own, nor is
      // the last one a writer makes closing its file (it cannot stop then).
      if (p.checks < 3) {
        unchecked.insert(KeywordOfLine(c.line));
        break;
      }
      EXPECT_EQ(attempt, 0) << "ran through at " << p.checks << " checks";
      stop = 2 + random(p.checks - 2);
    }
    mark.Restore(f->state());
  }
  std::cout << stopped << " lines stopped on the large networks\n";
  std::cout << "without a check of their own:";
  for (const std::string& k : unchecked) std::cout << " " << k;
  std::cout << "\n";
  // Every line that looks for a stop on the small fixture does here too.
  EXPECT_GT(stopped, 150);
}

}  // namespace
}  // namespace vexal
