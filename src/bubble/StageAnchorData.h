#pragma once
// Where the bubble cells of a stage sit: 8 hexagonally packed rows of 13 and 12
// anchors, laid out from the left edge, top row first. World units, y up.
#include "bubble/GameConstant.h"
#include "platform/core/math.h"

#include <array>
#include <vector>

namespace hs::bubble {

class StageAnchorData {
public:
    explicit StageAnchorData(StageType stageType = StageType::EvenStage);

    float TopEdge = 5;
    float LeftEdge = -6.5f;
    float RightEdge = 6.5f;
    float BottomEdge() const { return TopEdge - GameConstant::StageRowCount * GameConstant::RowHeight; }
    StageType CurrStageType = StageType::EvenStage;

    void RebuildStage(StageType type);
    // By the parity of the row and the stage type alone; no range check.
    int GetRowAnchorsCount(int rowIndex) const;
    bool IsLongRow(int rowIndex) const;
    // The anchor (row, col); logs and answers (-inf, -inf) outside the stage.
    Vec2 operator()(int row, int col) const;
    // Every anchor, row 0 first, by ascending column: 100 of them.
    std::vector<Vec2> Anchors() const;

private:
    std::array<std::array<Vec2, GameConstant::RowBubbMaxNum>, GameConstant::StageRowCount> _bubbleAnchors{};
};

} // namespace hs::bubble
