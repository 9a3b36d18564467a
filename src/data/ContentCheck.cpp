/*
 * Checks the game's data tables against each other and against the files on disk, and returns the
 * faults as a list. CheckContent builds one Checker, whose Run loads the tables into a store of
 * its own and then goes through the checks in a fixed order. Some checks leave results for later
 * ones, such as which volume owns a chapter. A table that does not load is reported once, and the
 * checks that need its rows are skipped. Missing pictures are gathered on the way and reported at
 * the end.
 */
#include "data/ContentCheck.h"

#include "data/DREntity.h"
#include "data/DRMusic.h"
#include "data/DRScene.h"
#include "data/DRSound.h"
#include "data/DRStory.h"
#include "data/DRUIForm.h"
#include "data/DRUISound.h"
#include "data/DataTables.h"
#include "data/StoryRules.h"
#include "data/StoryTables.h"
#include "data/StoryValues.h"
#include "platform/services/resource_loader.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace hs {
namespace fs = std::filesystem;

// With id 12 and column NextId the text reads "StoryDialog id 12 NextId: ..."; id and column drop
// out when unset. HasId is a flag of its own because 0 is a real id, as for the first volume.
std::string ContentProblem::ToString() const {
    std::string s = Table;
    if (HasId) s += fmt::format(" id {0}", Id);
    if (!Column.empty()) s += " " + Column;
    return s + ": " + Message;
}

// CheckEffects accepts only the names in this list, so a caller with further effects has to add
// them before the check runs.
ContentCheckOptions::ContentCheckOptions() {
    for (std::string_view e : StoryValues::StoryEffectNames) EffectNames.emplace_back(e);
}

namespace {

// The form ids and UI sound ids the game opens and plays.
constexpr std::array<int, 16> kUIFormIds = {1, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114};
// This and the next constant are used as the highest id, not only as a count: rows 1 to 9 and 1 to
// 5 must exist. Further rows are allowed and get the per-row checks alone.
constexpr int kUISoundCount = 9;
constexpr int kSceneCount = 5;
// A range longer than this is a typo, not a chapter; it is not walked.
constexpr std::int64_t kMaxRange = 100000;

// One run of the check, good for a single use: Run moves the problem list out, and the maps filled
// on the way are not cleared.
class Checker {
public:
    Checker(const std::string& dir, const ContentCheckOptions& options)
        : m_options(options), m_dir(fs::path(dir)), m_loader(dir), m_store(m_loader, m_bus) {}

    // The order matters. CheckVolumes fills m_chapterVolume for CheckChapters, which fills
    // m_segmentChapter for CheckSegments, which sets m_usesAddRoleShi for CheckCharacters.
    // ReportPictures has to be last, because both dialogue lines and heroines add pictures. The
    // same order shapes the list the caller gets.
    std::vector<ContentProblem> Run() {
        LoadTables();
        CheckGeneralTables();
        CheckVolumes();
        CheckChapters();
        CheckSegments();
        CheckDialogRows();
        CheckStartIds();
        CheckCharacters();
        CheckRoleJoins();
        CheckRobotPanels();
        CheckSegmentsComplete();
        CheckMusicEffects();
        ReportPictures();
        return std::move(m_problems);
    }

private:
    // For a fault of the table as a whole: HasId stays false, so ToString leaves the 0 out.
    void Problem(std::string table, std::string message) { m_problems.push_back({std::move(table), false, 0, {}, std::move(message)}); }
    void Problem(std::string table, int id, std::string column, std::string message) {
        m_problems.push_back({std::move(table), true, id, std::move(column), std::move(message)});
    }

    template <class T>
    const DataTable<T>* Table() const { return m_store.GetDataTable<T>(); }
    // A table whose file failed to read still exists in the store, so this test, and not the
    // table's existence, tells whether its rows can be used.
    template <class T>
    bool Loaded() const { return m_loaded.count(std::string(T::kTypeName)) > 0; }

    // Row types are registered first, since tables are created by type name. A name such as
    // "Music" gives the type "DRMusic" and the file "Music.txt". Only a table that was read enters
    // m_loaded, under the type name that Loaded looks up.
    void LoadTables() {
        RegisterDataRowTypes(m_store);
        for (std::string_view name : DataTableNames) {
            const std::string typeName = "DR" + std::string(name);
            DataTableBase* table = m_store.CreateDataTable(typeName, {});
            if (!table) continue;
            std::string error;
            if (m_store.ReadDataNow(*table, std::string(name) + ".txt", error))
                m_loaded.insert(typeName);
            else
                Problem(std::string(name), "the table does not load: " + error);
        }
    }

