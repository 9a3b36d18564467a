/*
 * Rebuilds the story a save has played through as readable text. Control runs down three levels:
 * initVolume fills the drop-down, its change listener calls initChapterList, and a press on a
 * chapter cell calls flushText, which shows what ChapterText collects. Progress and recorded
 * choices come from the loaded save, while names and lines come from the story tables. OnInit must
 * have found the views and attached the listeners before OnOpen starts this chain.
 */
#include "ui/DiaryUILogic.h"

#include "data/StoryTables.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/find_part.h"
#include "platform/ui/json_fields.h"
#include "player/ArchiveComponent.h"
#include "shell/GameEntry.h"
#include "shell/UISoundId.h"

#include <algorithm>
#include <fmt/core.h>

#include <cstdint>
#include <optional>
#include <unordered_set>

namespace hs {
namespace {

// The result belongs to the archive and is null while no player is loaded. Callers ask again for
// each use instead of keeping the pointer, so they follow whichever save is current.
const PlayerInfo* Player() {
    const ArchiveComponent* archive = GameEntry::Archive();
    return archive && archive->HasPlayer() ? archive->m_player_model.get() : nullptr;
}

const StoryData* StoryModel() {
    const ArchiveComponent* archive = GameEntry::Archive();
    return archive && archive->HasPlayer() ? archive->m_story_model : nullptr;
}

// Indented with two full-width spaces, as a Chinese book sets a paragraph.
constexpr std::string_view kIndent = "\u3000\u3000";

} // namespace

std::string DiaryLine(std::string_view speaker, std::string_view content) {
    // Narration is the book's own voice and needs no name.
    if (speaker.empty() || speaker == "旁白") return fmt::format("{0}{1}", kIndent, content);
    return fmt::format("{0}{1}：{2}", kIndent, speaker, content);
}

std::string DiaryChoiceLine(std::string_view option) { return fmt::format("{0}——我选择了“{1}”", kIndent, option); }

void DiaryUILogic::Load(const nlohmann::json& fields) {
    const std::string where = "DiaryUILogic";
    fields::ReadString(fields, "m_dropDown", m_dropDownPath, where);
    fields::ReadString(fields, "m_closeBtn", m_closePath, where);
    fields::ReadString(fields, "m_scrollView", m_chaptersPath, where);
    fields::ReadString(fields, "m_textScrollView", m_textPath, where);
    fields::ReadString(fields, "m_chapterEmptyTips", m_chapterEmptyPath, where);
    fields::ReadString(fields, "m_textEmptyTips", m_textEmptyPath, where);
}

void DiaryUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_dropDown = FindPart<Dropdown>(root, m_dropDownPath);
    m_closeBtn = FindPart<Button>(root, m_closePath);
    m_scrollView = FindPart<DiaryChapterScrollView>(root, m_chaptersPath);
    m_textScrollView = FindPart<DiaryTextScrollView>(root, m_textPath);
    if (!m_chapterEmptyPath.empty()) m_chapterEmpty = FindPartObject(root, m_chapterEmptyPath);
    if (!m_textEmptyPath.empty()) m_textEmpty = FindPartObject(root, m_textEmptyPath);
    // Both hints start visible because neither list has been given contents yet; initChapterList
    // and ShowText switch them from then on.
    if (m_chapterEmpty) m_chapterEmpty->SetActive(true);
    if (m_textEmpty) m_textEmpty->SetActive(true);

    if (m_closeBtn)
        m_closeBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Close);
            Close(true);
        });
    if (m_dropDown)
        m_dropDown->onValueChanged.AddListener([this](int index) {
            PlayUISound(UISoundId::Confirm);
            initChapterList(index);
        });
    if (m_scrollView) {
        // The two arguments have separate uses: the index only moves the highlight, while the
        // chapter id selects the text.
        m_scrollView->OnCellClicked([this](int chapterId, int index) {
            PlayUISound(UISoundId::Click);
            if (m_scrollView) m_scrollView->UpdateSelection(index);
            flushText(chapterId);
        });
        m_scrollView->Relayout();
    }
    // Writing the same spacing back changes no value; it is done for the Relayout that SetSpacing
    // performs.
    if (m_textScrollView) m_textScrollView->SetSpacing(m_textScrollView->Spacing());
}

