/*
 * Sets up an engine holding one match-3 board and lets tests lay it out, play a swap and read it
 * back as text. JSON templates built here go to LinkGameManager, which makes the sweets from them.
 * Lay turns letters into sweets through Place, and Picture turns the grid back into letters
 * through LetterOf, both relying on the same colour string. MakeBoard or Lay must run before the
 * helpers that touch the board, because those dereference its pointer unchecked.
 */
#pragma once
// A small board on a bare engine, laid out from pictures, for the match-3 tests.
//
// Picture letters: Y P R B G K  YELLOW PURPLE RED BLUE GREEN PINK (normal sweets), A  colour ANY
//                  .  hole   #  barrier   -  row clearer   |  column clearer   *  rainbow candy
// Rows are given top (y = 0) to bottom.
#include "match3/ClearedSweet.h"
#include "match3/GameSweet.h"
#include "match3/LinkGameManager.h"
#include "match3/Match3Install.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace m3test {

using hs::ColorType;
using hs::SweetsType;
using json = nlohmann::json;

// The index of a letter is the numeric value of its ColorType, so the order here must follow the
// enum: B is at index 3, which Place casts to BLUE.
inline const char* kLetters = "YPRBGK";

inline json ColorLooks() {
    json looks = json::array();
    for (const char* c : {"YELLOW", "PURPLE", "RED", "BLUE", "GREEN", "PINK"})
        looks.push_back({{"color", c}, {"look", {{"name", std::string("Look_") + c}}}});
    return looks;
}

inline json Clip(float length) { return {{"name", "SweetClear"}, {"length", length}, {"scaleTo", {0, 0}}, {"alphaTo", 0}}; }

// Kinds differ by the components they carry: a barrier has neither MovedSweet nor ColorSweet, and
// a hole has only GameSweet, without a clearing component.
inline json Prefabs(float clip = 0.2f) {
    json normal = {{"name", "Sweet"}, {"components", {
        {{"type", "GameSweet"}}, {{"type", "MovedSweet"}},
        {{"type", "ColorSweet"}, {"colorSprites", ColorLooks()}},
        {{"type", "ClearedSweet"}, {"clearAnimation", Clip(clip)}}, {{"type", "SweetAnimator"}}}}};
    auto line = [&](bool isRow) {
        return json{{"name", isRow ? "RowClear" : "ColumnClear"}, {"components", {
            {{"type", "GameSweet"}}, {{"type", "MovedSweet"}},
            {{"type", "ColorSweet"}, {"colorSprites", ColorLooks()}},
            {{"type", "ClearLineSweet"}, {"isRow", isRow}, {"clearAnimation", Clip(clip)}}, {{"type", "SweetAnimator"}}}}};
    };
    return json::array({
        {{"type", "EMPTY"}, {"prefab", {{"name", "Empty"}, {"components", {{{"type", "GameSweet"}}}}}}},
        {{"type", "NORMAL"}, {"prefab", normal}},
        {{"type", "BARRIER"}, {"prefab", {{"name", "Barrier"}, {"components", {
            {{"type", "GameSweet"}}, {{"type", "ClearedSweet"}, {"clearAnimation", Clip(clip)}}, {{"type", "SweetAnimator"}}}}}}},
        {{"type", "ROW_CLEAR"}, {"prefab", line(true)}},
        {{"type", "COLUMN_CLEAR"}, {"prefab", line(false)}},
        {{"type", "RAINBOWCANDY"}, {"prefab", {{"name", "Rainbow"}, {"components", {
            {{"type", "GameSweet"}}, {{"type", "MovedSweet"}},
            {{"type", "ClearColorSweet"}, {"clearColor", "ANY"}, {"clearAnimation", Clip(clip)}}, {{"type", "SweetAnimator"}}}}}}},
    });
}

class Match3Test : public ::testing::Test {
protected:
    void SetUp() override {
        hs::EngineOptions o;
        o.dataPath = m_dir.Str();
        o.seed = 1234u;
        engine = std::make_unique<hs::Engine>(o);
        // Has to precede MakeBoard, whose JSON names the match-3 components by their type strings.
        hs::InstallMatch3(*engine);
        app = std::make_unique<hs::HeadlessApp>(*engine);
    }
    void TearDown() override {
        // The board belongs to the engine's world and the app holds a reference to the engine, so
        // the pointer is dropped first and the engine goes last.
        board = nullptr;
        app.reset();
        engine.reset();
    }

    // A board object with the given size; specials are off unless asked for.
    hs::LinkGameManager* MakeBoard(int cols, int rows, json extra = json::object()) {
        json comp = {{"type", "LinkGameManager"}, {"xColumn", cols}, {"yRow", rows}, {"fillTime", 0.1},
                     {"lineClearMatchSize", 0}, {"rainbowMatchSize", 0}, {"sweetPrefabs", Prefabs()}};
        // Merges top-level keys only: an extra sweetPrefabs replaces the whole default list, and
        // extra keys win over the cols and rows arguments.
        comp.update(extra);
        json node = {{"name", "Board"}, {"tag", "LinkGameGird"}, {"position", {0.5, 0.5}}, {"components", {comp}}};
        hs::Scene& scene = engine->world.CreateScene("LinkGameScene");
        hs::GameObject* obj = engine->world.Instantiate(node, nullptr, &scene);
        board = obj->GetComponent<hs::LinkGameManager>();
        return board;
    }

