#include "bubble_fixture.h"

#include <ostream>

using namespace bubbletest;

namespace {

using Groups = BubbleFixture;

// Every non-empty node is in exactly one record, and a record is a maximal connected
// same-colour set: checked against a plain flood fill of the stage.
void ExpectGroupsMatchFloodFill(BubbleGameManager& m) {
    std::unordered_set<StageNode*> seen;
    for (auto& row : m.NodeData().Rows)
        for (auto& start : row) {
            StageNode* s = start.get();
            if (s->IsEmpty()) { EXPECT_EQ(s->ParentNode, nullptr); continue; }
            if (seen.count(s)) continue;
            std::unordered_set<StageNode*> comp{s};
            std::vector<StageNode*> stack{s};
            while (!stack.empty()) {
                StageNode* n = stack.back();
                stack.pop_back();
                for (StageNode* nb : n->Neighbours())
                    if (nb && nb->BubbType == s->BubbType && comp.insert(nb).second) stack.push_back(nb);
            }
            seen.insert(comp.begin(), comp.end());
            ASSERT_NE(s->ParentNode, nullptr);
            StageNode* root = s->ParentNode;
            EXPECT_EQ(root->ParentNode, root);
            ASSERT_TRUE(m._parentRecords.count(root));
            EXPECT_EQ(m._parentRecords.at(root), comp) << "group at (" << s->Row << "," << s->Col << ")";
        }
    std::size_t members = 0;
    for (auto& [root, set] : m._parentRecords) members += set.size();
    EXPECT_EQ(members, seen.size());
}

// Guards against groups that miss members or keep stale ones while a stage is built
// node by node (neighbours without a group yet are taken in at once).
TEST_F(Groups, BuildingAStageMakesExactlyTheConnectedColourSets) {
    SetStage({"RRBBRRGGRRPPO",
              "RBBGRRGPPRRO",
              "..RRR..GGGGG",
              "B.B.B.B.B.B",
              ".PPPPPPPPPPPP"});
    ExpectGroupsMatchFloodFill(*manager);
}

// Guards against a pair being wiped, or a too-small group touching anything.
TEST_F(Groups, AGroupOfTwoWipesNothing) {
    SetStage({"RBGPO", "O"});
    const auto before = Picture();
    const auto records = manager->_parentRecords.size();
    EXPECT_EQ(Land(1, 1, BubbType::Orange), 0);  // joins (1,0): a pair
    EXPECT_EQ(manager->_parentRecords.size(), records);  // joined, not a new group
    auto after = before;
    after[1] = "OO";
    EXPECT_EQ(Picture(), after);
    EXPECT_EQ(Standing(), 7u);
    ExpectGroupsMatchFloodFill(*manager);
}

// Guards against a merge through the new bubble losing one of the two groups.
TEST_F(Groups, ABubbleJoiningTwoPairsWipesAllFive) {
    // Row 0: RR.RR ; the shot fills (0,2).
    SetStage({"RR.RRBGBGBGBG", "BGBGBGBGBGBG"});
    EXPECT_EQ(Land(0, 2, BubbType::Red), 5);
    EXPECT_EQ(Picture()[0], ".....BGBGBGBG");
    app->StepSeconds(0.7f);
    EXPECT_EQ(manager->StageBubbleObjectCount(), 20u);
    ExpectGroupsMatchFloodFill(*manager);
}

// Guards against bubbles hanging only from the wiped group being left in the air,
// and against row 0 ever being dropped.
struct DropCase { const char* name; std::vector<std::string> stage; int row, col; BubbType shot; int wiped; std::vector<std::string> after; };
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
class Drops : public BubbleFixture, public ::testing::WithParamInterface<DropCase> {};
TEST_P(Drops, UnconnectedBubblesFallWithTheMatch) {
    const DropCase& k = GetParam();
    SetStage(k.stage);
    EXPECT_EQ(Land(k.row, k.col, k.shot), k.wiped);
    EXPECT_EQ(Picture(), k.after);
    ExpectGroupsMatchFloodFill(*manager);
    // Exactly the wiped ones fade; the rest stand.
    std::size_t fading = 0;
    for (StageBubble* b : manager->StageBubbles()) fading += b->Wiping() ? 1 : 0;
    EXPECT_EQ(static_cast<int>(fading), k.wiped);
}
INSTANTIATE_TEST_SUITE_P(Bubble, Drops, ::testing::Values(
    // (0,0)R (1,0)R + shot (1,1)R: three reds; the blue and green below hang only from them.
    DropCase{"ThreeHoldingUpTwo", {"RBOBOBOBOBOBO", "R", "BG"}, 1, 1, BubbType::Red, 5,
             {".BOBOBOBOBOBO"}},
    // A chain that hangs from row 0 only through the red group drops with it.
    DropCase{"ChainThroughOneGroup", {"OOOOOROOOOOOO", ".....R", "", "....BG", "....P"}, 2, 5, BubbType::Red, 6,
             {"OOOOO.OOOOOOO"}},
    // Row 0 reds wiped: the blue hanging from row 0 elsewhere stays, row 0 itself never drops.
    DropCase{"RowZeroStays", {"RRGBBBBBBBBBB", "..G"}, 1, 0, BubbType::Red, 3,
             {"..GBBBBBBBBBB", "..G"}},
    // A bubble kept up by a neighbour on the other side does not drop.
    DropCase{"HeldFromTheOtherSide", {"RRB", ".G"}, 1, 0, BubbType::Red, 3,
             {"..B", ".G"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the wrong root surviving a merge (the higher row wins; on equal
// rows the root of the neighbour's group).
TEST_F(Groups, MergeKeepsTheRootInTheHigherRow) {
    SetStage({"G", ".", "..PP", "...G"});
    StageNode* low = manager->Node(3, 3);
    StageNode* high = manager->Node(0, 0);
    ASSERT_EQ(low->ParentNode, low);
    ASSERT_EQ(high->ParentNode, high);
    manager->CombineParentSet(low, high);
    EXPECT_EQ(low->ParentNode, high);
    EXPECT_FALSE(manager->_parentRecords.count(low));
    EXPECT_EQ(manager->_parentRecords.at(high).size(), 2u);

    StageNode* a = manager->Node(2, 2);
    StageNode* b = manager->Node(2, 3);
    ASSERT_EQ(a->ParentNode, b->ParentNode);
    StageNode* p = manager->Node(5, 0);  // a lone bubble root on a lower row, made by hand
    p->BubbType = BubbType::Purple;
    manager->SpawnStageBubble(p);
    // Equal rows: the first argument (the neighbour's root) survives.
    StageNode* q = manager->Node(5, 3);
    q->BubbType = BubbType::Purple;
    manager->SpawnStageBubble(q);
    manager->CombineParentSet(p, q);
    EXPECT_EQ(q->ParentNode, p);
}

// Guards against Empty (or wild) nodes getting an object or a group.
TEST_F(Groups, EmptyAndWildNodesMakeNoObject) {
    SetStage({"R"});
    const auto count = manager->StageBubbleObjectCount();
    for (BubbType t : {BubbType::Empty, BubbType::Colorful}) {
        StageNode* n = manager->Node(3, 3);
        n->BubbType = t;
        manager->SpawnStageBubble(n);
        EXPECT_EQ(n->ParentNode, nullptr);
        EXPECT_EQ(manager->StageBubbleObjectCount(), count);
        EXPECT_EQ(manager->WipeBubbleAfterCollide(n), 0);
    }
}

} // namespace
