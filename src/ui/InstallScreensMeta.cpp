/*
 * Fills the world's component registry with the classes behind the login, save-slot, settings,
 * loading, roles and diary screens. Each call pairs one C++ type with the string key it is looked
 * up by.
 */
#include "ui/InstallScreensMeta.h"

#include "ui/ArchiveCreateUILogic.h"
#include "ui/ArchiveSlot.h"
#include "ui/ArchiveUILogic.h"
#include "ui/DiaryUILogic.h"
#include "ui/LoadingUI.h"
#include "ui/LoadingUILogic.h"
#include "ui/LoginUILogic.h"
#include "ui/RolesUILogic.h"
#include "ui/RolesUIPhotoAlbum.h"
#include "ui/SettingUILogic.h"

namespace hs {

void InstallScreensMeta(EngineServices& engine) {
    ComponentRegistry& registry = engine.world.Registry();
    registry.Register<LoginUILogic>("LoginUILogic");
    registry.Register<ArchiveUILogic>("ArchiveUILogic");
    registry.Register<ArchiveSlot>("ArchiveSlot");
    registry.Register<ArchiveCreateUILogic>("ArchiveCreateUILogic");
    registry.Register<SettingUILogic>("SettingUILogic");
    // Two different classes with similar keys: LoadingUI is a plain Component and LoadingUILogic a
    // form built on UGuiForm, so a layout that mixes up the keys gets the wrong kind of object.
    registry.Register<LoadingUI>("LoadingUI");
    registry.Register<LoadingUILogic>("LoadingUILogic");
    registry.Register<RolesUILogic>("RolesUILogic");
    registry.Register<RoleSlot>("RoleSlot");
    registry.Register<PhotoScrollView>("PhotoScrollView");
    registry.Register<PhotoCell>("PhotoCell");
    registry.Register<DiaryUILogic>("DiaryUILogic");
    registry.Register<DiaryChapterScrollView>("DiaryChapterScrollView");
    registry.Register<DiaryChapterCell>("DiaryChapterCell");
    registry.Register<DiaryTextScrollView>("DiaryTextScrollView");
    registry.Register<DiaryTextCell>("DiaryTextCell");
}

} // namespace hs