    // "../Img/black.png" under the tables' folder, made readable.
    fs::path Asset(const char* folder, std::string_view name, std::string_view ext) const {
        // For tables in "Assets/Tables", the folder "Img" and the name "black" give
        // "Assets/Img/black.png". lexically_normal folds the ".." in the text alone and does not
        // touch the disk, so a file that is missing still gets a readable path for the message.
        return (m_dir / ".." / folder / (std::string(name) + std::string(ext))).lexically_normal();
    }
    // The error_code overload makes a path that cannot be examined count as "no file" instead of
    // throwing and ending the whole check.
    static bool IsFile(const fs::path& p) {
        std::error_code ec;
        return fs::is_regular_file(p, ec);
    }
    // Named files must stay inside their folder: no separators, no "..".
    static bool PlainName(std::string_view name) {
        // Both kinds of slash are refused on every platform. A name like "a..b" passes, because
        // only the exact names "." and ".." are special.
        return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    }
    // Notes that a row names a picture. The disk is asked once per name: the first row to use it
    // fixes the missing flag and the place to report, and later rows only raise the count. A name
    // that is not plain is reported at once and stays out of m_pictures.
    void NeedPicture(const char* table, int id, const char* column, std::string_view name) {
        if (!PlainName(name)) {
            Problem(table, id, column, fmt::format("'{0}' is not a picture name", name));
            return;
        }
        auto [it, first] = m_pictures.try_emplace(std::string(name));
        MissingPicture& m = it->second;
        if (first) {
            m.missing = !IsFile(Asset("Img", name, ".png"));
            m.table = table, m.id = id, m.column = column;
        }
        ++m.uses;
    }
    // One problem per missing picture, at the first row that names it.
    void ReportPictures() {
        // The map is sorted by name, so these problems come out in name order. A missing picture
        // named five times gives one problem that ends in "(named 5 times)".
        for (const auto& [name, m] : m_pictures) {
            if (!m.missing) continue;
            std::string message = fmt::format("picture '{0}' has no file {1}", name, Asset("Img", name, ".png").string());
            if (m.uses > 1) message += fmt::format(" (named {0} times)", m.uses);
            Problem(m.table, m.id, m.column, std::move(message));
        }
    }
    // Unlike pictures, sounds are not gathered: each row with a missing file gives its own
    // problem. PlainName is tested before IsFile, so a name with a path in it is not looked up on
    // disk.
    void NeedSound(const char* table, int id, const char* folder, std::string_view name) {
        const fs::path p = Asset(folder, name, ".wav");
        if (!PlainName(name) || !IsFile(p)) Problem(table, id, "AssetName", fmt::format("'{0}' has no file {1}", name, p.string()));
    }

    // Works in both directions: ids that the code uses must have a row, and the rows that exist
    // must hold usable names. For music, UI sounds and scenes that means a file on disk; for forms
    // it means only that the two names are not empty.
    void CheckGeneralTables() {
        if (Loaded<DRMusic>())
            for (const DRMusic* m : Table<DRMusic>()->GetAllDataRows()) NeedSound("Music", m->Id(), "Music", m->AssetName());
        if (Loaded<DRUISound>()) {
            for (int id = 1; id <= kUISoundCount; ++id)
                if (!Table<DRUISound>()->HasDataRow(id)) Problem("UISound", id, {}, "the game plays this UI sound but the row is missing");
            for (const DRUISound* s : Table<DRUISound>()->GetAllDataRows())
                NeedSound("UISound", s->Id(), "UI/UISounds", s->AssetName());
        }
        if (Loaded<DRUIForm>()) {
            for (int id : kUIFormIds)
                if (!Table<DRUIForm>()->HasDataRow(id)) Problem("UIForm", id, {}, "the game opens this form but the row is missing");
            for (const DRUIForm* f : Table<DRUIForm>()->GetAllDataRows()) {
                if (f->AssetName().empty()) Problem("UIForm", f->Id(), "AssetName", "empty");
                if (f->UIGroupName().empty()) Problem("UIForm", f->Id(), "UIGroupName", "empty");
            }
        }
        if (Loaded<DRScene>()) {
            for (int id = 1; id <= kSceneCount; ++id)
                if (!Table<DRScene>()->HasDataRow(id)) Problem("Scene", id, {}, "the game switches to this scene but the row is missing");
            std::error_code ec;
            const fs::path scenes = (m_dir / ".." / ".." / "Scenes").lexically_normal();
            // Scenes lie two levels above the tables. Where that folder is absent the file test is
            // skipped for all of them, instead of reporting each scene as missing.
            const bool haveScenes = fs::is_directory(scenes, ec);
            for (const DRScene* s : Table<DRScene>()->GetAllDataRows()) {
                // A music id of 0 or less passes without a look-up, and so does any id when the
                // Music table did not load.
                if (s->BackgroundMusicId() > 0 && Loaded<DRMusic>() && !Table<DRMusic>()->HasDataRow(s->BackgroundMusicId()))
                    Problem("Scene", s->Id(), "BackgroundMusicId", fmt::format("music {0} has no Music row", s->BackgroundMusicId()));
                if (haveScenes) {
                    const fs::path p = scenes / (s->AssetName() + m_options.SceneExtension);
                    if (!PlainName(s->AssetName()) || !IsFile(p))
                        Problem("Scene", s->Id(), "AssetName", fmt::format("'{0}' has no file {1}", s->AssetName(), p.string()));
                }
            }
        }
    }

    // Volume ids must equal their place in the file, and chapter ranges must climb without
    // touching. Walking a range also records in m_chapterVolume which volume owns each chapter id,
    // even for an id that has no row.
    void CheckVolumes() {
        if (!Loaded<DRStoryVolume>()) return;
        const auto& volumes = Table<DRStoryVolume>()->GetAllDataRows();
        if (volumes.empty()) Problem("StoryVolume", "no volumes");
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            const DRStoryVolume* v = volumes[i];
            // The volume choosers take an option's place as the volume id.
            if (v->Id() != static_cast<int>(i))
                Problem("StoryVolume", v->Id(), "Id", fmt::format("volume ids must be 0, 1, 2, ... in file order; row {0} should be {1}", i + 1, i));
            if (v->ChapterStartId() > v->ChapterEndId())
                Problem("StoryVolume", v->Id(), "ChapterEndId", fmt::format("ends ({0}) before it starts ({1})", v->ChapterEndId(), v->ChapterStartId()));
            // Equality fails too: after a volume that ends at chapter 5 the next may start at 6 or
            // 8, but not at 5. Gaps are allowed here; a chapter row inside one is reported by
            // CheckChapters.
            if (i > 0 && v->ChapterStartId() <= volumes[i - 1]->ChapterEndId())
                Problem("StoryVolume", v->Id(), "ChapterStartId",
                        fmt::format("chapter ids must grow from volume to volume: {0} is not above {1}, the last chapter of volume {2}",
                                    v->ChapterStartId(), volumes[i - 1]->ChapterEndId(), volumes[i - 1]->Id()));
            if (!Loaded<DRStoryChapter>() || !WalkableRange("StoryVolume", v->Id(), v->ChapterStartId(), v->ChapterEndId())) continue;
            // The counter is 64 bits wide so that a range ending at the largest int still ends the
            // loop; a 32-bit counter would overflow on the last step.
            for (std::int64_t c = v->ChapterStartId(); c <= v->ChapterEndId(); ++c) {
                m_chapterVolume.emplace(static_cast<int>(c), v->Id());
                if (!Table<DRStoryChapter>()->HasDataRow(static_cast<int>(c)))
                    Problem("StoryVolume", v->Id(), "ChapterStartId", fmt::format("chapter {0} of the volume has no StoryChapter row", c));
            }
        }
    }

