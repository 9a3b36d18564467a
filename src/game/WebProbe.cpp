// What the screen holds, for the browser test (tests/web): where a widget is, what the
// dialogue shows, the mini-games' clocks. It reads the game; it never drives it.
#include "game/WebProbe.h"

#include "bubble/BubbleControls.h"
#include "bubble/BubbleGameManager.h"
#include "bubble/BubbleGameUILogic.h"
#include "bubble/ProcedureBubbleGameScene.h"
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "match3/GameSweet.h"
#include "match3/LinkGameManager.h"
#include "match3/ProcedureLinkGameScene.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/services/sound_manager.h"
#include "player/ArchiveComponent.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "shell/GameEntry.h"
#include "shell/UIExtension.h"
#include "story/StoryUILogic.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {
// Set by WebProbe before it calls Answer, so the helpers below can reach the engine and the runner
// without passing them along. They must not be called before that.
hs::Engine* g_engine = nullptr;
hs::ScriptRunner* g_probe = nullptr;

nlohmann::json Point(hs::Vec2 p) { return {{"x", p.x}, {"y", p.y}}; }

// Two neighbouring cells whose swap lines up three of a colour, or null.
nlohmann::json MatchingSwap(hs::LinkGameManager& b) {
    // -1 stands for a cell without a colour, either empty or holding a sweet that can not be
    // coloured. Real colours are compared as their enum numbers.
    auto colour = [&](int x, int y) -> int {
        hs::GameSweet* s = b.GetSweet(x, y);
        return s && s->CanColor() ? static_cast<int>(s->ColoredComponent()->Color()) : -1;
    };
    // Whether colour `c`, standing at (x, y) after the swap, belongs to a horizontal or vertical
    // run of three or more. The board itself is not changed; `at` answers as if the two cells had
    // traded places.
    auto lines = [&](int x, int y, int c, int ox, int oy, int nx, int ny) {
        // Colour at a cell once (ox,oy) and (nx,ny) traded places.
        auto at = [&](int cx, int cy) {
            if (cx == ox && cy == oy) return colour(nx, ny);
            if (cx == nx && cy == ny) return colour(ox, oy);
            return colour(cx, cy);
        };
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
            // Counts the cell itself, then walks outwards both ways until the colour differs. With
            // 1 1 2 1 in a row and the last two swapped, the 1 arriving in the third cell finds
            // two more on its left, so the run is 3. The walk can pass the board's edge and relies
            // on GetSweet giving no coloured sweet there.
            int run = 1;
            for (int k = 1; at(x + k * dx, y + k * dy) == c; ++k) ++run;
            for (int k = 1; at(x - k * dx, y - k * dy) == c; ++k) ++run;
            if (run >= 3) return true;
        }
        return false;
    };
    hs::Camera cam;
    if (auto* r = g_engine->Get<hs::Renderer>()) cam = r->camera;
    // Looking right and down from a cell covers a pair of neighbours once, without testing it
    // again from the other side. The first swap found in row order is returned.
    for (int y = 0; y < b.yRow; ++y)
        for (int x = 0; x < b.xColumn; ++x)
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int a = colour(x, y), c = colour(x + dx, y + dy);
                // Swapping equal colours changes nothing, and a cell without a colour can not take
                // part.
                if (a < 0 || c < 0 || a == c) continue;
                // Both ends are tested, since either moved sweet may complete a run: `c` arrives
                // at the first cell and `a` at its neighbour.
                if (lines(x, y, c, x, y, x + dx, y + dy) || lines(x + dx, y + dy, a, x, y, x + dx, y + dy)) {
                    return {{"from", Point(cam.WorldToCanvas(b.CorrectPositon(x, y)))},
                            {"to", Point(cam.WorldToCanvas(b.CorrectPositon(x + dx, y + dy)))}};
                }
            }
    return nullptr;
}

nlohmann::json CentreOf(hs::GameObject* o) {
    if (!o) return nullptr;
    // The layout is brought up to date before the rectangle is read, so a widget that has just
    // been changed reports its current place. The object must have a RectTransform; a null object
    // gives JSON null.
    if (auto* ui = g_engine->Get<hs::UiSystem>()) ui->LayoutPass();
    const hs::Rect r = o->GetComponent<hs::RectTransform>()->CanvasRect();
    return Point(hs::UiToScreen({r.x + r.w / 2, r.y + r.h / 2}));
}

// The row of the slot list that shows this name.
nlohmann::json SlotRow(const std::string& name) {
    hs::GameObject* content = g_probe->Find("ArchiveUI/Panel/List/Content");
    // A missing list ends the loop at once and gives null, the same answer as a name that is not
    // shown.
    for (std::size_t i = 0; content && i < content->ChildCount(); ++i) {
        hs::GameObject* cell = content->Child(i);
        // Hidden cells are skipped, as their labels may hold text that is not on the screen.
        if (!cell->ActiveInHierarchy()) continue;
        for (std::size_t k = 0; k < cell->ChildCount(); ++k)
            if (cell->Child(k)->Name() == "Name")
                if (auto* label = cell->Child(k)->GetComponent<hs::Label>(); label && label->Text() == name)
                    return CentreOf(cell);
    }
    return nullptr;
}

