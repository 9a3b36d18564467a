// A whole match-3 game played through the pointer: drags found on the board as a player
// would, sixty seconds, then the result panel.
#include "GameFixture.h"

#include "match3/ClearedSweet.h"
#include "platform/app/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "support/pointer.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace m3game {
namespace {

struct Move {
    int x1, y1, x2, y2;
};

class Match3Scenario : public Match3Game {
protected:
    // The colour in a cell for planning, -1 when it cannot line up (hole, barrier, rainbow).
    int ColourAt(int x, int y) const {
        hs::GameSweet* s = board->GetSweet(x, y);
        if (!s || !s->CanMove() || !s->CanColor() || s->gameObject().GetComponent<hs::ClearColorSweet>()) return -1;
        return static_cast<int>(s->ColoredComponent()->Color());
    }
    bool LinesUp(const std::vector<std::vector<int>>& g, int x, int y) const {
        const int c = g[x][y];
        if (c < 0) return false;
        auto run = [&](int dx, int dy) {
            int n = 0;
            for (int k = 1;; ++k) {
                const int cx = x + dx * k, cy = y + dy * k;
                if (cx < 0 || cy < 0 || cx >= board->xColumn || cy >= board->yRow || g[cx][cy] != c) return n;
                ++n;
            }
        };
        return run(-1, 0) + run(1, 0) >= 2 || run(0, -1) + run(0, 1) >= 2;
    }
    // A drag that lines up three, found the way a player looks for one.
    std::optional<Move> FindMove() const {
        std::vector<std::vector<int>> g(board->xColumn, std::vector<int>(board->yRow));
        for (int x = 0; x < board->xColumn; ++x)
            for (int y = 0; y < board->yRow; ++y) g[x][y] = ColourAt(x, y);
        for (int y = 0; y < board->yRow; ++y)
            for (int x = 0; x < board->xColumn; ++x)
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int x2 = x + dx, y2 = y + dy;
                    if (x2 >= board->xColumn || y2 >= board->yRow || g[x][y] < 0 || g[x2][y2] < 0) continue;
                    std::swap(g[x][y], g[x2][y2]);
                    const bool ok = LinesUp(g, x, y) || LinesUp(g, x2, y2);
                    std::swap(g[x][y], g[x2][y2]);
                    if (ok) return Move{x, y, x2, y2};
                }
        return std::nullopt;
    }
    // Through the camera the scene framed, as a player's finger sees the board.
    hs::Vec2 Screen(int x, int y) const { return engine->Get<hs::Renderer>()->camera.WorldToCanvas(board->CorrectPositon(x, y)); }
    // Press on one sweet, slide onto its neighbour, release there.
    void Drag(const Move& m) { hs::test::Pointer(*engine, *app).MouseDrag(Screen(m.x1, m.y1), Screen(m.x2, m.y2), 4); }
};

// Guards the pointer not reaching the sweets (or swapping the wrong ones), the board
// going out of step with its sweets during a long game, and the result not showing the
// score earned.
// Set HS_MATCH3_SHOTS to a folder to also keep frames of the play, the result and the
// hint as pictures.
TEST_F(Match3Scenario, SixtySecondsOfDragsEndWithTheResultPanel) {
    const char* shots = std::getenv("HS_MATCH3_SHOTS");
    auto keep = [&](const char* name) {
        if (shots) engine->Get<hs::Renderer>()->SaveScreenshot((std::filesystem::path(shots) / name).string());
    };
    const int exp = Fire().CurValue;
    int swaps = 0, drags = 0;
    while (!board->gameOver) {
        app->StepSeconds(0.5f);  // let the board settle a little, as a player would look
        if (board->gameOver) break;
        std::optional<Move> m = FindMove();
        if (!m) continue;
        hs::GameSweet* a = board->GetSweet(m->x1, m->y1);
        hs::GameSweet* b = board->GetSweet(m->x2, m->y2);
        const hs::SweetRef ra(a), rb(b);
        Drag(*m);
        ++drags;
        if (drags == 20) keep("match3_play.png");
        // Accepted: both moved (or were cleared where they landed).
        auto gone = [](const hs::SweetRef& r) { return !r || r.get()->ClearedComponent()->IsClearing(); };
        if ((gone(ra) || board->GetSweet(m->x2, m->y2) == ra.get()) && (gone(rb) || board->GetSweet(m->x1, m->y1) == rb.get()))
            ++swaps;
        if (board->gameOver) break;
        for (int x = 0; x < board->xColumn; ++x)
            for (int y = 0; y < board->yRow; ++y) {
                hs::GameSweet* s = board->GetSweet(x, y);
                ASSERT_NE(s, nullptr);
                ASSERT_EQ(s->X(), x);
                ASSERT_EQ(s->Y(), y);
            }
    }
    const int score = board->playerScore;
    app->Step(2);
    app->StepSeconds(0.5f);  // the panel's fade
    keep("match3_over.png");
    EXPECT_GE(drags, 30);
    EXPECT_GE(swaps, drags * 3 / 4) << "drags that did not swap";
    EXPECT_TRUE(Shown(ui->GameOverPanel));
    EXPECT_EQ(ui->m_gameOverPanel->m_scoreText->Text(), std::to_string(score));
    EXPECT_EQ(Fire().CurValue, exp + score);
    // The result panel's again button, pressed through the pointer too.
    hs::test::Pointer pointer(*engine, *app);
    pointer.MouseClickAt(pointer.CentreOf(ui->m_gameOverPanel->m_againBtn->gameObject()));
    app->Step(1);
    EXPECT_FALSE(board->gameOver);
    EXPECT_FALSE(Shown(ui->GameOverPanel));
    EXPECT_EQ(ui->TimeText->Text(), "60");
    if (shots) {
        app->StepSeconds(7.0f);  // settled, then five idle seconds: the hint
        keep("match3_hint.png");
    }
}

} // namespace
} // namespace m3game
