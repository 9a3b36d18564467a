/*
 * Checks the hexagonal grid of the bubble stage: where the anchor points lie and which cells
 * touch. The layout tests ask a StageAnchorData directly for positions and row counts, also after
 * a rebuild and for indexes outside the stage. The neighbour tests go through Grid, which builds
 * nodes on the same kind of anchors, and compare the lookups with a hand-written table and with
 * each other. Each test builds its own stage, so none depends on another having run.
 */
#include "bubble/StageAnchorData.h"
#include "bubble/StageNode.h"
#include "platform/core/log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

using namespace hs;
using namespace hs::bubble;

namespace {

// Guards against wrong row heights, offsets or counts in the anchor layout.
TEST(StageAnchors, EvenStageLayoutMatchesTheHexPacking) {
    StageAnchorData a(StageType::EvenStage);
    // Rows lie sqrt(3)/2, about 0.8660254, apart, the height at which circles of diameter 1 touch
    // when shifted sideways by half a width: 4.5 - 0.8660254 = 3.6339746.
    const float ys[8] = {4.5f, 3.6339746f, 2.7679491f, 1.9019237f, 1.0358982f, 0.16987276f, -0.6961527f, -1.5621781f};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(a.GetRowAnchorsCount(r), r % 2 == 0 ? 13 : 12) << r;
        EXPECT_NEAR(a(r, 0).y, ys[r], 1e-6f) << r;
        EXPECT_FLOAT_EQ(a(r, 0).x, r % 2 == 0 ? -6.0f : -5.5f) << r;
        const int last = a.GetRowAnchorsCount(r) - 1;
        EXPECT_FLOAT_EQ(a(r, last).x, r % 2 == 0 ? 6.0f : 5.5f) << r;
    }
    // The edge is half a bubble above where a ninth row would be centred: 4.5 - 8 * 0.8660254 +
    // 0.5 is about -1.9282.
    EXPECT_NEAR(a.BottomEdge(), -1.9282036f, 1e-6f);
    // Four rows of 13 and four of 12 make 100. The flat list ends at column 11 because row 7 is a
    // short row.
    EXPECT_EQ(a.Anchors().size(), 100u);
    EXPECT_EQ(a.Anchors().front(), a(0, 0));
    EXPECT_EQ(a.Anchors().back(), a(7, 11));
}

// Guards against a rebuild keeping the old parity or moving the rows vertically.
TEST(StageAnchors, RebuildingAsOddStageSwapsLongAndShortRows) {
    StageAnchorData a(StageType::EvenStage);
    // Read before the rebuild, which changes the same object in place; afterwards only the x
    // positions and the row counts may differ.
    const float y0 = a(0, 0).y, y1 = a(1, 0).y;
    a.RebuildStage(StageType::OddStage);
    EXPECT_EQ(a.GetRowAnchorsCount(0), 12);
    EXPECT_EQ(a.GetRowAnchorsCount(1), 13);
    EXPECT_FLOAT_EQ(a(0, 0).x, -5.5f);
    EXPECT_FLOAT_EQ(a(0, 11).x, 5.5f);
    EXPECT_FLOAT_EQ(a(1, 0).x, -6.0f);
    EXPECT_FLOAT_EQ(a(1, 12).x, 6.0f);
    EXPECT_FLOAT_EQ(a(0, 0).y, y0);
    EXPECT_FLOAT_EQ(a(1, 0).y, y1);
    EXPECT_EQ(a.Anchors().size(), 100u);
}

