#pragma once
// The match-3 board: a grid of xColumn x yRow sweets (x left to right, y top to bottom),
// the fill routine that drops sweets into holes, swaps, matching and clearing, and the
// 60-second clock with the score. One per match-3 scene, on the object tagged
// "LinkGameGird".
//
// Scene fields: {"type": "LinkGameManager", "xColumn": 9, "yRow": 9, "fillTime": 0.1,
//   "sweetPrefabs": [{"type": "EMPTY", "prefab": <template node or asset name>}, ...],
//   "lineClearMatchSize": 4, "rainbowMatchSize": 5, "hintDelay": 5, "hintMark": "MoveHint"}
// hintMark names a scene object with a LineRenderer: the outline that shows one legal
// swap after hintDelay seconds without a move.
#include "match3/GameSweet.h"
#include "match3/SweetTypes.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace hs {

class LineRenderer;
class LinkGameUILogic;

// Two neighbouring cells whose swap clears something.
struct SweetSwap {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class LinkGameManager : public Component {
public:
    // Settings of the scene.
    int xColumn = 9;
    int yRow = 9;
    float fillTime = 0.1f;
    struct SweetPrefab {
        SweetsType type;
        nlohmann::json prefab;
    };
    std::vector<SweetPrefab> sweetPrefabs;
    // A cleared match at least this long leaves a special sweet in one of its cells
    // (a line clearer, or from rainbowMatchSize on a rainbow candy) when the scene has
    // a template for it. 0 turns that kind off.
    int lineClearMatchSize = 4;
    int rainbowMatchSize = 5;
    // Seconds without a move, on a settled board, before a legal swap is shown.
    float hintDelay = 5;
    std::string hintMarkName = "MoveHint";

    // Game state.
    SweetRef pressedSweet, enteredSweet;
    bool gameOver = false;
    bool m_Pause = false;
    std::int32_t playerScore = 0;
    float gameTime = 60;
    float currentScore = 0;
    float addScoreTime = 0;

    static constexpr float GameSeconds = 60;

    // Cell geometry: cells are one world unit apart around the board's position.
    Vec2 CorrectPositon(int x, int y) const;
    GameSweet* CreateNewSweet(int x, int y, SweetsType type);
    // The sweet in a cell; null outside the board, before a game, or once destroyed.
    GameSweet* GetSweet(int x, int y) const;
    bool HasGrid() const { return !m_sweets.empty(); }

    void StartUtil();
    // A fresh grid of holes (the board part of StartUtil, without the fill).
    void SetUpGrid();
    void UpdateUtil();
    void clearStage();
    bool InitUI(LinkGameUILogic* ui);
    // The bound screen; null before InitUI or once the form is gone.
    LinkGameUILogic* UI() const;

    bool Fill();
    // Starts one more fill routine on the board object.
    void StartFill();

    void PressSweet(GameSweet* sweet);
    void EnterSweet(GameSweet* sweet);
    void ReleaseSweet();

    bool IsFriend(const GameSweet* sweet1, const GameSweet* sweet2) const;
    void ExchangeSweets(GameSweet* sweet1, GameSweet* sweet2);
    // The match `sweet` makes standing in (newX, newY); empty when there is none.
    std::vector<GameSweet*> MatchSweets(GameSweet* sweet, int newX, int newY) const;
    bool ClearSweet(int x, int y);
    bool ClearAllMatchedSweet();
    void ClearBarrier(int x, int y);
    void ClearRow(int row);
    void ClearColumn(int column);
    void ClearColor(ColorType color);

    // Help for a stuck player.
    // A swap that clears, scanning cells top to bottom, left to right; none when the
    // board has no legal move.
    std::optional<SweetSwap> FindLegalSwap();
    // No fill routine running: nothing falls in, the board waits for the player.
    bool Settled() const { return m_fillsRunning == 0; }
    // The swap the hint shows now; none while it is hidden.
    std::optional<SweetSwap> ShownHint() const { return m_hintShown ? m_hint : std::nullopt; }
    // Deals the coloured sweets' colours anew until a legal move exists and nothing
    // matches yet; true when it found such a board.
    bool Reshuffle();
    int ReshuffleCount() const { return m_reshuffles; }
    // The grid was changed from outside the play (a tool, a test): look for moves again.
    void NoteBoardChanged() { m_movesDirty = true; }

    // The template of a kind; null when the scene has none.
    const nlohmann::json* PrefabOf(SweetsType type) const;

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "LinkGameManager"; }

private:
    Routine AllFill(std::uint64_t game);
    GameSweet* MakeSweet(int x, int y, SweetsType type);
    void SetCell(int x, int y, GameSweet* sweet);
    bool OnBoard(int x, int y) const { return x >= 0 && x < xColumn && y >= 0 && y < yRow; }
    // Scans from (x, y) by (dx, dy), appending sweets of colour c until a stop.
    void Scan(int x, int y, int dx, int dy, ColorType c, std::vector<GameSweet*>& out) const;
    void MakeSpecial(const std::vector<GameSweet*>& match, int pickedX, int pickedY, bool rowRun);
    void ShowTime();
    void ShowScore();
    void UpdateHelp(float dt);
    void HideHint();
    void DrawHint(float alpha);
    LineRenderer* HintMark();

    std::map<SweetsType, const nlohmann::json*> m_prefabMap;
    std::set<SweetsType> m_missingLogged;  // one error per missing template, not one per cell
    std::vector<SweetRef> m_sweets;  // [x * yRow + y]
    // Counts games; a fill routine of an earlier game, or of an emptied board, stops.
    std::uint64_t m_game = 0;
    Handle<LinkGameUILogic> m_ui;
    // Help: fill routines now running, whether the grid changed since the last look
    // for a legal move, the move found, and how long the player has been idle.
    int m_fillsRunning = 0;
    bool m_movesDirty = true;
    std::optional<SweetSwap> m_hint;
    bool m_hintShown = false;
    float m_idle = 0;
    float m_hintClock = 0;
    int m_reshuffles = 0;
    Handle<LineRenderer> m_hintMark;
};

} // namespace hs
