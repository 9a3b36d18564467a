#pragma once
// The diary (DiaryUI): a drop-down of the unlocked volumes; choosing one lists the
// chapters of that volume the player has completed; choosing a chapter shows its text,
// each segment's diary note and, for dialogue segments, the lines of the path this save
// took, with the options chosen. The text is emptied on every close; the volume list is rebuilt on every open.
//
// Layout: {"type": "DiaryUILogic", "m_dropDown": "Panel/Volume", "m_closeBtn": "Panel/Close",
//          "m_scrollView": "Panel/Chapters", "m_textScrollView": "Panel/Text",
//          "m_chapterEmptyTips": ..., "m_textEmptyTips": ...} (optional hints shown while
//          the chapter list or the text is empty)
#include "shell/UGuiForm.h"
#include "ui/DiaryUILists.h"

#include <string>
#include <string_view>
#include <vector>

namespace hs {

class Button;
class Dropdown;

// One dialogue line as the diary sets it: "　　蓝汐：你好。", narration without a name.
std::string DiaryLine(std::string_view speaker, std::string_view content);
// The option taken at a choice: "　　——我选择了“留下”".
std::string DiaryChoiceLine(std::string_view option);

class DiaryUILogic : public UGuiForm {
public:
    // Ranges longer than these are broken tables, not lists to build.
    static constexpr int MaxChaptersInVolume = 1000;
    static constexpr int MaxSegmentsInChapter = 1000;
    static constexpr int MaxLinesInDialog = 10000;

    void initVolume();
    void initChapterList(int volumeId);
    void flushText(int chapterId);
    // The lines flushText shows for a chapter.
    static std::vector<std::string> ChapterText(int chapterId);

    Dropdown* VolumeDropdown() const { return m_dropDown; }
    Button* CloseButton() const { return m_closeBtn; }
    DiaryChapterScrollView* ChapterList() const { return m_scrollView; }
    DiaryTextScrollView* TextList() const { return m_textScrollView; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "DiaryUILogic"; }

private:
    void ShowText(std::vector<diary::ItemData> items);

    std::string m_dropDownPath = "Panel/Volume", m_closePath = "Panel/Close";
    std::string m_chaptersPath = "Panel/Chapters", m_textPath = "Panel/Text";
    std::string m_chapterEmptyPath, m_textEmptyPath;
    GameObject* m_chapterEmpty = nullptr;
    GameObject* m_textEmpty = nullptr;
    Dropdown* m_dropDown = nullptr;
    Button* m_closeBtn = nullptr;
    DiaryChapterScrollView* m_scrollView = nullptr;
    DiaryTextScrollView* m_textScrollView = nullptr;
};

} // namespace hs