// Guards against out-of-stage requests reading past the arrays or logging the wrong
// message (the row test comes first).
struct IndexCase { const char* name; int row, col; std::optional<Vec2> anchor; const char* message; };
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }
class StageAnchorIndexer : public ::testing::TestWithParam<IndexCase> {};
TEST_P(StageAnchorIndexer, AnswersTheAnchorOrLogsAndAnswersMinusInfinity) {
    const IndexCase& k = GetParam();
    StageAnchorData a(StageType::EvenStage);
    LogCapture log;
    const Vec2 v = a(k.row, k.col);
    if (k.anchor) {
        EXPECT_FLOAT_EQ(v.x, k.anchor->x);
        EXPECT_FLOAT_EQ(v.y, k.anchor->y);
        EXPECT_TRUE(log.Entries().empty());
    } else {
        EXPECT_TRUE(std::isinf(v.x) && v.x < 0 && std::isinf(v.y) && v.y < 0);
        EXPECT_TRUE(log.Has(LogLevel::Error, k.message)) << k.message;
        // A single entry shows that a rejected row ends the checks: for (9, 40) the column is out
        // of range too, yet adds no second message.
        EXPECT_EQ(log.Entries().size(), 1u);
    }
}
// Column 12 is the telling index: row 0 has 13 anchors, so it is the last one at x = -6 + 12 = 6,
// while row 1 stops at column 11.
INSTANTIATE_TEST_SUITE_P(Bubble, StageAnchorIndexer, ::testing::Values(
    IndexCase{"ShortRowHasNoCol12", 1, 12, std::nullopt, "StageAnchorData getter col:12 超出了泡泡数"},
    IndexCase{"LongRowCol12", 0, 12, Vec2{6.0f, 4.5f}, ""},
    IndexCase{"RowBelowStage", 8, 0, std::nullopt, "StageAnchorData getter row:8 超出了行数"},
    IndexCase{"RowAboveStage", -1, 0, std::nullopt, "StageAnchorData getter row:-1 超出了行数"},
    IndexCase{"RowCheckedBeforeCol", 9, 40, std::nullopt, "StageAnchorData getter row:9 超出了行数"},
    IndexCase{"NegativeCol", 2, -1, std::nullopt, "StageAnchorData getter col:-1 超出了泡泡数"}),
    [](const auto& info) { return std::string(info.param.name); });

// The anchors must stay declared before the data, because members are initialised in declaration
// order and the data is constructed from them.
struct Grid {
    StageAnchorData anchors;
    StageNodeData data{anchors};
    explicit Grid(StageType t) : anchors(t) {
        data.Rows.resize(8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < anchors.GetRowAnchorsCount(r); ++c) {
                // Row, Col and AnchorPos are filled in before the node is handed over, and columns
                // are added in ascending order so that a node's place in its row agrees with its
                // Col.
                auto n = std::make_shared<StageNode>();
                n->Row = r;
                n->Col = c;
                n->AnchorPos = anchors(r, c);
                data.Append(r, n);
            }
    }
    StageNode* at(int r, int c) { return data.At(r, c); }
};

using RC = std::optional<std::pair<int, int>>;
// Both overloads write a missing cell as "none", so a null neighbour and an empty table entry
// compare equal, and a failure prints coordinates rather than pointers.
std::string Show(StageNode* n) { return n ? fmt::format("({},{})", n->Row, n->Col) : "none"; }
std::string Show(RC rc) { return rc ? fmt::format("({},{})", rc->first, rc->second) : "none"; }

