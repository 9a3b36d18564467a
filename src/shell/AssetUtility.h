#pragma once
// Asset paths the game builds from table values.
#include <string>
#include <string_view>

namespace hs::AssetUtility {

// "Assets/Res/DataTables/{0}.{1}": "txt", or "bytes" for the binary form.
std::string GetDataTableAsset(std::string_view assetName, bool fromBytes = false);
std::string GetFontAsset(std::string_view assetName);      // "Assets/Res/Fonts/{0}.ttf"
std::string GetSceneAsset(std::string_view assetName);     // "Assets/Scenes/{0}.json"
std::string GetMusicAsset(std::string_view assetName);     // "Assets/Res/Music/{0}.wav"
std::string GetUISoundAsset(std::string_view assetName);   // "Assets/Res/UI/UISounds/{0}.wav"
std::string GetUIFormAsset(std::string_view assetName);    // "Assets/Res/UI/UIForms/{0}.json"
std::string GetImgAsset(std::string_view assetName);       // "Assets/Res/Img/{0}.png"

} // namespace hs::AssetUtility