    // A board laid out from a picture, with no fill running.
    hs::LinkGameManager* Lay(const std::vector<std::string>& rows, json extra = json::object()) {
        // The first row sets the width, so the picture needs at least one row and rows of equal
        // length.
        MakeBoard(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), std::move(extra));
        // Leaves the grid full of holes without starting the fill routine, so the picture stays
        // put until a test calls Fill or StartFill.
        board->SetUpGrid();
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) Place(x, y, rows[y][x]);
        return board;
    }

    // Replaces whatever is in the cell. A letter without a case below makes a normal sweet.
    hs::GameSweet* Place(int x, int y, char letter) {
        if (hs::GameSweet* old = board->GetSweet(x, y)) engine->world.Destroy(&old->gameObject());
        SweetsType t = SweetsType::NORMAL;
        switch (letter) {
        case '.': t = SweetsType::EMPTY; break;
        case '#': t = SweetsType::BARRIER; break;
        case '-': t = SweetsType::ROW_CLEAR; break;
        case '|': t = SweetsType::COLUMN_CLEAR; break;
        case '*': t = SweetsType::RAINBOWCANDY; break;
        default: break;
        }
        hs::GameSweet* s = board->CreateNewSweet(x, y, t);
        // strchr also matches the terminating zero, hence the check on *p. Line clearers are not
        // in kLetters, so they keep the colour they were created with.
        if (letter == 'A' && s->CanColor()) s->ColoredComponent()->SetColor(ColorType::ANY);
        else if (const char* p = std::strchr(kLetters, letter); p && *p && s->CanColor())
            s->ColoredComponent()->SetColor(static_cast<ColorType>(p - kLetters));
        return s;
    }

    // Reads a cell back as a letter. A null cell gives '?', and a line clearer shows its kind but
    // not its colour.
    static char LetterOf(const hs::GameSweet* s) {
        if (!s) return '?';
        switch (s->Type()) {
        case SweetsType::EMPTY: return '.';
        case SweetsType::BARRIER: return '#';
        case SweetsType::ROW_CLEAR: return '-';
        case SweetsType::COLUMN_CLEAR: return '|';
        case SweetsType::RAINBOWCANDY: return '*';
        default: break;
        }
        // A normal sweet whose template has no colour component, as a test may supply, reads as N.
        if (!s->CanColor()) return 'N';
        const int c = static_cast<int>(s->ColoredComponent()->Color());
        return c >= 0 && c < 6 ? kLetters[c] : 'A';
    }

    // Whether a picture matches an expected one where '+' stands for any normal colour.
    static bool Like(const std::vector<std::string>& got, const std::vector<std::string>& want) {
        if (got.size() != want.size()) return false;
        for (std::size_t y = 0; y < got.size(); ++y) {
            if (got[y].size() != want[y].size()) return false;
            for (std::size_t x = 0; x < got[y].size(); ++x) {
                const char w = want[y][x], g = got[y][x];
                // A plus accepts the six colour letters only, so a hole, a special or a sweet of
                // colour ANY in that place fails the match.
                if (w == '+' ? !std::strchr(kLetters, g) : w != g) return false;
            }
        }
        return true;
    }

    // Live children of the board named so (sweet objects of one kind).
    int LiveChildren(const std::string& name) const {
        int n = 0;
        // Destroyed objects can still be listed as children until a later frame, so they are
        // skipped.
        for (auto& c : board->gameObject().Children())
            if (!c->IsDestroyed() && c->Name() == name) ++n;
        return n;
    }

    // The grid as a picture, in the letters above.
    std::vector<std::string> Picture() const {
        // Indexed row first, as rows[y][x], while GetSweet takes x first.
        std::vector<std::string> rows(static_cast<std::size_t>(board->yRow), std::string(static_cast<std::size_t>(board->xColumn), ' '));
        for (int y = 0; y < board->yRow; ++y)
            for (int x = 0; x < board->xColumn; ++x) rows[y][x] = LetterOf(board->GetSweet(x, y));
        return rows;
    }

    // Every sweet in the grid stands in the cell it names.
    void ExpectConsistent() const {
        for (int y = 0; y < board->yRow; ++y)
            for (int x = 0; x < board->xColumn; ++x) {
                hs::GameSweet* s = board->GetSweet(x, y);
                // A fatal assertion leaves only this helper; the calling test carries on after it.
                ASSERT_NE(s, nullptr) << "cell " << x << "," << y;
                EXPECT_EQ(s->X(), x);
                EXPECT_EQ(s->Y(), y);
            }
    }

    // Plays a drag from the first cell to the second and returns the points scored during the
    // release itself. Points from clears in later frames, such as those after a refill, are not
    // included.
    int Swap(int x1, int y1, int x2, int y2) {
        board->PressSweet(board->GetSweet(x1, y1));
        board->EnterSweet(board->GetSweet(x2, y2));
        int before = board->playerScore;
        board->ReleaseSweet();
        return board->playerScore - before;
    }

    // Declared before the engine so that it is destroyed after it, keeping the data directory in
    // place for as long as the engine exists.
    hs::test::Sandbox m_dir{"match3"};
    std::unique_ptr<hs::Engine> engine;
    std::unique_ptr<hs::HeadlessApp> app;
    hs::LinkGameManager* board = nullptr;
};

} // namespace m3test
