#pragma once
// Sets up the game's forms and sounds on an engine: the UI system (when missing), the
// localization service, the UI form manager with the game's UI groups, the sound
// manager with "Music" and "UISound", and the form logic types of this folder.
#include "platform/app/engine_services.h"

namespace hs {

// UI groups of the UIForm table and their depths (each group draws at depth x 10000).
inline constexpr struct { const char* name; int depth; } kUIGroups[] = {
    {"Default", 0}, {"Popup", 1}, {"Dialog", 2}, {"Loading", 3}};

// How many UI sounds play at once.
inline constexpr int kUISoundAgents = 6;

// openAudio false keeps sound silent (tools).
void InstallForms(EngineServices& engine, bool openAudio = true);

} // namespace hs
