/*
 * Registers the story's components under the type names that layouts use for them, then the story
 * effects and the main-scene procedure.
 */
#include "story/Install.h"

#include "story/ProcedureMainScene.h"
#include "story/StoryChoiceUILogic.h"
#include "story/StoryEffects.h"
#include "story/StoryUILogic.h"

namespace hs {

void InstallStory(EngineServices& engine) {
    ComponentRegistry& registry = engine.world.Registry();
    registry.Register<StoryUILogic>("StoryUILogic");
    registry.Register<StoryChoiceUILogic>("StoryChoiceUILogic");
    registry.Register<StoryChoiceChapterScrollView>("StoryChoiceChapterScrollView");
    registry.Register<StoryChoiceChapterCell>("StoryChoiceChapterCell");
    RegisterStoryEffects();
    // A procedure already present is kept, with its state, and no second one is added.
    if (!engine.procedures.Get<ProcedureMainScene>()) engine.procedures.Add(std::make_unique<ProcedureMainScene>());
}

} // namespace hs