void DiaryUILogic::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    initVolume();
}

// Passing an empty list also brings the empty-text hint back, so the next opening doesn't start
// with the previous chapter's lines.
void DiaryUILogic::OnClose(bool isShutdown, const UserData& userData) {
    ShowText({});
    UGuiForm::OnClose(isShutdown, userData);
}

// The old options are cleared before the save is checked, so opening without a loaded save leaves
// the drop-down empty rather than showing another save's volumes.
void DiaryUILogic::initVolume() {
    if (!m_dropDown) return;
    m_dropDown->SetInteractable(true);
    m_dropDown->ClearOptions();
    const StoryData* story = StoryModel();
    if (!story) {
        Log::Warning("DiaryUI opened with no save slot loaded.");
        return;
    }
    // This is the highest unlocked volume id, so every volume with an id up to it is offered: with
    // 2, volumes 1 and 2 are listed and 3 is not.
    const int v = story->StoryUnlocked.Volume;
    for (const DRStoryVolume* volume : GetAllStoryVolumes(GameEntry::DataTable()))
        if (volume->Id() <= v) m_dropDown->AddOption(volume->VolumeName());
    // The drop-down's value is treated as a volume id: v goes in here, and the listener from
    // OnInit hands the value it receives to initChapterList without adjusting it.
    if (v > 0)
        m_dropDown->SetValue(v);
    else
        Log::Error("initVolume: illegal volume {0}", v);
}

// A missing volume, an oversized range or an absent save all leave items empty, and the function
// still runs on to the update at the end, so the view and its hint match the volume asked for.
void DiaryUILogic::initChapterList(int volumeId) {
    if (!m_scrollView) return;
    const StoryData* story = StoryModel();
    const DRStoryVolume* volume = GetStoryVolume(GameEntry::DataTable(), volumeId);
    std::vector<DiaryChapterItemData> items;
    if (!volume) {
        // The list must not go on showing another volume's chapters under this caption.
        Log::Warning("Diary: volume {0} is not in the StoryVolume table.", volumeId);
    } else if (static_cast<std::int64_t>(volume->ChapterEndId()) - volume->ChapterStartId() + 1 > MaxChaptersInVolume) {
        // The count includes both ends: ids 1 to 1000 pass and 1 to 1001 are refused. It is
        // computed in 64 bits so that extreme ids from the table can't overflow int.
        Log::Error("Diary: volume {0} lists more than {1} chapters.", volumeId, MaxChaptersInVolume);
    } else if (story) {
        const int completed = story->StoryComplete.Chapter;
        // The 64-bit counter can step past an end id equal to the largest int, where an int
        // counter would overflow. An end below the start gives no passes and an empty list.
        for (std::int64_t c = volume->ChapterStartId(); c <= volume->ChapterEndId(); ++c) {
            const int id = static_cast<int>(c);
            // With chapters 5 to 8 in the volume and 6 as the last completed one, only 5 and 6 are
            // listed.
            if (id > completed) continue;
            const DRStoryChapter* chapter = GetStoryChapter(GameEntry::DataTable(), id);
            if (!chapter) {
                Log::Warning("Diary: chapter {0} of volume {1} is not in the StoryChapter table.", id, volumeId);
                continue;
            }
            items.push_back({id, chapter->ChapterName()});
        }
    }
    // The hint has to be set before the next line moves items away.
    if (m_chapterEmpty) m_chapterEmpty->SetActive(items.empty());
    m_scrollView->UpdateData(std::move(items));
}

