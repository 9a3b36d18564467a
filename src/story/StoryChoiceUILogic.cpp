/*
 * Lets the player pick a volume, see its chapters and start the open one. Opening the form runs
 * flushVolume, which fills the drop-down from the volume table and sets its value to the unlocked
 * volume; the change listener then calls initChapterList, which turns the chapters into items for
 * the scroll view. Items reach reused cells through UpdateContent, and a press is answered from
 * the status stored there. Confirming the question closes the form and hands the chapter's first
 * position to the save's story model.
 */
#include "story/StoryChoiceUILogic.h"

#include "data/StoryTables.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/style.h"
#include "player/ArchiveComponent.h"
#include "shell/DialogParams.h"
#include "shell/GameEntry.h"
#include "shell/UIExtension.h"
#include "shell/UIFormId.h"
#include "shell/UISoundId.h"

#include <fmt/core.h>

namespace hs {
namespace {

// Null when there is no archive or no player is loaded, so callers test the result. They ask again
// instead of keeping the pointer, because the confirm callback in onSlotClick runs later, when the
// save may have changed.
StoryData* StoryModel() {
    ArchiveComponent* archive = GameEntry::Archive();
    return archive && archive->HasPlayer() ? archive->m_story_model : nullptr;
}

// Callers here use mode 1 for plain notes without a callback and mode 2 for the question that
// needs one. An empty onConfirm leaves the dialog's own handler field untouched.
void OpenMessage(int mode, std::string title, std::string message, std::function<void(const std::string&)> onConfirm = nullptr) {
    DialogParams params;
    params.Mode = mode;
    params.Title = std::move(title);
    params.Message = std::move(message);
    if (onConfirm) params.OnClickConfirm = std::move(onConfirm);
    UIExtension::OpenDialog(GameEntry::UI(), std::move(params));
}

} // namespace

// ---- the list --------------------------------------------------------------------

void StoryChoiceChapterScrollView::Update(float deltaTime) {
    // The spacing fields are compared with the last seen values on each update, so a change made
    // from outside needs no call to Relayout. The layout is redone before the base update, which
    // then already works with the new values.
    if (paddingHead != m_seenHead || paddingTail != m_seenTail || spacing != m_seenSpacing) {
        m_seenHead = paddingHead;
        m_seenTail = paddingTail;
        m_seenSpacing = spacing;
        Relayout();
    }
    ListView::Update(deltaTime);
}

// ---- a cell ----------------------------------------------------------------------

void StoryChoiceChapterCell::Load(const nlohmann::json& j) {
    const std::string where = "StoryChoiceChapterCell";
    fields::ReadString(j, "complete", m_Complete, where);
    fields::ReadString(j, "doing", m_Doing, where);
    fields::ReadString(j, "locked", m_Locked, where);
}

// The listener is added here and not in UpdateContent: a cell shows many items in its life, and
// adding it there would answer one press several times.
void StoryChoiceChapterCell::Initialize() {
    GameObject& root = gameObject();
    m_name = FindPart<Label>(root, "Name");
    m_state = FindPart<Label>(root, "State");
    m_Image = FindPart<Image>(root, "Icon");
    m_Button = root.GetComponent<Button>();
    m_Frame = root.GetComponent<Image>();
    if (m_Frame) {
        // UpdateContent overwrites these three values for an open chapter, so the original look
        // has to be saved before the first item arrives.
        m_frameColor = m_Frame->color;
        m_frameBorder = m_Frame->borderColor;
        m_frameBorderWidth = m_Frame->borderWidth;
    }
    if (m_Button) m_Button->onClick.AddListener([this] { onSlotClick(); });
    else Log::Error("StoryChoiceChapterCell has no Button");
}

void StoryChoiceChapterCell::UpdateContent(const StoryChoiceChapterItemData& item) {
    m_chapterId = item.m_chapterId;
    m_Status = item.m_Status;
    // Cells are reused: nothing of the item shown before may stay behind.
    m_chapterName.clear();
    m_StoryBase = StoryBase();
    std::string shown = "未解锁";
    // Locked chapters arrive with id -1 from initChapterList; they skip the table lookup and keep
    // the "未解锁" text, so their names are not given away.
    if (m_chapterId >= 0) {
        if (const DRStoryChapter* row = GetStoryChapter(GameEntry::DataTable(), m_chapterId)) {
            m_chapterName = row->ChapterName();
            shown = m_chapterName;
            m_StoryBase = StoryBase(item.m_VolumeId, m_chapterId, row->SegmentStartId());
        } else {
            Log::Error("StoryChoiceChapterCell: chapter {0} is not in the StoryChapter table", m_chapterId);
            shown.clear();
        }
    }
    if (m_name) m_name->SetText(shown);
    const char* state = "未解锁";
    Color stateColor = style::InkSoft;
    const std::string* picture = &m_Locked;
    if (m_Status == ChapterStatus::Uncomplate) {
        state = "可开启";
        stateColor = style::Rose;
        picture = &m_Doing;
        // Uncomplate covers both a chapter that may be started and one already under way. With the
        // going position at chapter 3, segment 12, the cell of chapter 3 reads "进行中"; with segment
        // 0 it stays "可开启".
        if (const StoryData* story = StoryModel(); story && story->StoryGoing.Segment >= 1 && story->StoryGoing.Chapter == m_chapterId)
            state = "进行中";
    } else if (m_Status == ChapterStatus::Complate) {
        state = "已完成";
        stateColor = style::GoldDeep;
        picture = &m_Complete;
    }
    if (m_state) {
        m_state->SetText(state);
        m_state->SetColor(stateColor);
    }
    if (m_Image) m_Image->SetSprite(*picture);
    // The chapter to play next stands out the way a selected cell does.
    if (m_Frame) {
        // Both outcomes are written each time: without the restoring branch, a reused cell would
        // keep the highlight of the open chapter it showed before.
        const bool open = m_Status == ChapterStatus::Uncomplate;
        m_Frame->color = open ? style::Lilac : m_frameColor;
        m_Frame->borderColor = open ? style::Gold : m_frameBorder;
        m_Frame->borderWidth = open ? 3 : m_frameBorderWidth;
    }
}

void StoryChoiceChapterCell::UpdatePosition(float normalizedPosition, float localPosition) {
    ListCell::UpdatePosition(normalizedPosition, localPosition);
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->anchoredPosition.x += 1;
}

// For "GameCompleteOnce" and "Tips" the condition's parameter text is itself the reminder. A null
// segment counts as an empty type, so it ends in the error log and an empty string.
std::string StoryChoiceChapterCell::GetSegmentTips(const DRStorySegment* segment) {
    const std::string type = segment ? segment->CompleteConditionType() : std::string();
    if (type == "DialogEnd") return "去完成对话吧";
    if (type == "GameCompleteOnce" || type == "Tips") return segment->CompleteConditionParams();
    Log::Error("段完成条件类型异常 type={0}", type);
    return {};
}

void StoryChoiceChapterCell::onSlotClick() {
    if (auto* form = gameObject().GetComponentInParent<UGuiForm>()) form->PlayUISound(UISoundId::Click);
    // Locked and completed chapters end with a note; an Uncomplate one goes on to the checks
    // below.
    switch (m_Status) {
    case ChapterStatus::Locked:
        OpenMessage(1, "提示", "当前章节未解锁，请先完成上一章节");
        return;
    case ChapterStatus::Complate:
        OpenMessage(1, "提示", fmt::format("《{0}》已完成，可在日记界面查看", m_chapterName));
        return;
    case ChapterStatus::Uncomplate:
        break;
    }
    StoryData* story = StoryModel();
    if (!story) return;
    // The chapter under way gets a reminder instead of the start question. Starting it again would
    // put the position back on its first segment.
    if (story->StoryGoing.Chapter == m_chapterId) {
        const DRStorySegment* segment = GetStorySegment(GameEntry::DataTable(), story->StoryGoing.Segment);
        OpenMessage(1, "请确认", GetSegmentTips(segment));
        return;
    }
    // The confirm comes later: keep the position, not the cell, which may show another item by then.
    const StoryBase start = m_StoryBase;
    OpenMessage(2, "请确认", fmt::format("是否开启《{0}》", m_chapterName), [start](const std::string&) {
        // The form is looked up by id when the confirm arrives, since it may have been closed
        // while the dialog was up. The same goes for the model on the next line.
        if (UGuiForm* form = UIExtension::GetUIForm(GameEntry::UI(), UIFormId::StoryChoiceUI)) form->Close(true);
        if (StoryData* model = StoryModel()) model->DoChapter(start);
    });
}

// ---- the form ----------------------------------------------------------------------

void StoryChoiceUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_dropDown = FindPart<Dropdown>(root, "Panel/Volume");
    m_closeBtn = FindPart<Button>(root, "Panel/Close");
    m_scrollView = FindPart<StoryChoiceChapterScrollView>(root, "Panel/Chapters");
    // The label serves to find the note; what is kept is its object, so that flushVolume can show
    // or hide it as a whole.
    if (Label* finished = FindPart<Label>(root, "Panel/Finished")) m_finished = &finished->gameObject();
    if (m_closeBtn)
        m_closeBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Close);
            Close(true);
        });
    if (m_dropDown)
        m_dropDown->onValueChanged.AddListener([this](int index) {
            PlayUISound(UISoundId::Click);
            // The option's index is passed on as the volume id without conversion, so the order of
            // the options has to agree with the ids in the table.
            initChapterList(index);
        });
    if (m_scrollView) m_scrollView->Relayout();
}

void StoryChoiceUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    if (m_scrollView) m_scrollView->Relayout();
    // Refilled on every open, because the save may have moved on since the form was last shown.
    flushVolume();
}

// Compares with the end of the last volume in table order, so chapter ids must rise from volume to
// volume. If that volume ends at chapter 12, a completed chapter of 12 is finished and 11 is not.
// An empty table counts as not finished.
bool StoryChoiceUILogic::IsStoryFinished(const StoryData& story) {
    const auto& volumes = GetAllStoryVolumes(GameEntry::DataTable());
    return !volumes.empty() && story.StoryComplete.Chapter >= volumes.back()->ChapterEndId();
}

void StoryChoiceUILogic::flushVolume() {
    const StoryData* story = StoryModel();
    // Set before the early return below, so the note is also hidden when no save is loaded.
    if (m_finished) m_finished->SetActive(story && IsStoryFinished(*story));
    if (!m_dropDown || !story) return;
    m_dropDown->SetInteractable(true);
    m_dropDown->ClearOptions();
    const int unlocked = story->StoryUnlocked.Volume;
    for (const DRStoryVolume* volume : GetAllStoryVolumes(GameEntry::DataTable())) {
        m_dropDown->AddOption(volume->VolumeName());
        // With volume 2 unlocked and volumes 1 to 4 in the table, the options are the names of 1
        // and 2, then "未解锁" in place of the name of 3; 4 is not listed. This relies on the rows
        // coming in rising id order.
        if (volume->Id() > unlocked) {
            m_dropDown->SetOptionText(m_dropDown->OptionCount() - 1, "未解锁");
            break;
        }
    }
    if (unlocked <= 0) {
        Log::Error("initVolume: illegal volume {0}", unlocked);
        return;
    }
    // Cleared so that the check after SetValue can tell whether the change listener has already
    // built the list; this avoids building it twice.
    m_listBuilt = false;
    m_dropDown->SetValue(unlocked);
    // Clamped onto the option already selected there is no change to hear about; the list
    // must still show this save's chapters, not what an earlier open left.
    if (!m_listBuilt) initChapterList(m_dropDown->Value());
}

