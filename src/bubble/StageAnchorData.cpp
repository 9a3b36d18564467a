/*
 * Computes the centre of each bubble cell from the stage edges and the stage type. The type
 * decides which rows are long, and RebuildStage fills the table that the lookups read, so a change
 * of type or edges needs a rebuild.
 */
#include "bubble/StageAnchorData.h"

#include "platform/core/log.h"

#include <limits>

namespace hs::bubble {

StageAnchorData::StageAnchorData(StageType stageType) { RebuildStage(stageType); }

// On an EvenStage rows 0, 2, 4 and 6 are long; on an OddStage rows 1, 3, 5 and 7 are.
bool StageAnchorData::IsLongRow(int rowIndex) const {
    const bool even = (rowIndex & 1) == 0;  // & keeps negative rows' parity right
    return even == (CurrStageType == StageType::EvenStage);
}

int StageAnchorData::GetRowAnchorsCount(int rowIndex) const {
    return IsLongRow(rowIndex) ? GameConstant::RowBubbMaxNum : GameConstant::RowBubbMinNum;
}

void StageAnchorData::RebuildStage(StageType type) {
    CurrStageType = type;
    for (int r = 0; r < GameConstant::StageRowCount; ++r) {
        // With the default edges a long row runs from x = -6 to 6 and a short one from -5.5 to
        // 5.5, half a cell inward. Row 0 lies at y = 4.5, row 1 at about 3.63.
        const float offset = IsLongRow(r) ? GameConstant::BubbRadius : 2 * GameConstant::BubbRadius;
        const float y = TopEdge - GameConstant::BubbRadius - r * GameConstant::RowHeight;
        const int count = GetRowAnchorsCount(r);
        for (int c = 0; c < GameConstant::RowBubbMaxNum; ++c)
            _bubbleAnchors[r][c] = c < count ? Vec2{LeftEdge + offset + c * 2 * GameConstant::BubbRadius, y} : Vec2{};
    }
}

Vec2 StageAnchorData::operator()(int row, int col) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (row < 0 || row >= GameConstant::StageRowCount) {
        Log::Error("StageAnchorData getter row:{0} 超出了行数", row);
        return {-inf, -inf};
    }
    if (col < 0 || col >= GetRowAnchorsCount(row)) {
        Log::Error("StageAnchorData getter col:{0} 超出了泡泡数", col);
        return {-inf, -inf};
    }
    return _bubbleAnchors[row][col];
}

// Either stage type has four long and four short rows: 52 + 48 anchors.
std::vector<Vec2> StageAnchorData::Anchors() const {
    std::vector<Vec2> v;
    for (int r = 0; r < GameConstant::StageRowCount; ++r)
        for (int c = 0; c < GetRowAnchorsCount(r); ++c) v.push_back(_bubbleAnchors[r][c]);
    return v;
}

} // namespace hs::bubble
