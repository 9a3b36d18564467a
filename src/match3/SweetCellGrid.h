#pragma once
// The cell backdrop under the match-3 board: one picture per cell, laid out with the
// board's own geometry. It lives beside the board (not under it), since emptying the
// board destroys the board's children.
//   {"type": "SweetCellGrid", "boardTag": "LinkGameGird", "sprite": "cell_bg",
//    "size": [0.96, 0.96], "sortingOrder": 0, "color": "#ffffffe0"}
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <string>

namespace hs {

class SweetCellGrid : public Component {
public:
    std::string boardTag = "LinkGameGird";
    std::string sprite = "cell_bg";
    Vec2 size{0.96f, 0.96f};
    int sortingOrder = 0;
    Color color{};

    void Start() override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "SweetCellGrid"; }
};

} // namespace hs