nlohmann::json Dialogue() {
    // The cast gives null both when the form is not there and when it is of another type, and both
    // are reported as not open.
    auto* d = dynamic_cast<hs::StoryUILogic*>(hs::UIExtension::GetUIForm(hs::GameEntry::UI(), hs::UIFormId::StoryUI));
    if (!d) return {{"open", false}};
    // Made an array up front so that a line without choices yields [] rather than null.
    nlohmann::json choices = nlohmann::json::array();
    for (hs::GameObject* b : d->ChoiceButtons()) choices.push_back(CentreOf(b));
    // "revealed" needs the counter to be past the length, not just equal to it: for 10 UTF-16
    // units, 10 is still false and 10.5 is true.
    return {{"open", true}, {"line", d->CurrentDialogId()},
            {"revealed", d->RevealedCharacters() > static_cast<float>(hs::Utf16Length(d->Content()))},
            {"next", d->NextIndicator() && d->NextIndicator()->ActiveSelf()}, {"choices", choices}};
}

nlohmann::json Answer(const std::string& query) {
    // Split at the first space, so the rest may hold spaces itself: "slot My save" asks for the
    // slot named "My save".
    const auto space = query.find(' ');
    const std::string what = query.substr(0, space), path = space == std::string::npos ? "" : query.substr(space + 1);
    // Starts as an empty object, so an unknown query answers {}.
    nlohmann::json j = nlohmann::json::object();
    if (what == "widget") {
        hs::Vec2 p;
        std::string error, text;
        // "visible" is present in the answer even for a missing widget, while "centre" and "text"
        // are left out when they can not be found. The error text is dropped.
        j["visible"] = g_probe->IsVisible(path);
        if (g_probe->CentreOf(path, p, error)) j["centre"] = Point(p);
        if (g_probe->TextOf(path, text)) j["text"] = text;
    } else if (what == "state") {
        const hs::ProcedureBase* p = g_engine->procedures.Current();
        j["procedure"] = p ? p->Name() : "";
        j["background"] = g_engine->InBackground();
        j["frame"] = g_engine->time.FrameCount();
        // Counts the error entries in the runner's log capture, so a test can compare the number
        // before and after an action.
        int errors = 0;
        for (const auto& e : g_probe->Log().Entries())
            if (e.level == hs::LogLevel::Error) ++errors;
        j["errors"] = errors;
        hs::ArchiveComponent* a = hs::GameEntry::Archive();
        j["slot"] = a && a->HasPlayer() ? a->m_playerKey : "";
        const hs::SoundManager* sound = g_engine->Get<hs::SoundManager>();
        j["music"] = sound ? sound->PlayingAssets("Music") : std::vector<std::string>();
    } else if (what == "glyph") {
        // The first character of the rest: does the loaded font draw it?
        char32_t cp = 0;
        const auto* u = reinterpret_cast<const unsigned char*>(path.c_str());
        // Decodes a three-byte UTF-8 character: E5 BF 83 gives 0x5000 | 0xFC0 | 0x03 = U+5FC3. The
        // tests of u[1] and u[2] stop at the terminator of a short text. Otherwise the first byte
        // is taken as the code, which fits ASCII.
        if (u[0] >= 0xE0 && u[1] && u[2]) cp = (char32_t(u[0] & 0x0F) << 12) | (char32_t(u[1] & 0x3F) << 6) | (u[2] & 0x3F);
        else cp = u[0];
        hs::Renderer* r = g_engine->Get<hs::Renderer>();
        j["has"] = r && r->Fonts().HasGlyph(cp);
    } else if (what == "slot") {
        j["centre"] = SlotRow(path);
    } else if (what == "dialogue") {
        j = Dialogue();
    } else if (what == "bubble") {
        auto* proc = g_engine->procedures.Get<hs::ProcedureBubbleGameScene>();
        hs::bubble::BubbleGameManager* m = proc ? proc->m_BubbleGameManeger.get() : nullptr;
        // Until the scene is ready the answer stays {}, so a test can poll for "time" to appear.
        // "waiting" is added when the waiting bubble is active.
        if (m && proc->m_isReady && proc->m_bubbleGameUILogic) {
            j = {{"time", m->gameTime}, {"pause", m->m_Pause}, {"over", m->gameOver}, {"shots", m->FlyCount}};
            hs::bubble::WaitingBubble* w = proc->m_bubbleGameUILogic->m_waitingBubble;
            if (w && w->gameObject().ActiveInHierarchy())
                j["waiting"] = Point(hs::UiToScreen(w->gameObject().GetComponent<hs::RectTransform>()->PivotUi()));
        }
    } else if (what == "match3") {
        auto* proc = g_engine->procedures.Get<hs::ProcedureLinkGameScene>();
        // Null unless the procedure exists and is ready, and the answer then stays {}.
        if (hs::LinkGameManager* b = proc && proc->m_ready ? proc->m_LinkGameManeger : nullptr) {
            // Every cell's colour, row by row ('.' for none): a swap that matched changes it.
            std::string cells;
            for (int y = 0; y < b->yRow; ++y)
                for (int x = 0; x < b->xColumn; ++x) {
                    hs::GameSweet* s = b->GetSweet(x, y);
                    // One character per cell, so cell (x, y) is at index y * xColumn + x.
                    cells += s && s->CanColor() ? static_cast<char>('0' + static_cast<int>(s->ColoredComponent()->Color())) : '.';
                }
            // "swap" is null when no swap of neighbours would line up three.
            j = {{"time", b->gameTime}, {"pause", b->m_Pause}, {"score", b->playerScore}, {"swap", MatchingSwap(*b)}, {"cells", cells}};
        }
    }
    return j;
}
} // namespace

namespace hs {
std::string WebProbe(Engine& engine, ScriptRunner& runner, const std::string& query) {
    // Both pointers are set anew on each call, so the answer belongs to the engine and runner
    // passed in here.
    g_engine = &engine;
    g_probe = &runner;
    return Answer(query).dump();
}
} // namespace hs
