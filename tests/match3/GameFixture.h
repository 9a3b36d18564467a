#pragma once
// The whole game, headless, brought into the match-3 scene with a loaded save, the way
// the main scene's mini-game menu does it.
#include "game/Game.h"
#include "match3/LinkGameManager.h"
#include "match3/LinkGameUILogic.h"
#include "match3/ProcedureLinkGameScene.h"
#include "platform/app/headless_app.h"
#include "platform/core/log.h"
#include "platform/services/sound_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "player/ArchiveComponent.h"
#include "shell/Constant.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace m3game {

class Match3Game : public ::testing::Test {
protected:
    void SetUp() override {
        hs::GameOptions o;
        o.dataPath = m_dir.Str();
        o.seed = 4321u;
        o.audio = false;
        engine = hs::CreateGame(o);
        app = std::make_unique<hs::HeadlessApp>(*engine);
        ASSERT_TRUE(app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<hs::ProcedureLogin>(); }))
            << "stuck in " << (engine->procedures.Current() ? engine->procedures.Current()->Name() : "none");
        archive = hs::GameEntry::Archive();
        archive->LoadPlayerInfo("小葵的存档");
        archive->SetNew();  // past the opening story, as a player who reached the mini-games is
        EnterMatch3();
    }
    void TearDown() override {
        app.reset();
        engine.reset();
    }

    // Switches scenes as the main scene does for "LinkGame" and waits until the board is bound.
    void EnterMatch3() {
        engine->procedures.SetData(hs::Constant::NextSceneId, hs::Constant::Scene::LinkGameSceneId);
        engine->procedures.ChangeState<hs::ProcedureChangeScene>();
        proc = engine->procedures.Get<hs::ProcedureLinkGameScene>();
        ASSERT_NE(proc, nullptr);
        ASSERT_TRUE(app->UpdateUntil(900, [&] { return engine->procedures.IsCurrent<hs::ProcedureLinkGameScene>() && proc->m_ready; }))
            << "stuck in " << (engine->procedures.Current() ? engine->procedures.Current()->Name() : "none");
        board = proc->m_LinkGameManeger;
        ui = proc->m_linkGameUILogic;
        ASSERT_NE(board, nullptr);
        ASSERT_NE(ui, nullptr);
    }

    hs::FightElement& Fire() { return *archive->m_player_model->FightData.Element(hs::FightElementType::Fire); }
    int LinkGames() { return archive->m_player_model->MiniGameData.Datas.Find("LinkGame")->Count; }
    hs::SoundManager& Sound() { return *hs::GameEntry::Sound(); }
    bool Shown(hs::GameObject* panel) { return panel && panel->ActiveInHierarchy(); }
    // Plays until the clock has run out and the result has been handled.
    void PlayToTheEnd() {
        ASSERT_TRUE(app->UpdateUntil(62 * 60, [&] { return board->gameOver; }));
        app->Step(2);
    }

    hs::test::Sandbox m_dir{"m3game"};
    std::unique_ptr<hs::Engine> engine;
    std::unique_ptr<hs::HeadlessApp> app;
    hs::ArchiveComponent* archive = nullptr;
    hs::ProcedureLinkGameScene* proc = nullptr;
    hs::LinkGameManager* board = nullptr;
    hs::LinkGameUILogic* ui = nullptr;
};

} // namespace m3game