void StoryChoiceUILogic::initChapterList(int volumeId) {
    const DRStoryVolume* volume = GetStoryVolume(GameEntry::DataTable(), volumeId);
    if (!volume) {
        Log::Warning("没有此卷 {0}", volumeId);
        return;
    }
    const StoryData* story = StoryModel();
    if (!story || !m_scrollView) return;
    // Counted in 64 bits, since the difference of two extreme 32-bit ids would overflow. Chapters
    // 5 to 9 give 5. An end below the start gives zero or less, passes the limit and leads to an
    // empty list.
    const std::int64_t count = static_cast<std::int64_t>(volume->ChapterEndId()) - volume->ChapterStartId() + 1;
    if (count > kMaxChaptersInVolume) {
        Log::Error("Volume {0} lists {1} chapters, more than {2}", volumeId, count, kMaxChaptersInVolume);
        return;
    }
    std::vector<StoryChoiceChapterItemData> items;
    // The 64-bit counter can step past the largest int, so the loop still ends when ChapterEndId
    // is that value.
    for (std::int64_t c = volume->ChapterStartId(); c <= volume->ChapterEndId(); ++c) {
        const int chapter = static_cast<int>(c);
        const ChapterStatus status = story->GetChapterStatus(chapter);
        if (status == ChapterStatus::Locked) items.push_back({-1, -1, status});
        else items.push_back({volumeId, chapter, status});
    }
    // Set after the early returns above, so it stands for a list that really was handed to the
    // scroll view.
    m_listBuilt = true;
    m_scrollView->UpdateContents(std::move(items));
}

} // namespace hs