// Collects the lines in reading order: each segment's diary note, then, for a dialogue segment,
// the chain of lines from its start id. Rows missing from the tables are logged; a missing segment
// is skipped, while a missing dialogue line ends only that segment's chain.
std::vector<std::string> DiaryUILogic::ChapterText(int chapterId) {
    std::vector<std::string> lines;
    const DataTableStore& tables = GameEntry::DataTable();
    const DRStoryChapter* chapter = GetStoryChapter(tables, chapterId);
    if (!chapter) {
        Log::Warning("Diary: chapter {0} is not in the StoryChapter table.", chapterId);
        return lines;
    }
    if (static_cast<std::int64_t>(chapter->SegmentEndId()) - chapter->SegmentStartId() + 1 > MaxSegmentsInChapter) {
        Log::Error("Diary: chapter {0} lists more than {1} segments.", chapterId, MaxSegmentsInChapter);
        return lines;
    }
    for (std::int64_t s = chapter->SegmentStartId(); s <= chapter->SegmentEndId(); ++s) {
        const DRStorySegment* segment = GetStorySegment(tables, static_cast<int>(s));
        if (!segment) {
            Log::Warning("Diary: segment {0} of chapter {1} is not in the StorySegment table.", s, chapterId);
            continue;
        }
        lines.push_back(segment->DiaryTips());
        if (segment->TriggerType() != "Dialog") continue;
        // The path this save took: the option chosen at each choice and the rule taken at
        // each branch; NextId where the save has no record (an old save, a line never
        // reached). A chain that comes back on itself is cut there.
        const PlayerInfo* player = Player();
        // One set does two jobs: a failed insert reveals a loop, and its size counts the lines
        // visited, which bounds the walk at MaxLinesInDialog. It starts empty for each segment, so
        // two segments may share lines.
        std::unordered_set<int> seen;
        int id = segment->DialogStartId();
        while (static_cast<int>(seen.size()) < MaxLinesInDialog) {
            if (!seen.insert(id).second) {
                Log::Warning("Diary: the dialogue of segment {0} comes back to line {1}.", s, id);
                break;
            }
            const DRStoryDialog* row = GetStoryDialog(tables, id);
            if (!row) {
                Log::Warning("Diary: dialogue line {0} of segment {1} is not in the StoryDialog table.", id, s);
                break;
            }
            lines.push_back(DiaryLine(row->RoleName(), row->Content()));
            // NextId is the default; a valid recorded choice or branch below replaces it.
            int next = row->NextId();
            // 0: nothing recorded at this line (options and branches count from 1).
            const std::size_t taken = static_cast<std::size_t>(std::max(0, player ? player->ChoiceAt(id).value_or(0) : 0));
            // Options take precedence: a line that has any is never treated as a branch, even when
            // no usable choice is recorded.
            if (!row->NextDic().empty()) {
                if (taken >= 1 && taken <= row->NextDic().size()) {
                    const auto& option = row->NextDic().Entries()[taken - 1];
                    lines.push_back(DiaryChoiceLine(option.first));
                    next = option.second;
                }
            } else if (row->IsBranch() && taken >= 1 && taken <= row->Branches().size()) {
                next = row->Branches()[taken - 1].Target;
            }
            // A next id of zero or less marks the end of the dialogue.
            if (next <= 0) break;
            id = next;
        }
    }
    return lines;
}

void DiaryUILogic::flushText(int chapterId) {
    std::vector<diary::ItemData> items;
    // The vector returned by ChapterText lives until the loop ends, so its strings can be moved
    // out instead of copied.
    for (std::string& line : ChapterText(chapterId)) items.push_back({std::move(line)});
    ShowText(std::move(items));
}

// flushText and OnClose both go through here, which keeps the hint and the list in step. The
// emptiness test must come before the move.
void DiaryUILogic::ShowText(std::vector<diary::ItemData> items) {
    if (m_textEmpty) m_textEmpty->SetActive(items.empty());
    if (m_textScrollView) m_textScrollView->UpdateData(std::move(items));
}

} // namespace hs
