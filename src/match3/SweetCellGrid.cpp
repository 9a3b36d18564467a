/*
 * Fills in the backdrop: Load takes the scene's fields, and Start finds the board by tag, reads
 * its row and column counts and makes one sprite object per cell, as a child of this component's
 * own object.
 */
#include "match3/SweetCellGrid.h"

#include "match3/LinkGameManager.h"
#include "platform/app/engine_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

#include <nlohmann/json.hpp>

namespace hs {

// A field is taken only when it is present with the right JSON type. Otherwise the value already
// in the member stays and nothing is logged; "size" must hold exactly two numbers.
void SweetCellGrid::Load(const nlohmann::json& j) {
    if (auto it = j.find("boardTag"); it != j.end() && it->is_string()) boardTag = it->get<std::string>();
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) sprite = it->get<std::string>();
    if (auto it = j.find("size"); it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    if (auto it = j.find("sortingOrder"); it != j.end() && it->is_number_integer()) sortingOrder = it->get<int>();
    if (auto it = j.find("color"); it != j.end() && it->is_string()) color = Color::FromHex(it->get<std::string>().c_str());
}

void SweetCellGrid::Start() {
    GameObject* boardObj = engine().world.FindWithTag(boardTag);
    LinkGameManager* board = boardObj ? boardObj->GetComponent<LinkGameManager>() : nullptr;
    // The board supplies both the cell counts and the positions, so without one no cell is made.
    if (!board) {
        Log::Warning("SweetCellGrid: no board tagged '{0}'.", boardTag);
        return;
    }
    World& w = engine().world;
    for (int y = 0; y < board->yRow; ++y)
        for (int x = 0; x < board->xColumn; ++x) {
            GameObject* cell = w.CreateObject("Cell", &gameObject());
            cell->SetPosition(board->CorrectPositon(x, y));
            auto* r = cell->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->size = size;
            r->sortingOrder = sortingOrder;
            r->color = color;
            r->receivesPointer = false;  // the sweets above take the touches
        }
}

} // namespace hs
