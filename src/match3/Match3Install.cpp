/*
 * Connects the match-3 code to the engine in one call: components become known under the strings
 * that scene and layout data give as "type", and the procedure that runs the game joins the
 * engine's procedures.
 */
#include "match3/Match3Install.h"

#include "match3/ClearedSweet.h"
#include "match3/GameSweet.h"
#include "match3/LinkGameManager.h"
#include "match3/LinkGameUILogic.h"
#include "match3/ProcedureLinkGameScene.h"
#include "match3/SweetCellGrid.h"
#include "match3/SweetFadeIn.h"
#include "platform/app/engine_services.h"
#include "platform/render/camera_framing.h"

#include <memory>

namespace hs {

void InstallMatch3(EngineServices& engine) {
    auto& r = engine.world.Registry();
    // For the board, the screen and its panels the string equals what TypeName() returns; a rename
    // has to change both, along with the data.
    r.Register<LinkGameManager>("LinkGameManager");
    r.Register<GameSweet>("GameSweet");
    r.Register<MovedSweet>("MovedSweet");
    r.Register<ColorSweet>("ColorSweet");
    r.Register<ClearedSweet>("ClearedSweet");
    r.Register<ClearLineSweet>("ClearLineSweet");
    r.Register<ClearColorSweet>("ClearColorSweet");
    r.Register<SweetAnimator>("SweetAnimator");
    r.Register<SweetCellGrid>("SweetCellGrid");
    r.Register<SweetFadeIn>("SweetFadeIn");
    r.Register<LinkGameUILogic>("LinkGameUILogic");
    r.Register<PausePanel>("LinkGamePausePanel");  // the bubble game has panels of its own
    r.Register<GameOverPanel>("LinkGameOverPanel");
    // The name is not special to this game, so it is registered only if nobody has done so before.
    if (!r.Has("CameraFraming")) r.Register<CameraFraming>("CameraFraming");  // the board fills the width
    // Added only when absent, so the engine keeps a single instance.
    if (!engine.procedures.Get<ProcedureLinkGameScene>()) engine.procedures.Add(std::make_unique<ProcedureLinkGameScene>());
}

} // namespace hs