    // Tells whether start..end may be looped over. A reversed range is refused without a word,
    // since both callers have just reported it; one that is too long is reported here. The wide
    // parameters keep the subtraction exact: from -2000000000 to 2000000000 the difference is
    // 4000000000, which does not fit in 32 bits.
    bool WalkableRange(const char* table, int id, std::int64_t start, std::int64_t end) {
        if (end < start) return false;
        if (end - start > kMaxRange) {
            Problem(table, id, "", fmt::format("range {0}..{1} is too long to be real", start, end));
            return false;
        }
        return true;
    }

    // Does for chapters and segments what CheckVolumes does for volumes and chapters, and leaves
    // the owner of each segment id in m_segmentChapter.
    void CheckChapters() {
        if (!Loaded<DRStoryChapter>()) return;
        for (const DRStoryChapter* c : Table<DRStoryChapter>()->GetAllDataRows()) {
            // m_chapterVolume is filled only when the volumes loaded; without that test every
            // chapter would be reported as lying outside.
            if (Loaded<DRStoryVolume>() && !m_chapterVolume.count(c->Id()))
                Problem("StoryChapter", c->Id(), {}, "the chapter lies in no volume's range and can never be played");
            if (c->SegmentStartId() > c->SegmentEndId())
                Problem("StoryChapter", c->Id(), "SegmentEndId", fmt::format("ends ({0}) before it starts ({1})", c->SegmentEndId(), c->SegmentStartId()));
            if (!Loaded<DRStorySegment>() || !WalkableRange("StoryChapter", c->Id(), c->SegmentStartId(), c->SegmentEndId())) continue;
            for (std::int64_t s = c->SegmentStartId(); s <= c->SegmentEndId(); ++s) {
                // emplace fails when another chapter already holds the id, and the first owner
                // stays. If chapter 1 has 10..14 and chapter 2, walked later, has 14..18, segment
                // 14 is reported at chapter 2 as also being in chapter 1.
                if (!m_segmentChapter.emplace(static_cast<int>(s), c->Id()).second)
                    Problem("StoryChapter", c->Id(), "SegmentStartId", fmt::format("segment {0} is also in chapter {1}", s, m_segmentChapter[static_cast<int>(s)]));
                if (!Table<DRStorySegment>()->HasDataRow(static_cast<int>(s)))
                    Problem("StoryChapter", c->Id(), "SegmentStartId", fmt::format("segment {0} of the chapter has no StorySegment row", s));
            }
        }
    }

    // Judges each segment row by itself: the trigger, condition and action must be known words,
    // and the parameters must suit the action. Segments that start a dialogue have it followed
    // from here.
    void CheckSegments() {
        if (!Loaded<DRStorySegment>()) return;
        for (const DRStorySegment* s : Table<DRStorySegment>()->GetAllDataRows()) {
            const int id = s->Id();
            if (Loaded<DRStoryChapter>() && !m_segmentChapter.count(id))
                Problem("StorySegment", id, {}, "the segment lies in no chapter's range and can never be played");
            if (!StoryValues::IsOneOf(s->TriggerType(), StoryValues::TriggerTypes))
                Problem("StorySegment", id, "TriggerType", fmt::format("'{0}' is not a trigger the game knows", s->TriggerType()));
            if (!StoryValues::IsOneOf(s->CompleteConditionType(), StoryValues::CompleteConditionTypes))
                Problem("StorySegment", id, "CompleteConditionType", fmt::format("'{0}' is not a condition the game knows", s->CompleteConditionType()));
            if ((s->CompleteConditionType() == "GameCompleteOnce" || s->CompleteConditionType() == "Tips") && s->CompleteConditionParams().empty())
                Problem("StorySegment", id, "CompleteConditionParams", "empty: chapter selection shows this text as the reminder");
            const std::string& action = s->CompleteTriggerType();
            if (!StoryValues::IsOneOf(action, StoryValues::CompleteTriggerTypes))
                Problem("StorySegment", id, "CompleteTriggerType", fmt::format("'{0}' is not an action the game knows", action));
            std::string why;
            // The action decides how CompleteTriggerParams is read, so each form has its own
            // parser, and the parser's reason goes into the message through why. For an action
            // with no branch here only the name is checked.
            if (action == "AddMagicExp") {
                std::vector<MagicExpEntry> entries;
                if (!ParseAddMagicExp(s->CompleteTriggerParams(), entries, why))
                    Problem("StorySegment", id, "CompleteTriggerParams", "AddMagicExp: " + why);
            } else if (action == "Unlock") {
                std::vector<std::string> names;
                if (!ParseUnlockNames(s->CompleteTriggerParams(), names, why))
                    Problem("StorySegment", id, "CompleteTriggerParams", "Unlock: " + why);
            } else if (action == "AddRoleShi") {
                // Only noted here; CheckCharacters later looks for the heroine's row.
                m_usesAddRoleShi = true;
            } else if (action == "AddRole") {
                std::int32_t girl = 0;
                std::string text;
                if (!ParseAddRole(s->CompleteTriggerParams(), girl, text, why))
                    Problem("StorySegment", id, "CompleteTriggerParams", "AddRole: " + why);
                else if (Loaded<DRGirl>() && !GetGirl(m_store, girl))
                    Problem("StorySegment", id, "CompleteTriggerParams", fmt::format("AddRole: heroine {0} has no Girl row", girl));
            }
            // Other triggers do not have their DialogStartId followed. The exception is the
            // opening segment, which CheckStartIds walks whatever its trigger is.
            if (s->TriggerType() == "Dialog") CheckDialogue(id, s->DialogStartId());
        }
    }

