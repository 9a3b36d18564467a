#pragma once
// Chapter selection (form StoryChoiceUI): a drop-down of the unlocked volumes (and one
// "未解锁" entry after them) and, for the chosen volume, a list of its chapters, each
// locked, open or completed. Pressing the open chapter asks to start it; starting it puts
// the save's going position on its first segment and the story engine takes over.
//
// Parts of the layout: "Panel/Volume" (Dropdown), "Panel/Close" (Button), "Panel/Chapters"
// (StoryChoiceChapterScrollView), "Panel/Finished" (shown once the whole story is done). A cell: its Button on the cell's root, the name label
// "Name", the status label "State" and the status image "Icon"; the status pictures are
// the cell's keys "complete", "doing", "locked" (sprite names).
#include "platform/ui/list_view.h"
#include "player/PlayerInfo.h"
#include "player/StoryBase.h"
#include "shell/UGuiForm.h"

#include <string>
#include <vector>

namespace hs {

class Button;
class Dropdown;
class Image;
class Label;
class DRStorySegment;

struct StoryChoiceChapterItemData {
    int m_VolumeId = -1;
    int m_chapterId = -1;
    ChapterStatus m_Status = ChapterStatus::Locked;
};

// What the chapter cells share with their list: nothing yet.
struct StoryChoiceChapterContext {};

class StoryChoiceChapterScrollView : public ListViewOf<StoryChoiceChapterItemData, StoryChoiceChapterContext> {
public:
    void Update(float deltaTime) override;
    const char* TypeName() const override { return "StoryChoiceChapterScrollView"; }

private:
    float m_seenHead = -1, m_seenTail = -1, m_seenSpacing = -1;
};

class StoryChoiceChapterCell : public ListCellOf<StoryChoiceChapterItemData, StoryChoiceChapterContext> {
public:
    void Initialize() override;
    void UpdateContent(const StoryChoiceChapterItemData& item) override;
    void UpdatePosition(float normalizedPosition, float localPosition) override;
    void onSlotClick();
    // The reminder for a chapter in progress, by the going segment's completion condition.
    static std::string GetSegmentTips(const DRStorySegment* segment);

    int ChapterId() const { return m_chapterId; }
    const std::string& ChapterName() const { return m_chapterName; }
    StoryBase ChapterStart() const { return m_StoryBase; }
    ChapterStatus Status() const { return m_Status; }
    Label* NameText() const { return m_name; }
    Image* StatusImage() const { return m_Image; }

    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "StoryChoiceChapterCell"; }

private:
    Label* m_name = nullptr;
    Label* m_state = nullptr;
    Button* m_Button = nullptr;
    Image* m_Image = nullptr;
    Image* m_Frame = nullptr;  // the cell's own backdrop
    Color m_frameColor{}, m_frameBorder{};
    float m_frameBorderWidth = 0;
    std::string m_Complete = "icon_diary", m_Doing = "icon_story", m_Locked = "icon_lock";

    int m_chapterId = -1;
    std::string m_chapterName;
    StoryBase m_StoryBase;
    ChapterStatus m_Status = ChapterStatus::Locked;
};

class StoryChoiceUILogic : public UGuiForm {
public:
    // A volume longer than this is a broken table, not a list to build.
    static constexpr int kMaxChaptersInVolume = 1000;

    void flushVolume();
    void initChapterList(int volumeId);
    // The save has completed the last chapter of the last volume.
    static bool IsStoryFinished(const StoryData& story);

    Dropdown* VolumeDropdown() const { return m_dropDown; }
    StoryChoiceChapterScrollView* ChapterList() const { return m_scrollView; }

    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    const char* TypeName() const override { return "StoryChoiceUILogic"; }

private:
    Dropdown* m_dropDown = nullptr;
    Button* m_closeBtn = nullptr;
    StoryChoiceChapterScrollView* m_scrollView = nullptr;
    GameObject* m_finished = nullptr;  // "Panel/Finished": the note that the story is over
    bool m_listBuilt = false;
};

} // namespace hs
