#pragma once
// Registers the login-scene screens and the screens around the story by the names their
// layouts use: LoginUILogic, ArchiveUILogic, ArchiveSlot, ArchiveCreateUILogic,
// SettingUILogic, LoadingUI, LoadingUILogic, RolesUILogic, RoleSlot, PhotoScrollView,
// PhotoCell, DiaryUILogic, DiaryChapterScrollView, DiaryChapterCell, DiaryTextScrollView,
// DiaryTextCell.
#include "platform/app/engine_services.h"

namespace hs {

void InstallScreensMeta(EngineServices& engine);

} // namespace hs