    // Null both for a missing row and for a table that did not load, so callers test Loaded first
    // where the difference matters.
    const DRStoryDialog* Line(int id) const { return Loaded<DRStoryDialog>() ? Table<DRStoryDialog>()->GetDataRow(id) : nullptr; }

    // The player follows choices (or NextId when there are none); every line reached must
    // exist and must still be able to reach an end. The diary follows NextId only, so
    // that walk must end too.
    void CheckDialogue(int segmentId, int startId) {
        if (!Loaded<DRStoryDialog>()) return;
        if (!Line(startId)) {
            Problem("StorySegment", segmentId, "DialogStartId", fmt::format("line {0} does not exist", startId));
            return;
        }
        // Breadth-first walk. order is the queue and the list of reached lines in one, and it
        // grows while i moves along it. seen stops a line from being queued twice, so a loop in
        // the dialogue cannot keep the walk going. Only lines that exist are queued, so
        // Line(order[i]) is not null.
        std::vector<int> order{startId};
        std::unordered_map<int, std::vector<int>> edges;
        std::unordered_set<int> seen{startId};
        std::vector<int> ends;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const DRStoryDialog* d = Line(order[i]);
            std::vector<int> next;
            const char* column = "NextId";
            // Choices come before everything else: a line that has them does not get its NextId
            // followed here, only in the diary's walk below. column remembers which field a bad
            // target is blamed on.
            if (!d->NextDic().empty()) {
                for (const auto& [text, target] : d->NextDic()) next.push_back(target);
                column = "NextRule";
            } else if (d->IsBranch()) {
                // Any rule may be taken, or none (NextId, which may end the dialogue).
                for (const StoryBranch& b : d->Branches())
                    if (b.kind != StoryBranch::Kind::Invalid) next.push_back(b.Target);
                column = "NextRule";
                if (d->NextId() > 0) next.push_back(d->NextId());
                else ends.push_back(d->Id());
            } else if (d->NextId() > 0) {
                next.push_back(d->NextId());
            } else {
                ends.push_back(d->Id());
            }
            for (int t : next) {
                if (!Line(t)) {
                    // Several segments can lead through the same line. The pair of line and target
                    // keeps a bad jump to one problem for the whole run, and CheckBranches uses
                    // the same set.
                    if (m_reportedTargets.insert({d->Id(), t}).second)
                        Problem("StoryDialog", d->Id(), column, fmt::format("line {0} does not exist", t));
                    continue;
                }
                // The edge is kept even when the target was seen before, because the backward
                // search needs every way into a line.
                edges[d->Id()].push_back(t);
                if (seen.insert(t).second) order.push_back(t);
            }
        }
        // Lines that can reach an end, found backwards from the ends.
        std::unordered_map<int, std::vector<int>> back;
        // Turns the arrows round and spreads from the ends. With 1->2, 2->3, 2->4, 4->2 and 3 as
        // the end, 3 marks 2, and 2 marks 1 and 4, so every line can finish. If 4 led only to
        // itself it would stay unmarked and be reported.
        for (const auto& [from, tos] : edges)
            for (int to : tos) back[to].push_back(from);
        std::unordered_set<int> finishing(ends.begin(), ends.end());
        std::vector<int> stack = ends;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (int from : back[at])
                if (finishing.insert(from).second) stack.push_back(from);
        }
        // Going through order rather than a set makes the reported line the first unfinished one
        // in walking order, the same on each run. One problem per dialogue is enough.
        for (int id : order)
            if (!finishing.count(id) && Line(id)) {
                Problem("StorySegment", segmentId, "DialogStartId",
                        fmt::format("the dialogue never ends once it reaches line {0} (a loop with no way out)", id));
                break;
            }
        // The diary's walk.
        std::unordered_set<int> diary;
        // Follows NextId alone until it is 0 or less. With 5->6->7->5 the second arrival at 5
        // fails to insert, which reports the loop and stops the walk.
        for (int at = startId; at > 0;) {
            const DRStoryDialog* d = Line(at);
            // This can be the first look at such a target, because the walk above leaves out the
            // NextId of a line with choices.
            if (!d) {
                Problem("StorySegment", segmentId, "DialogStartId",
                        fmt::format("following NextId (as the diary does) reaches line {0}, which does not exist", at));
                break;
            }
            if (!diary.insert(at).second) {
                Problem("StorySegment", segmentId, "DialogStartId",
                        fmt::format("following NextId (as the diary does) comes back to line {0} and never stops", at));
                break;
            }
            at = d->NextId();
        }
    }

    // Goes through every line of the table, including those no dialogue reaches. Whether lines
    // lead anywhere is the business of CheckDialogue.
    void CheckDialogRows() {
        if (!Loaded<DRStoryDialog>()) return;
        for (const DRStoryDialog* d : Table<DRStoryDialog>()->GetAllDataRows()) {
            const int id = d->Id();
            if (d->IsBranch()) CheckBranches(*d);
            // Malformed choices only reach the log at load time; name them here.
            else if (!d->NextRule().empty()) {
                // Splits at commas by hand so that empty pieces are seen as well. "Yes|12,,No"
                // gives "Yes|12", which has its one bar, then an empty piece and "No", both
                // reported for having none. A comma at the end likewise leaves an empty last
                // piece.
                std::size_t start = 0;
                const std::string& rule = d->NextRule();
                while (true) {
                    const std::size_t comma = rule.find(',', start);
                    const std::string choice = rule.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                    const auto bars = std::count(choice.begin(), choice.end(), '|');
                    // The branch below may call front() because a piece with exactly one bar is
                    // not empty.
                    if (bars != 1) Problem("StoryDialog", id, "NextRule", fmt::format("choice '{0}' is not text|id and is dropped", choice));
                    else if (choice.front() == '|') Problem("StoryDialog", id, "NextRule", fmt::format("choice '{0}' has no text", choice));
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            }
            if (!d->BgAssetName().empty()) NeedPicture("StoryDialog", id, "BgAssetName", d->BgAssetName());
            const std::pair<const char*, const std::string*> portraits[] = {
                {"LeftRoleSpriteName", &d->LeftRoleSpriteName()},
                {"MidRoleSpriteName", &d->MidRoleSpriteName()},
                {"RightRoleSpriteName", &d->RightRoleSpriteName()},
            };
            // An empty name and the word "null" both count as no portrait, so neither is looked up
            // as a picture.
            for (const auto& [column, name] : portraits)
                if (!name->empty() && *name != "null") NeedPicture("StoryDialog", id, column, *name);
            CheckEffects(*d);
        }
    }

    // Each effect of OnEnd: a known class, and arguments it takes.
    void CheckEffects(const DRStoryDialog& d) {
        if (d.OnEnd().empty()) return;
        const std::vector<StoryEffectCall> calls = ParseStoryEffects(d.OnEnd());
        // Text that is not empty but yields no call has nothing in it to run. The loop below would
        // pass over it in silence, so it is reported here.
        if (calls.empty()) Problem("StoryDialog", d.Id(), "OnEnd", fmt::format("'{0}' names no effect", d.OnEnd()));
        for (const StoryEffectCall& call : calls) {
            // An unknown name ends the check of this call, since nothing is known about the
            // arguments it would take.
            if (std::find(m_options.EffectNames.begin(), m_options.EffectNames.end(), call.Name) == m_options.EffectNames.end()) {
                Problem("StoryDialog", d.Id(), "OnEnd", fmt::format("there is no effect class '{0}Effect'", call.Name));
                continue;
            }
            // Among the effects here only AddLove has its arguments parsed. A heroine id of 0 or
            // less passes without a look-up. PlayMusic is left to its own pass, because its check
            // also depends on where the line stands in the dialogue.
            if (call.Name == "AddLove") {
                std::int32_t girl = 0, amount = 0;
                std::string why;
                if (!ParseAddLoveArgs(call.Args, girl, amount, why))
                    Problem("StoryDialog", d.Id(), "OnEnd", "AddLove: " + why);
                else if (girl > 0) NeedGirl(d.Id(), "OnEnd", girl, "AddLove");
            } else if (!call.Args.empty() && call.Name != "PlayMusic") {  // PlayMusic: CheckMusicEffects
                Problem("StoryDialog", d.Id(), "OnEnd", fmt::format("{0} takes no arguments", call.Name));
            }
        }
    }

    // Reports a dialogue line that names a heroine without a Girl row; what opens the message and
    // says where the id came from. Stays silent when the Girl table did not load, or every mention
    // would be reported.
    void NeedGirl(int lineId, const char* column, std::int32_t girl, std::string_view what) {
        if (Loaded<DRGirl>() && !GetGirl(m_store, girl))
            Problem("StoryDialog", lineId, column, fmt::format("{0}: heroine {1} has no Girl row", what, girl));
    }

    // A branch line: every rule reads, names lines and heroines that exist, and a
    // choice it asks about really offers that option.
    void CheckBranches(const DRStoryDialog& d) {
        // Rules are checked one by one, so a single line can give several problems.
        if (d.Branches().empty()) Problem("StoryDialog", d.Id(), "NextRule", "a branch ('?') with no rules");
        for (const StoryBranch& b : d.Branches()) {
            switch (b.kind) {
                case StoryBranch::Kind::Invalid:
                    Problem("StoryDialog", d.Id(), "NextRule", b.Problem);
                    // An invalid rule has no target worth testing. Inside the switch this continue
                    // belongs to the for loop, so it goes on to the next rule, while the cases
                    // that break reach the target test below.
                    continue;
                case StoryBranch::Kind::Choice: {
                    // A is the line whose choice is asked about and B is compared with how many
                    // options that line offers: for a line with 3 options, B = 3 passes and B = 4
                    // is reported.
                    const DRStoryDialog* asked = Line(b.A);
                    if (!asked)
                        Problem("StoryDialog", d.Id(), "NextRule", fmt::format("{0}: line {1} does not exist", b.Text, b.A));
                    else if (asked->NextDic().size() < static_cast<std::size_t>(b.B))
                        Problem("StoryDialog", d.Id(), "NextRule",
                                fmt::format("{0}: line {1} offers {2} options, not {3}", b.Text, b.A, asked->NextDic().size(), b.B));
                    break;
                }
                case StoryBranch::Kind::Love:
                case StoryBranch::Kind::Top:
                case StoryBranch::Kind::Met: NeedGirl(d.Id(), "NextRule", b.A, b.Text); break;
            }
            // CheckSegments has already walked the dialogues, so a bad target found there is not
            // repeated. This test still catches rules on lines that no dialogue reaches.
            if (!Line(b.Target) && m_reportedTargets.insert({d.Id(), b.Target}).second)
                Problem("StoryDialog", d.Id(), "NextRule", fmt::format("{0}: line {1} does not exist", b.Text, b.Target));
        }
    }

    void CheckStartIds() {
        using namespace StoryIds;
        // StoryIds fixes these ids in the code, so the tables have to agree with them. All three
        // tables are needed; otherwise each look-up below would report a row as missing only
        // because its table did not load.
        if (!Loaded<DRStoryVolume>() || !Loaded<DRStoryChapter>() || !Loaded<DRStorySegment>()) return;
        const DRStoryVolume* opening = GetStoryVolume(m_store, OpeningVolumeId);
        if (!opening) Problem("StoryVolume", OpeningVolumeId, {}, "the opening story's volume is missing");
        else if (OpeningChapterId < opening->ChapterStartId() || OpeningChapterId > opening->ChapterEndId())
            Problem("StoryVolume", OpeningVolumeId, "ChapterStartId", fmt::format("the opening volume must hold chapter {0}", OpeningChapterId));
        if (!GetStoryChapter(m_store, OpeningChapterId))
            Problem("StoryChapter", OpeningChapterId, {}, "the opening story's chapter is missing");
        // A segment whose trigger is "Dialog" was walked by CheckSegments, so only other triggers
        // are walked here, and no dialogue is reported twice.
        if (const DRStorySegment* s = GetStorySegment(m_store, OpeningSegmentId)) {
            // The opening plays this segment's dialogue whatever its trigger says.
            if (s->TriggerType() != "Dialog") CheckDialogue(OpeningSegmentId, s->DialogStartId());
        } else {
            Problem("StorySegment", OpeningSegmentId, {}, "the opening story's segment is missing");
        }
        // Stricter than the opening: that volume may hold its chapter anywhere in its range, while
        // the first volume must begin exactly with FirstChapterId, and that chapter exactly with
        // FirstSegmentId.
        const DRStoryVolume* first = GetStoryVolume(m_store, FirstVolumeId);
        if (!first) Problem("StoryVolume", FirstVolumeId, {}, "the first volume of the story is missing");
        else if (first->ChapterStartId() != FirstChapterId)
            Problem("StoryVolume", FirstVolumeId, "ChapterStartId", fmt::format("the first volume must start with chapter {0}", FirstChapterId));
        const DRStoryChapter* chapter = GetStoryChapter(m_store, FirstChapterId);
        if (!chapter) Problem("StoryChapter", FirstChapterId, {}, "the first chapter of the story is missing");
        else if (chapter->SegmentStartId() != FirstSegmentId)
            Problem("StoryChapter", FirstChapterId, "SegmentStartId", fmt::format("the first chapter must start with segment {0}", FirstSegmentId));
        if (!GetStorySegment(m_store, FirstSegmentId)) Problem("StorySegment", FirstSegmentId, {}, "the first segment of the story is missing");
    }

    // Covers heroines, affection titles and the level table, each block guarded by its own table.
    // Must run after CheckSegments, which finds out whether the story uses AddRoleShi.
    void CheckCharacters() {
        if (Loaded<DRGirl>()) {
            if (!GetGirl(m_store, 1)) Problem("Girl", 1, {}, "every new player starts with this heroine but the row is missing");
            if (m_usesAddRoleShi && !GetGirl(m_store, StoryValues::AddRoleShiGirlId))
                Problem("Girl", StoryValues::AddRoleShiGirlId, {}, "the story adds this heroine (AddRoleShi) but the row is missing");
            bool lockedPhotos = false;
            for (const DRGirl* g : Table<DRGirl>()->GetAllDataRows()) {
                if (g->HeadImg().empty()) Problem("Girl", g->Id(), "HeadImg", "empty");
                else NeedPicture("Girl", g->Id(), "HeadImg", g->HeadImg());
                const std::vector<std::string> photos = g->LovePhotoBgs();
                // A second photo lies above level 0, where every heroine record starts, so one
                // heroine with two photos is enough to need the locked picture.
                lockedPhotos = lockedPhotos || photos.size() > 1;
                for (std::size_t i = 0; i < photos.size(); ++i) {
                    if (photos[i].empty()) Problem("Girl", g->Id(), "LovePhotoBg", fmt::format("photo {0} has no name", i + 1));
                    else NeedPicture("Girl", g->Id(), "LovePhotoBg", photos[i]);
                }
            }
            // Photo i opens at affection level i; a photo past the last title never opens.
            if (Loaded<DRLoveTitle>()) {
                // Counts up to the last title reachable without a gap; a title after a gap does
                // not count. Titles 0 to 4 give 4, so five photos fit and a sixth, opening at
                // level 5, is reported. If level 0 itself is missing the value stays -1, and the
                // photo test is skipped because the missing title is reported further down.
                int top = -1;
                while (top < 100000 && GetLoveTitle(m_store, top + 1)) ++top;
                for (const DRGirl* g : Table<DRGirl>()->GetAllDataRows()) {
                    const std::size_t photos = g->LovePhotoBgs().size();
                    if (top >= 0 && photos > static_cast<std::size_t>(top) + 1)
                        Problem("Girl", g->Id(), "LovePhotoBg",
                                fmt::format("photo {0} opens at affection level {1}, past the last LoveTitle level {2}: it can never be seen",
                                            photos, photos - 1, top));
                }
            }
            // The album shows photos above the heroine's level as "photo_locked".
            if (lockedPhotos && !IsFile(Asset("Img", "photo_locked", ".png")))
                Problem("Girl", fmt::format("locked photos show the picture 'photo_locked', which has no file {0}", Asset("Img", "photo_locked", ".png").string()));
        }
        if (Loaded<DRLoveTitle>() && !GetLoveTitle(m_store, 0))
            Problem("LoveTitle", 0, {}, "every heroine record starts at level 0 but the row is missing");
        if (Loaded<DRLevelExp>()) {
            // Starting at 1 makes an empty table fall through: the loop below does not run, and
            // only the missing row 2 is reported.
            int top = 1;
            for (const DRLevelExp* l : Table<DRLevelExp>()->GetAllDataRows()) top = std::max(top, l->Id());
            // The loop below visits every level up to the highest id, so one mistyped id could
            // produce a flood of "missing" problems. It is refused first.
            if (top > 100000) {
                Problem("LevelExp", top, {}, "the level is too high to be real");
                return;
            }
            if (!GetLevelExp(m_store, 2)) Problem("LevelExp", 2, {}, "the first level-up reads this row but it is missing");
            // Looks for gaps as well as bad values: rows 2, 3 and 5 give one problem for level 4.
            // A missing level 2 was reported just above and is not repeated.
            for (int level = 2; level <= top; ++level) {
                const DRLevelExp* l = GetLevelExp(m_store, level);
                if (!l) {
                    if (level > 2) Problem("LevelExp", level, {}, fmt::format("missing between levels 2 and {0}", top));
                } else if (l->NeedExp() <= 0) {
                    Problem("LevelExp", level, "NeedExp", fmt::format("{0} is not above 0", l->NeedExp()));
                }
            }
        }
    }

    // The segments in the order a player meets them: volumes in file order, each volume's
    // chapters and each chapter's segments by id. Rows that are missing are left out.
    std::vector<std::vector<const DRStorySegment*>> ChaptersInStoryOrder() const {
        // Each chapter row that is found gives one inner list, possibly an empty one, so callers
        // can start afresh at a chapter's edge or carry state across it.
        std::vector<std::vector<const DRStorySegment*>> out;
        if (!Loaded<DRStoryVolume>() || !Loaded<DRStoryChapter>() || !Loaded<DRStorySegment>()) return out;
        for (const DRStoryVolume* v : Table<DRStoryVolume>()->GetAllDataRows()) {
            // Repeats the limits of WalkableRange without reporting, because CheckVolumes and
            // CheckChapters have done so. One side is widened before the subtraction to keep it
            // from overflowing.
            if (v->ChapterEndId() < v->ChapterStartId() || v->ChapterEndId() - static_cast<std::int64_t>(v->ChapterStartId()) > kMaxRange) continue;
            for (std::int64_t c = v->ChapterStartId(); c <= v->ChapterEndId(); ++c) {
                const DRStoryChapter* chapter = Table<DRStoryChapter>()->GetDataRow(static_cast<int>(c));
                if (!chapter || chapter->SegmentEndId() < chapter->SegmentStartId() ||
                    chapter->SegmentEndId() - static_cast<std::int64_t>(chapter->SegmentStartId()) > kMaxRange)
                    continue;
                out.emplace_back();
                for (std::int64_t id = chapter->SegmentStartId(); id <= chapter->SegmentEndId(); ++id)
                    if (const DRStorySegment* seg = Table<DRStorySegment>()->GetDataRow(static_cast<int>(id))) out.back().push_back(seg);
            }
        }
        return out;
    }

    // A heroine joins once: heroine 1 is there from the start, AddRoleShi brings heroine 2,
    // AddRole the one it names. A second join would give a second record.
    void CheckRoleJoins() {
        std::map<std::int32_t, int> joinedAt{{1, 0}};  // heroine -> segment (0: from the start)
        for (const auto& chapter : ChaptersInStoryOrder())
            for (const DRStorySegment* s : chapter) {
                std::int32_t girl = 0;
                // column names the field that decides the heroine: the parameters for AddRole, but
                // the action itself for AddRoleShi, which fixes her.
                const char* column = "CompleteTriggerParams";
                if (s->CompleteTriggerType() == "AddRoleShi") {
                    girl = StoryValues::AddRoleShiGirlId;
                    column = "CompleteTriggerType";
                } else if (s->CompleteTriggerType() == "AddRole") {
                    std::string text, why;
                    // Parameters that do not read were reported by CheckSegments and name nobody
                    // who could join.
                    if (!ParseAddRole(s->CompleteTriggerParams(), girl, text, why)) continue;
                } else {
                    continue;
                }
                // emplace keeps the first join. If segments 20, 35 and 50 all add heroine 3, both
                // 35 and 50 are reported, and both messages name segment 20.
                const auto [it, first] = joinedAt.emplace(girl, s->Id());
                if (first) continue;
                Problem("StorySegment", s->Id(), column,
                        it->second == 0 ? fmt::format("heroine {0} is in every save from the start and cannot join again", girl)
                                        : fmt::format("heroine {0} has already joined at segment {1}", girl, it->second));
            }
    }

    // The engine opens a robot panel without waiting for the one before it to close; only
    // a dialogue in between takes the player through it. Within a chapter, a robot panel
    // that opens while another is still up is a fault.
    void CheckRobotPanels() {
        for (const auto& chapter : ChaptersInStoryOrder()) {
            // Declared inside the chapter loop, so a panel left up at the end of one chapter does
            // not count against the next.
            int upSince = 0;  // the segment whose panel is up, 0 when none
            for (const DRStorySegment* s : chapter) {
                // The trigger is judged before the completion action, in the order a segment goes
                // through them. A RobotTips segment whose own action opens the panel again is
                // therefore reported against itself. Two RobotTips segments in a row are a
                // problem; with a Dialog segment between them they are not, unless its action
                // opens the panel.
                if (s->TriggerType() == "Dialog") upSince = 0;
                if (s->TriggerType() == "RobotTips") {
                    if (upSince)
                        Problem("StorySegment", s->Id(), "TriggerType",
                                fmt::format("opens the robot panel while the one from segment {0} is still up", upSince));
                    upSince = s->Id();
                }
                if (StoryValues::IsOneOf(s->CompleteTriggerType(), StoryValues::RobotOpeningActions)) {
                    if (upSince)
                        Problem("StorySegment", s->Id(), "CompleteTriggerType",
                                fmt::format("{0} opens the robot panel while the one from segment {1} is still up", s->CompleteTriggerType(), upSince));
                    upSince = s->Id();
                }
            }
        }
    }

    // A segment that can never complete stops the story for good: an empty or "Tips"
    // condition, or a wait for a mini-game before the story has unlocked the mini-games.
    void CheckSegmentsComplete() {
        // Declared outside both loops, so an unlock counts for all later chapters too.
        bool miniGames = false;
        for (const auto& chapter : ChaptersInStoryOrder())
            for (const DRStorySegment* s : chapter) {
                const std::string& condition = s->CompleteConditionType();
                if (condition.empty() || condition == "Tips")
                    Problem("StorySegment", s->Id(), "CompleteConditionType",
                            fmt::format("'{0}' never completes: the story stops here for good", condition));
                else if (condition == "GameCompleteOnce" && !miniGames)
                    Problem("StorySegment", s->Id(), "CompleteConditionType",
                            "waits for a mini-game, but the story has not unlocked the mini-games yet");
                // Looked at after the segment's own condition, because the action comes with
                // completion: a segment that waits for a mini-game and would unlock the mini-games
                // itself can never get that far, and is reported.
                if (s->CompleteTriggerType() == "Unlock") {
                    std::vector<std::string> names;
                    std::string why;
                    if (ParseUnlockNames(s->CompleteTriggerParams(), names, why))
                        miniGames = miniGames || std::find(names.begin(), names.end(), "MiniGame") != names.end();
                }
            }
    }

    // PlayMusic: an id that reads and has a Music row. Not on a line that ends its
    // dialogue: the dialogue's music ends with it, so the change would never be heard.
    void CheckMusicEffects() {
        if (!Loaded<DRStoryDialog>()) return;
        for (const DRStoryDialog* d : Table<DRStoryDialog>()->GetAllDataRows()) {
            if (d->OnEnd().empty()) continue;
            for (const StoryEffectCall& call : ParseStoryEffects(d->OnEnd())) {
                // At most one problem is given per call: unreadable arguments, then a missing row,
                // then a place where the change is lost. An id of 0 or less skips the row test
                // only. A branch line does not count as the last one, since a rule may still lead
                // on.
                if (call.Name != "PlayMusic") continue;
                std::int32_t music = 0;
                std::string why;
                if (!ParsePlayMusicArgs(call.Args, music, why))
                    Problem("StoryDialog", d->Id(), "OnEnd", "PlayMusic: " + why);
                else if (music > 0 && Loaded<DRMusic>() && !Table<DRMusic>()->HasDataRow(music))
                    Problem("StoryDialog", d->Id(), "OnEnd", fmt::format("PlayMusic: music {0} has no Music row", music));
                else if (d->NextDic().empty() && !d->IsBranch() && d->NextId() <= 0)
                    Problem("StoryDialog", d->Id(), "OnEnd", "PlayMusic on the last line of a dialogue is never heard: its music ends with the dialogue");
            }
        }
    }

    // Held by reference, so the caller's options must outlive the Checker. Members are built in
    // the order they stand here: m_loader and m_bus have to stay above m_store, which is
    // constructed from both.
    const ContentCheckOptions& m_options;
    fs::path m_dir;
    ResourceLoader m_loader;
    EventBus m_bus;
    DataTableStore m_store;
    // Type names such as "DRMusic", not table names; Loaded compares them with kTypeName.
    std::set<std::string> m_loaded;
    std::vector<ContentProblem> m_problems;
    // The first volume to claim a chapter id keeps it. Ids without a StoryChapter row are in here
    // as well.
    std::map<int, int> m_chapterVolume;  // chapter id -> volume id
    std::map<int, int> m_segmentChapter; // segment id -> chapter id
    // Pairs of line id and missing target id that already have a problem.
    std::set<std::pair<int, int>> m_reportedTargets;
    bool m_usesAddRoleShi = false;
    // Kept for each plain picture name that comes up, whether its file exists or not; missing
    // tells the two apart. table, id and column belong to the row that named it first.
    struct MissingPicture {
        bool missing = false;
        std::string table, column;
        int id = 0;
        int uses = 0;
    };
    std::map<std::string, MissingPicture> m_pictures;
};

} // namespace

// dataTablesDir holds the tables' .txt files, and pictures, sounds and scenes are found relative
// to it. The Checker is a temporary that lives until the return statement is done, so its
// reference to options stays valid for the whole run.
std::vector<ContentProblem> CheckContent(const std::string& dataTablesDir, const ContentCheckOptions& options) {
    return Checker(dataTablesDir, options).Run();
}

} // namespace hs
