/*
 * Builds asset paths by putting a name into a fixed folder and extension. The functions only
 * format text: no file is looked up and the name is not checked, so it must come without its
 * extension.
 */
#include "shell/AssetUtility.h"

#include <fmt/core.h>

namespace hs::AssetUtility {

// The flag changes the extension alone: "Item" with true gives "Assets/Res/DataTables/Item.bytes".
std::string GetDataTableAsset(std::string_view assetName, bool fromBytes) {
    return fmt::format("Assets/Res/DataTables/{0}.{1}", assetName, fromBytes ? "bytes" : "txt");
}
std::string GetFontAsset(std::string_view assetName) { return fmt::format("Assets/Res/Fonts/{0}.ttf", assetName); }
std::string GetSceneAsset(std::string_view assetName) { return fmt::format("Assets/Scenes/{0}.json", assetName); }
std::string GetMusicAsset(std::string_view assetName) { return fmt::format("Assets/Res/Music/{0}.wav", assetName); }
std::string GetUISoundAsset(std::string_view assetName) { return fmt::format("Assets/Res/UI/UISounds/{0}.wav", assetName); }
std::string GetUIFormAsset(std::string_view assetName) { return fmt::format("Assets/Res/UI/UIForms/{0}.json", assetName); }
std::string GetImgAsset(std::string_view assetName) { return fmt::format("Assets/Res/Img/{0}.png", assetName); }

} // namespace hs::AssetUtility
