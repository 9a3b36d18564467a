#pragma once
// Checks a folder of table files the way the game will use them: every table parses,
// the story tables keep their rules between each other (id ranges, volume order,
// dialogue chains that end), every value in a type column is one the game knows,
// parameters read as the story engine reads them, and every picture, music, UI sound
// and scene file the rows name is there.
//
// The folder is Assets/Res/DataTables; pictures are looked for in ../Img, music in
// ../Music, UI sounds in ../UI/UISounds and scenes in ../../Scenes (only when that
// folder exists, since scenes come later than tables).
#include <cstdint>
#include <string>
#include <vector>

namespace hs {

struct ContentProblem {
    std::string Table;   // "StoryDialog"
    bool HasId = false;
    std::int32_t Id = 0;
    std::string Column;  // may be empty
    std::string Message;

    // "StoryDialog id 1001 NextId: line 1002 does not exist"
    std::string ToString() const;
};

struct ContentCheckOptions {
    // OnEnd values that have an effect class; the game's own list by default.
    std::vector<std::string> EffectNames;
    // Scene file extension under ../../Scenes.
    std::string SceneExtension = ".json";
    ContentCheckOptions();
};

std::vector<ContentProblem> CheckContent(const std::string& dataTablesDir, const ContentCheckOptions& options = {});

} // namespace hs
