/*
 * Finds a cell's neighbours in a hexagonal grid of interlocking long and short rows, and keeps the
 * back pointer from node to grid. Append sets that pointer, the six getters compute a position
 * from the node's own Row and Col, and At turns it into a node or null. The answers hold only
 * while Row and Col match the node's place in Rows.
 */
#include "bubble/StageNode.h"

namespace hs::bubble {

namespace {
constexpr int kLastCol = GameConstant::RowBubbMaxNum - 1;
}

// Nodes are shared and can outlive the grid, so their back pointer is cleared here. A node since
// adopted by another grid keeps its new pointer.
StageNodeData::~StageNodeData() {
    for (auto& row : Rows)
        for (auto& n : row)
            if (n && n->m_grid == this) n->m_grid = nullptr;
}

StageNode& StageNodeData::Append(int r, std::shared_ptr<StageNode> node) {
    // Rows skipped over by r are created empty, and At answers null for them.
    if (r >= static_cast<int>(Rows.size())) Rows.resize(r + 1);
    node->m_grid = this;
    Rows[r].push_back(std::move(node));
    return *Rows[r].back();
}

StageNode* StageNodeData::At(int row, int col) const {
    if (row < 0 || row >= static_cast<int>(Rows.size())) return nullptr;
    const auto& v = Rows[row];
    if (col < 0 || col >= static_cast<int>(v.size())) return nullptr;
    return v[col].get();
}

StageNode* StageNode::GetLeft() const {
    if (!m_grid || Col == 0) return nullptr;
    return m_grid->At(Row, Col - 1);
}

StageNode* StageNode::GetRight() const {
    if (!m_grid || Col + 1 == m_grid->Anchors().GetRowAnchorsCount(Row)) return nullptr;
    return m_grid->At(Row, Col + 1);
}

StageNode* StageNode::GetUpLeft() const {
    if (!m_grid) return nullptr;
    const bool isLong = m_grid->Anchors().IsLongRow(Row);
    // If row 2 is long, cell (2,3) has (1,2) and (1,3) above it; a short cell (1,3) has (0,3) and
    // (0,4).
    if (Row == 0 || (isLong && Col == 0)) return nullptr;
    return isLong ? m_grid->At(Row - 1, Col - 1) : m_grid->At(Row - 1, Col);
}

StageNode* StageNode::GetUpRight() const {
    if (!m_grid) return nullptr;
    const bool isLong = m_grid->Anchors().IsLongRow(Row);
    if (Row == 0 || (isLong && Col == kLastCol)) return nullptr;
    return isLong ? m_grid->At(Row - 1, Col) : m_grid->At(Row - 1, Col + 1);
}

StageNode* StageNode::GetDownLeft() const {
    if (!m_grid) return nullptr;
    const bool isLong = m_grid->Anchors().IsLongRow(Row);
    if (Row == GameConstant::StageRowCount - 1 || (isLong && Col == 0)) return nullptr;
    return isLong ? m_grid->At(Row + 1, Col - 1) : m_grid->At(Row + 1, Col);
}

StageNode* StageNode::GetDownRight() const {
    if (!m_grid) return nullptr;
    const bool isLong = m_grid->Anchors().IsLongRow(Row);
    if (Row == GameConstant::StageRowCount - 1 || (isLong && Col == kLastCol)) return nullptr;
    return isLong ? m_grid->At(Row + 1, Col) : m_grid->At(Row + 1, Col + 1);
}

std::array<StageNode*, 6> StageNode::Neighbours() const {
    return {GetUpLeft(), GetUpRight(), GetLeft(), GetRight(), GetDownLeft(), GetDownRight()};
}

} // namespace hs::bubble