// Guards against the column shift between long and short rows going the wrong way,
// and against neighbours running off the stage's borders.
struct NeighbourCase { const char* name; int row, col; RC upLeft, upRight, left, right, downLeft, downRight; };
void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.name; }
class StageNeighbours : public ::testing::TestWithParam<NeighbourCase> {};
TEST_P(StageNeighbours, FollowTheHexLayoutInTheFixedOrder) {
    const NeighbourCase& k = GetParam();
    Grid g(StageType::EvenStage);
    const auto got = g.at(k.row, k.col)->Neighbours();
    const RC want[6] = {k.upLeft, k.upRight, k.left, k.right, k.downLeft, k.downRight};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Show(got[i]), Show(want[i])) << "neighbour " << i;
}
const RC none = std::nullopt;
RC at(int r, int c) { return std::make_pair(r, c); }
// From a long row the upper and lower columns are col - 1 and col; from a short row they are col
// and col + 1. For (2,5) at x = -1, the cells above are (1,4) at -1.5 and (1,5) at -0.5.
INSTANTIATE_TEST_SUITE_P(Bubble, StageNeighbours, ::testing::Values(
    NeighbourCase{"TopLeftCorner", 0, 0, none, none, none, at(0, 1), none, at(1, 0)},
    NeighbourCase{"ShortRowStart", 1, 0, at(0, 0), at(0, 1), none, at(1, 1), at(2, 0), at(2, 1)},
    NeighbourCase{"TopRightCorner", 0, 12, none, none, at(0, 11), none, at(1, 11), none},
    NeighbourCase{"ShortRowEnd", 1, 11, at(0, 11), at(0, 12), at(1, 10), none, at(2, 11), at(2, 12)},
    NeighbourCase{"LongRowMiddle", 2, 5, at(1, 4), at(1, 5), at(2, 4), at(2, 6), at(3, 4), at(3, 5)},
    NeighbourCase{"BottomRowHasNoDown", 7, 3, at(6, 3), at(6, 4), at(7, 2), at(7, 4), none, none}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against any asymmetric pair in the relation, on both stage types.
class StageNeighbourSymmetry : public ::testing::TestWithParam<StageType> {};
TEST_P(StageNeighbourSymmetry, EveryNeighbourPointsBack) {
    Grid g(GetParam());
    int pairs = 0;
    for (auto& row : g.data.Rows)
        for (auto& n : row) {
            StageNode* a = n.get();
            // Only these three directions are counted, so each touching pair counts once; the
            // opposite three below are checked without counting.
            if (auto* b = a->GetUpRight()) { EXPECT_EQ(b->GetDownLeft(), a) << Show(a); ++pairs; }
            if (auto* b = a->GetUpLeft()) { EXPECT_EQ(b->GetDownRight(), a) << Show(a); ++pairs; }
            if (auto* b = a->GetRight()) { EXPECT_EQ(b->GetLeft(), a) << Show(a); ++pairs; }
            if (auto* b = a->GetDownLeft()) { EXPECT_EQ(b->GetUpRight(), a) << Show(a); }
            if (auto* b = a->GetDownRight()) { EXPECT_EQ(b->GetUpLeft(), a) << Show(a); }
            if (auto* b = a->GetLeft()) { EXPECT_EQ(b->GetRight(), a) << Show(a); }
            // Neighbours are exactly one bubble apart.
            for (StageNode* b : a->Neighbours())
                if (b) { EXPECT_NEAR(Vec2::Distance(a->AnchorPos, b->AnchorPos), 1.0f, 1e-5f) << Show(a) << Show(b); }
        }
    // Keeps the test from passing when the lookups answer null everywhere. A full stage has 92
    // pairs within rows and 7 * 24 = 168 between rows, 260 in all.
    EXPECT_GT(pairs, 200);
}
INSTANTIATE_TEST_SUITE_P(Bubble, StageNeighbourSymmetry, ::testing::Values(StageType::EvenStage, StageType::OddStage),
    [](const auto& info) { return info.param == StageType::EvenStage ? std::string("Even") : std::string("Odd"); });

// Guards against a node of a dropped grid following a dangling grid pointer.
TEST(StageNodes, NodeOutlivingItsGridHasNoNeighbours) {
    std::shared_ptr<StageNode> kept;
    {
        Grid g(StageType::EvenStage);
        kept = g.data.Rows[2][3];
        // The link has to exist while the grid lives, or the null answers below would prove
        // nothing.
        EXPECT_NE(kept->GetLeft(), nullptr);
    }
    // The shared pointer keeps the node itself alive here. Cell (2,3) is away from every border,
    // so all six answers are null only because the grid is gone.
    for (StageNode* n : kept->Neighbours()) EXPECT_EQ(n, nullptr);
}

} // namespace
