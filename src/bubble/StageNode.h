#pragma once
// One cell of the stage grid and the grid itself (StageNodeData).
//
// Grid invariant: Rows[r][c] has Row = r, Col = c and AnchorPos = anchor (r, c).
// A node knows its grid so it can answer its neighbours; a node kept alive after its
// grid is gone (a fading bubble of an old stage) simply has none.
#include "bubble/GameConstant.h"
#include "bubble/StageAnchorData.h"
#include "platform/core/math.h"

#include <array>
#include <memory>
#include <vector>

namespace hs::bubble {

class StageNodeData;

class StageNode : public std::enable_shared_from_this<StageNode> {
public:
    std::int32_t Row = 0;
    std::int32_t Col = 0;
    Vec2 AnchorPos{};
    bubble::BubbType BubbType = bubble::BubbType::Empty;
    StageNode* ParentNode = nullptr;  // root of the colour group; none when Empty or not yet grouped

    bool IsEmpty() const { return BubbType == bubble::BubbType::Empty; }

    StageNode* GetLeft() const;
    StageNode* GetRight() const;
    StageNode* GetUpLeft() const;
    StageNode* GetUpRight() const;
    StageNode* GetDownLeft() const;
    StageNode* GetDownRight() const;
    // The six neighbours, nones included, in the order every scan uses (and breaks ties by):
    // up-left, up-right, left, right, down-left, down-right.
    std::array<StageNode*, 6> Neighbours() const;

    const StageNodeData* Grid() const { return m_grid; }

private:
    friend class StageNodeData;
    StageNodeData* m_grid = nullptr;
};

class StageNodeData {
public:
    explicit StageNodeData(const StageAnchorData& anchors) : m_anchors(&anchors) {}
    ~StageNodeData();
    StageNodeData(const StageNodeData&) = delete;
    StageNodeData& operator=(const StageNodeData&) = delete;

    // Row r, row 0 first; each row as long as its anchor count.
    std::vector<std::vector<std::shared_ptr<StageNode>>> Rows;

    // Appends a node to row r (made if needed) and adopts it.
    StageNode& Append(int r, std::shared_ptr<StageNode> node);
    void Adopt(StageNode& node) { node.m_grid = this; }
    StageNode* At(int row, int col) const;
    int RowCount() const { return static_cast<int>(Rows.size()); }
    const StageAnchorData& Anchors() const { return *m_anchors; }
    void SetAnchors(const StageAnchorData& anchors) { m_anchors = &anchors; }

private:
    const StageAnchorData* m_anchors;
};

} // namespace hs::bubble
