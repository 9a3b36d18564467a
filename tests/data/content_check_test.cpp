// The content check against a small, complete table set written to a temp folder, and
// one broken copy per kind of problem.
#include "data/ContentCheck.h"
#include "support/sandbox.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

using namespace hs;
namespace fs = std::filesystem;

namespace {

// Builds one StorySegment line. Id, dialogue start and trigger land in tab-separated fields 1, 4
// and 8, counting the empty field before the first tab as 0. The empty fields between them are
// columns too, so dropping a tab shifts each later value into the wrong column. The segments here
// that open with Tips or RobotTips pass dialog 0, as they start no dialogue.
std::string Seg(int id, int dialog, std::string_view trigger, std::string_view triggerParams, std::string_view cond,
                std::string_view condParams, std::string_view action, std::string_view actionParams) {
    return fmt::format("\t{0}\t\tname\t{1}\t\t\t\t{2}\t{3}\t{4}\t{5}\t{6}\t{7}\tdiary", id, dialog, trigger, triggerParams, cond,
                       condParams, action, actionParams);
}

// Builds one StoryDialog line; next 0 ends the dialogue. The rule goes in the NextRule column and
// takes two forms: choices such as "A|11,B|12", where the player's pick names the next line, or
// branches introduced by '?', such as "?met:1|11". The defaults leave pictures and effects empty,
// so a test spells out just the fields it is about.
std::string Dlg(int id, std::string_view rule, int next, std::string_view bg = "", std::string_view left = "",
                std::string_view mid = "", std::string_view right = "", std::string_view onEnd = "") {
    // The double tab after the next line's number is an empty column that no test here fills;
    // background, the three portraits and the end effects follow it in that order.
    return fmt::format("\t{0}\t\t蓝汐\t台词\t{1}\t{2}\t\t{3}\t{4}\t{5}\t{6}\t{7}", id, rule, next, bg, left, mid, right, onEnd);
}

// A table set that passes every check: opening volume 0, volume 1 of two chapters.
struct ContentSet {
    std::map<std::string, std::vector<std::string>> rows = {
        {"Entity", {"\t1\t\tSweet"}},
        {"Music", {"\t1\t\tm1", "\t2\t\tm2", "\t3\t\tm3"}},
        {"Scene", {"\t1\t\tMainScene\t2", "\t2\t\tBattleScene\t0", "\t3\t\tLinkGameScene\t3", "\t4\t\tBubbleGameScene\t3",
                   "\t5\t\tLoginScene\t1"}},
        {"Sound", {"\t1\t\ts1\t0\tFalse\t1\t0\t100"}},
        {"UIForm", {"\t1\t\tDialogForm\tDialog\tTrue\tFalse"}},
        {"UISound", {}},
        {"Story", {"\t1\t\tmain\t10000001"}},
        {"StoryVolume", {"\t0\t\t序章\t10000\t10000\t\t\t\t\t", "\t1\t\t第一卷\t10001\t10002\t\t\t\t\t"}},
        {"StoryChapter", {"\t10000\t\t序章\t10000001\t10000001\t\t\t\t", "\t10001\t\t第一章\t10001001\t10001002\t\t\t\t",
                          "\t10002\t\t第二章\t10002001\t10002001\t\t\t\t"}},
        {"StorySegment", {Seg(10000001, 1, "Dialog", "", "DialogEnd", "", "", ""),
                          Seg(10001001, 10, "Dialog", "", "DialogEnd", "", "Unlock", "Status,Diary,MiniGame"),
                          Seg(10001002, 0, "Tips", "tip", "GameCompleteOnce", "去历练吧", "AddMagicExp", "Fire,10|Water,5"),
                          Seg(10002001, 20, "Dialog", "", "DialogEnd", "", "AddRoleShi", "欢迎")}},
        {"StoryDialog", {Dlg(1, "", 2, "bg", "", "por"), Dlg(2, "", 0, "", "", "null"),
                         Dlg(10, "A|11,B|12", 11, "", "", "", "", "AddLove"), Dlg(11, "", 13), Dlg(12, "", 13), Dlg(13, "", 0),
                         Dlg(20, "", 0, "bg", "por", "null", "por")}},
        {"Girl", {"\t1\t\t蓝汐\t7月7日\t烘焙\th1\tp1,p2", "\t2\t\t白诗音\t12月22日\t读书\th2\tp2"}},
        {"LoveTitle", {"\t0\t\t陌生人", "\t1\t\t点头之交"}},
        {"LevelExp", {"\t1\t\t10", "\t2\t\t100", "\t3\t\t150"}},
    };
    // Paths relative to Res, covering the pictures and music the rows above name plus two fixed
    // pictures, black and photo_locked. The portrait name "null" has no entry and still passes, so
    // it counts as no picture.
    std::vector<std::string> files = {"Img/bg.png", "Img/por.png", "Img/h1.png", "Img/h2.png", "Img/p1.png", "Img/p2.png",
                                      "Img/black.png", "Img/photo_locked.png", "Music/m1.wav", "Music/m2.wav", "Music/m3.wav"};
    // Off by default, so most cases run with no Scenes folder at all; the check must accept that
    // and compare scene names with files just when the folder exists.
    bool scenesFolder = false;

    // Fills in the long runs of fixed ids: forms 100 to 114 join form 1 from the initializer, and
    // UI sounds 1 to 9 each get a row and a matching wav file. Row and file are made in the same
    // loop step so that they can't drift apart.
    ContentSet() {
        for (int id = 100; id <= 114; ++id) rows["UIForm"].push_back(fmt::format("\t{0}\t\tForm{0}\tDefault\tFalse\tTrue", id));
        for (int id = 1; id <= 9; ++id) {
            rows["UISound"].push_back(fmt::format("\t{0}\t\tu{0}\t0\t1", id));
            files.push_back(fmt::format("UI/UISounds/u{0}.wav", id));
        }
    }

    // The row of that id (its line starts "\t<id>\t").
    std::string& Row(const std::string& table, int id) {
        // The tab on both sides makes the match exact: "\t1\t" is not a prefix of "\t10001\t...",
        // so asking for volume 1 or girl 1 can't return a longer id.
        const std::string key = fmt::format("\t{0}\t", id);
        for (std::string& r : rows[table])
            if (r.rfind(key, 0) == 0) return r;
        // A wrong id in a test stops it here with a clear message; otherwise the case would run on
        // a set it had not broken. The returned reference points into the table's vector, so it
        // must be used before rows are added to or removed from that table.
        throw std::runtime_error(fmt::format("no row {0} in {1}", id, table));
    }
    // Drops the row but keeps the table, so its file is still written, with the header and
    // whatever rows remain. To make a whole table file absent, erase its key from rows instead. An
    // id that isn't there changes nothing, unlike in Row.
    void Remove(const std::string& table, int id) {
        const std::string key = fmt::format("\t{0}\t", id);
        auto& v = rows[table];
        v.erase(std::remove_if(v.begin(), v.end(), [&](const std::string& r) { return r.rfind(key, 0) == 0; }), v.end());
    }
    // The name must match an entry of files exactly, for example "Img/bg.png"; any other name
    // leaves the list as it was.
    void RemoveFile(const std::string& f) { files.erase(std::remove(files.begin(), files.end(), f), files.end()); }

    // Writes Res/DataTables, Res/Img, ... under root; answers the tables' folder.
    std::string WriteTo(const fs::path& root) const {
        // The returned path is the tables' folder, yet pictures, music and scenes sit elsewhere
        // under the same root. This layout has to stay as it is for the check to find them
        // starting from that one path.
        const fs::path tables = root / "Res" / "DataTables";
        fs::create_directories(tables);
        // Tables absent from rows get no file. Nothing is deleted first, so writing a second set
        // to the same root would leave behind files that the second set lacks.
        for (const auto& [name, lines] : rows) {
            // Binary mode keeps "\n" as a single byte on each platform. The stream closes at the
            // end of each pass, so the text is on disk before the check opens it.
            std::ofstream f(tables / (name + ".txt"), std::ios::binary);
            f << "#\tId\tnote\tcolumns\n";
            for (const std::string& l : lines) f << l << "\n";
        }
        for (const std::string& file : files) {
            // Some entries lie deeper than others, as in "UI/UISounds/u1.wav", so the parent
            // folder is made per file; making one that already exists does no harm.
            fs::create_directories((root / "Res" / file).parent_path());
            // One byte is enough content: the complete set passes with these files, so the check
            // looks for their presence and not for a valid picture or sound.
            std::ofstream(root / "Res" / file) << "x";
        }
        if (scenesFolder) {
            // Scenes stands beside Res, not inside it.
            fs::create_directories(root / "Scenes");
            // The names are fixed and not taken from the Scene rows, so that a row can be renamed
            // without its file following; the missing scene file case relies on this.
            for (const char* s : {"MainScene", "BattleScene", "LinkGameScene", "BubbleGameScene", "LoginScene"})
                std::ofstream(root / "Scenes" / (std::string(s) + ".json")) << "{}";
        }
        return tables.string();
    }
};

struct TempDir : ::testing::Test {
    // Must be declared before root, as members are initialized in declaration order and root takes
    // its path from box. Each test gets its own fixture object.
    test::Sandbox box{"check"};
    fs::path root = box.Path();
};

// Joins the problems one per line and gives "" when there are none. Comparing this text with ""
// instead of checking a count makes a failing test print what the check found.
std::string All(const std::vector<ContentProblem>& problems) {
    std::string s;
    for (const ContentProblem& p : problems) s += p.ToString() + "\n";
    return s;
}

struct BrokenCase {
    const char* name;
    // Applied to a fresh ContentSet before it is written, so cases can't influence each other. It
    // should break one rule and keep the other references valid where possible.
    std::function<void(ContentSet&)> breakIt;
    const char* table;
    int id;  // -1: the problem names no row
    // Compared exactly, so "" matches a problem that names no column; it does not mean any column
    // will do.
    const char* column;
    // A part of the message, chosen to show that the right rule fired and, where it can, that the
    // right value was named, such as "chapter 10002".
    const char* fragment;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures; without it the
// struct would be shown as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }


} // namespace

// Guards against the check reporting problems in a sound table set (the shipped check
// would then never pass), with and without a scenes folder.
TEST_F(TempDir, CompleteSetHasNoProblems) {
    // The same root is written twice. The second call rewrites identical tables and adds just the
    // Scenes folder, so a problem reported then must come from the scene files.
    ContentSet set;
    EXPECT_EQ(All(CheckContent(set.WriteTo(root))), "");
    set.scenesFolder = true;
    EXPECT_EQ(All(CheckContent(set.WriteTo(root))), "");
}

// Guards against the check refusing what authors are meant to write: effects with
// arguments, several effects on a line, and branches of every kind that fall through to
// NextId (here an end) when no rule holds.
TEST_F(TempDir, EffectsWithArgumentsAndBranchesPass) {
    ContentSet set;
    // Three effects split by ';': one with a signed gain, one with a signed loss and one bare.
    // Heroines 1 and 2 both have Girl rows, so the ids hold.
    set.Row("StoryDialog", 12) = Dlg(12, "", 13, "", "", "", "", "AddLove:2:+10;AddLove:1:-2;AddLove");
    set.Row("StoryDialog", 13) = Dlg(13, "?choice:10=2|14,love:1>=30|14,top:2|14,met:2|14", 0);
    // The target of all four branches; without this row each of them would point at a missing
    // line.
    set.rows["StoryDialog"].push_back(Dlg(14, "", 0));
    EXPECT_EQ(All(CheckContent(set.WriteTo(root))), "");
}

// Guards against each kind of fault slipping through, or being reported against the
// wrong table, row or column.
class BrokenContent : public TempDir, public ::testing::WithParamInterface<BrokenCase> {};
// Passes if a single reported problem matches table, row, column and message together. Other
// problems may appear beside it, since one break often has several effects; a case therefore does
// not show that nothing else was reported.
TEST_P(BrokenContent, IsReportedWhereItIs) {
    const BrokenCase& c = GetParam();
    ContentSet set;
    c.breakIt(set);
    const auto problems = CheckContent(set.WriteTo(root));
    bool found = false;
    // HasId decides whether a row is named, not the value of Id, because 0 is a real id: the
    // opening volume and the first love title both use it.
    for (const ContentProblem& p : problems)
        found = found || (p.Table == c.table && (c.id < 0 ? !p.HasId : (p.HasId && p.Id == c.id)) && p.Column == c.column &&
                          p.Message.find(c.fragment) != std::string::npos);
    EXPECT_TRUE(found) << "wanted " << c.table << " " << c.id << " " << c.column << " '" << c.fragment << "', got:\n" << All(problems);
}
INSTANTIATE_TEST_SUITE_P(Kinds, BrokenContent, ::testing::Values(
    BrokenCase{"TableDoesNotParse", [](ContentSet& s) { s.Row("Girl", 2) = "\tx\t\tbad"; },
               "Girl", -1, "", "Girl.txt:3: "},
    BrokenCase{"TableFileMissing", [](ContentSet& s) { s.rows.erase("Entity"); }, "Entity", -1, "", "does not load"},
    BrokenCase{"ChapterOfVolumeMissing", [](ContentSet& s) { s.Remove("StoryChapter", 10002); },
               "StoryVolume", 1, "ChapterStartId", "chapter 10002"},
    BrokenCase{"SegmentOfChapterMissing", [](ContentSet& s) { s.Remove("StorySegment", 10001002); },
               "StoryChapter", 10001, "SegmentStartId", "segment 10001002"},
    BrokenCase{"VolumeIdsWithGap", [](ContentSet& s) { s.Row("StoryVolume", 1) = "\t2\t\t第一卷\t10001\t10002\t\t\t\t\t"; },
               "StoryVolume", 2, "Id", "0, 1, 2"},
    BrokenCase{"VolumesOutOfFileOrder", [](ContentSet& s) { std::swap(s.rows["StoryVolume"][0], s.rows["StoryVolume"][1]); },
               "StoryVolume", 1, "Id", "file order"},
    BrokenCase{"ChapterIdsDoNotGrow", [](ContentSet& s) { s.Row("StoryVolume", 0) = "\t0\t\t序章\t10000\t10001\t\t\t\t\t"; },
               "StoryVolume", 1, "ChapterStartId", "must grow"},
    BrokenCase{"ChapterInNoVolume", [](ContentSet& s) { s.rows["StoryChapter"].push_back("\t20000\t\tx\t10002001\t10002001\t\t\t\t"); },
               "StoryChapter", 20000, "", "no volume"},
    BrokenCase{"NextIdToMissingLine", [](ContentSet& s) { s.Row("StoryDialog", 11) = Dlg(11, "", 99); },
               "StoryDialog", 11, "NextId", "line 99 does not exist"},
    BrokenCase{"ChoiceToMissingLine", [](ContentSet& s) { s.Row("StoryDialog", 10) = Dlg(10, "A|11,B|98", 11); },
               "StoryDialog", 10, "NextRule", "line 98 does not exist"},
    BrokenCase{"DialogueLoopWithoutEnd", [](ContentSet& s) { s.Row("StoryDialog", 2) = Dlg(2, "", 1); },
               "StorySegment", 10000001, "DialogStartId", "never ends"},
    BrokenCase{"DiaryWalkLoops", [](ContentSet& s) { s.Row("StoryDialog", 10) = Dlg(10, "A|11,B|12", 10); },
               "StorySegment", 10001001, "DialogStartId", "comes back to line 10"},
    BrokenCase{"DialogStartMissing", [](ContentSet& s) { s.Row("StorySegment", 10002001) = Seg(10002001, 77, "Dialog", "", "DialogEnd", "", "", ""); },
               "StorySegment", 10002001, "DialogStartId", "line 77 does not exist"},
    BrokenCase{"MalformedChoice", [](ContentSet& s) { s.Row("StoryDialog", 10) = Dlg(10, "A|11,B|12|13", 11); },
               "StoryDialog", 10, "NextRule", "'B|12|13'"},
    BrokenCase{"OpeningSegmentMissing", [](ContentSet& s) { s.Remove("StorySegment", 10000001); },
               "StorySegment", 10000001, "", "opening"},
    BrokenCase{"OpeningVolumeMissing", [](ContentSet& s) { s.Remove("StoryVolume", 0); }, "StoryVolume", 0, "", "opening"},
    BrokenCase{"FirstVolumeStartsElsewhere", [](ContentSet& s) {
                   // Chapter 10002 exists, so the reference itself holds; what breaks is the rule
                   // that volume 1 opens with chapter 10001. Chapter 10001 is now outside both
                   // volumes, which the loose match tolerates.
                   s.Row("StoryVolume", 1) = "\t1\t\t第一卷\t10002\t10002\t\t\t\t\t";
               }, "StoryVolume", 1, "ChapterStartId", "10001"},
    BrokenCase{"FirstChapterStartsElsewhere", [](ContentSet& s) {
                   // Segment 10001002 exists and belongs to this chapter, so the fault is just
                   // that the chapter does not begin at 10001001.
                   s.Row("StoryChapter", 10001) = "\t10001\t\t第一章\t10001002\t10001002\t\t\t\t";
               }, "StoryChapter", 10001, "SegmentStartId", "10001001"},
    BrokenCase{"BackgroundPictureMissing", [](ContentSet& s) { s.RemoveFile("Img/bg.png"); },
               "StoryDialog", 1, "BgAssetName", "picture 'bg'"},
    BrokenCase{"PortraitPictureMissing", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "", 0, "", "", "", "por_nobody"); },
               "StoryDialog", 13, "RightRoleSpriteName", "por_nobody"},
    BrokenCase{"PictureNameLeavesTheFolder", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "", 0, "../Music/m1"); },
               "StoryDialog", 13, "BgAssetName", "not a picture name"},
    BrokenCase{"HeadPictureMissing", [](ContentSet& s) { s.RemoveFile("Img/h2.png"); }, "Girl", 2, "HeadImg", "h2"},
    BrokenCase{"PhotoPictureMissing", [](ContentSet& s) { s.RemoveFile("Img/p1.png"); }, "Girl", 1, "LovePhotoBg", "p1"},
    BrokenCase{"EmptyPhotoName", [](ContentSet& s) { s.Row("Girl", 1) = "\t1\t\t蓝汐\t7月7日\t烘焙\th1\tp1,,p2"; },
               "Girl", 1, "LovePhotoBg", "photo 2 has no name"},
    BrokenCase{"LockedPhotoPictureMissing", [](ContentSet& s) { s.RemoveFile("Img/photo_locked.png"); }, "Girl", -1, "", "'photo_locked'"},
    BrokenCase{"UnknownEffect", [](ContentSet& s) { s.Row("StoryDialog", 12) = Dlg(12, "", 13, "", "", "", "", "AddHate"); },
               "StoryDialog", 12, "OnEnd", "AddHateEffect"},
    BrokenCase{"AddLoveBadAmount", [](ContentSet& s) { s.Row("StoryDialog", 12) = Dlg(12, "", 13, "", "", "", "", "AddLove:2:lots"); },
               "StoryDialog", 12, "OnEnd", "'lots'"},
    BrokenCase{"AddLoveUnknownHeroine", [](ContentSet& s) { s.Row("StoryDialog", 12) = Dlg(12, "", 13, "", "", "", "", "AddLove:9:+5"); },
               "StoryDialog", 12, "OnEnd", "heroine 9"},
    BrokenCase{"SecondEffectUnknown", [](ContentSet& s) { s.Row("StoryDialog", 12) = Dlg(12, "", 13, "", "", "", "", "AddLove:1:+5;Hug"); },
               "StoryDialog", 12, "OnEnd", "HugEffect"},
    BrokenCase{"BranchOnMissingLine", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "?choice:77=1|11", 0); },
               "StoryDialog", 13, "NextRule", "line 77 does not exist"},
    BrokenCase{"BranchOnMissingOption", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "?choice:10=3|11", 0); },
               "StoryDialog", 13, "NextRule", "offers 2 options, not 3"},
    BrokenCase{"BranchOnALineWithoutChoices", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "?choice:11=1|12", 0); },
               "StoryDialog", 13, "NextRule", "offers 0 options"},
    BrokenCase{"BranchUnknownCondition", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "?mood:1|11", 0); },
               "StoryDialog", 13, "NextRule", "'mood'"},
    BrokenCase{"BranchUnknownHeroine", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "?top:9|11", 0); },
               "StoryDialog", 13, "NextRule", "heroine 9"},
    BrokenCase{"BranchToMissingLine", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "?met:1|98", 0); },
               "StoryDialog", 13, "NextRule", "line 98 does not exist"},
    BrokenCase{"BranchLoopsWithoutEnd", [](ContentSet& s) { s.Row("StoryDialog", 13) = Dlg(13, "?met:1|11", 11); },
               "StorySegment", 10001001, "DialogStartId", "never ends"},
    BrokenCase{"MagicExpUnknownElement", [](ContentSet& s) { s.Row("StorySegment", 10001001) = Seg(10001001, 10, "Dialog", "", "DialogEnd", "", "AddMagicExp", "Fire,10|Lava,5"); },
               "StorySegment", 10001001, "CompleteTriggerParams", "'Lava'"},
    BrokenCase{"MagicExpNotANumber", [](ContentSet& s) { s.Row("StorySegment", 10001001) = Seg(10001001, 10, "Dialog", "", "DialogEnd", "", "AddMagicExp", "Fire,ten"); },
               "StorySegment", 10001001, "CompleteTriggerParams", "'ten'"},
    BrokenCase{"MagicExpEmptyPiece", [](ContentSet& s) { s.Row("StorySegment", 10001001) = Seg(10001001, 10, "Dialog", "", "DialogEnd", "", "AddMagicExp", "Fire,10|"); },
               "StorySegment", 10001001, "CompleteTriggerParams", "1 fields"},
    BrokenCase{"MagicExpWrongSeparators", [](ContentSet& s) { s.Row("StorySegment", 10001001) = Seg(10001001, 10, "Dialog", "", "DialogEnd", "", "AddMagicExp", "Fire|10"); },
               "StorySegment", 10001001, "CompleteTriggerParams", "AddMagicExp"},
    BrokenCase{"UnlockUnknownName", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "Unlock", "Status,Shop"); },
               "StorySegment", 10001002, "CompleteTriggerParams", "'Shop'"},
    BrokenCase{"UnlockEmpty", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "Unlock", ""); },
               "StorySegment", 10001002, "CompleteTriggerParams", "''"},
    BrokenCase{"UnknownTrigger", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tip", "t", "DialogEnd", "", "", ""); },
               "StorySegment", 10001002, "TriggerType", "'Tip'"},
    BrokenCase{"UnknownCondition", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnded", "", "", ""); },
               "StorySegment", 10001002, "CompleteConditionType", "'DialogEnded'"},
    BrokenCase{"UnknownAction", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "addmagicexp", "Fire,1"); },
               "StorySegment", 10001002, "CompleteTriggerType", "'addmagicexp'"},
    BrokenCase{"ReminderMissing", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "GameCompleteOnce", "", "", ""); },
               "StorySegment", 10001002, "CompleteConditionParams", "reminder"},
    BrokenCase{"AddRoleShiWithoutGirlTwo", [](ContentSet& s) { s.Remove("Girl", 2); }, "Girl", 2, "", "AddRoleShi"},
    BrokenCase{"AddRoleWithoutId", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "AddRole", "小葵|欢迎"); },
               "StorySegment", 10001002, "CompleteTriggerParams", "'小葵' is not a heroine id"},
    BrokenCase{"AddRoleWithoutText", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "AddRole", "2"); },
               "StorySegment", 10001002, "CompleteTriggerParams", "heroineId|robot text"},
    BrokenCase{"AddRoleUnknownHeroine", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "AddRole", "9|欢迎"); },
               "StorySegment", 10001002, "CompleteTriggerParams", "heroine 9 has no Girl row"},
    BrokenCase{"HeroineJoinedTwice", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "AddRole", "2|欢迎"); },
               "StorySegment", 10002001, "CompleteTriggerType", "heroine 2 has already joined at segment 10001002"},
    BrokenCase{"FirstHeroineJoinedAgain", [](ContentSet& s) { s.Row("StorySegment", 10001002) = Seg(10001002, 0, "Tips", "t", "DialogEnd", "", "AddRole", "1|又见面了"); },
               "StorySegment", 10001002, "CompleteTriggerParams", "heroine 1 is in every save from the start"},
    BrokenCase{"RobotTipWhileOneIsUp", [](ContentSet& s) {
                   // The chapter's end moves from 10002001 to 10002002 so that the segment added
                   // next lies inside a chapter and follows 10002001 in the story.
                   s.Row("StoryChapter", 10002) = "\t10002\t\t第二章\t10002001\t10002002\t\t\t\t";
                   // Segment 10002001 completes with AddRoleShi, which opens the robot panel, and
                   // this one triggers another panel straight after it. The problem belongs to the
                   // later segment and names the earlier one in its message.
                   s.rows["StorySegment"].push_back(Seg(10002002, 0, "RobotTips", "滴滴", "DialogEnd", "", "", ""));
               }, "StorySegment", 10002002, "TriggerType", "while the one from segment 10002001 is still up"},
    BrokenCase{"RobotActionAfterRobotTrigger", [](ContentSet& s) {
                   // Here one segment does both: its trigger opens the panel and its completion
                   // action asks for a second one. The message therefore names 10001002 as the
                   // opener, the same segment the problem is reported on.
                   s.Row("StorySegment", 10001002) = Seg(10001002, 0, "RobotTips", "滴滴", "DialogEnd", "", "RobotTips", "再滴");
               }, "StorySegment", 10001002, "CompleteTriggerType", "RobotTips opens the robot panel while the one from segment 10001002"},
    BrokenCase{"SegmentNeverCompletes", [](ContentSet& s) { s.Row("StorySegment", 10002001) = Seg(10002001, 20, "Dialog", "", "Tips", "敬请期待", "", ""); },
               "StorySegment", 10002001, "CompleteConditionType", "never completes"},
    BrokenCase{"MiniGameWaitBeforeUnlock", [](ContentSet& s) { s.Row("StorySegment", 10001001) = Seg(10001001, 10, "Dialog", "", "DialogEnd", "", "Unlock", "Status"); },
               "StorySegment", 10001002, "CompleteConditionType", "not unlocked the mini-games"},
    BrokenCase{"GirlOneMissing", [](ContentSet& s) { s.Remove("Girl", 1); }, "Girl", 1, "", "new player"},
    BrokenCase{"PhotoPastTheLastTitle", [](ContentSet& s) { s.Remove("LoveTitle", 1); },
               "Girl", 1, "LovePhotoBg", "can never be seen"},
    BrokenCase{"LoveTitleZeroMissing", [](ContentSet& s) { s.Remove("LoveTitle", 0); }, "LoveTitle", 0, "", "level 0"},
    BrokenCase{"LevelExpGap", [](ContentSet& s) { s.Remove("LevelExp", 2); }, "LevelExp", 2, "", "first level-up"},
    BrokenCase{"LevelExpNotPositive", [](ContentSet& s) { s.Row("LevelExp", 3) = "\t3\t\t0"; }, "LevelExp", 3, "NeedExp", "not above 0"},
    BrokenCase{"MusicFileMissing", [](ContentSet& s) { s.RemoveFile("Music/m2.wav"); }, "Music", 2, "AssetName", "m2"},
    BrokenCase{"UISoundFileMissing", [](ContentSet& s) { s.RemoveFile("UI/UISounds/u8.wav"); }, "UISound", 8, "AssetName", "u8"},
    BrokenCase{"UISoundRowMissing", [](ContentSet& s) { s.Remove("UISound", 9); }, "UISound", 9, "", "missing"},
    BrokenCase{"UIFormRowMissing", [](ContentSet& s) { s.Remove("UIForm", 114); }, "UIForm", 114, "", "missing"},
    BrokenCase{"SceneRowMissing", [](ContentSet& s) { s.Remove("Scene", 4); }, "Scene", 4, "", "missing"},
    BrokenCase{"SceneMusicWithoutRow", [](ContentSet& s) { s.Row("Scene", 1) = "\t1\t\tMainScene\t7"; }, "Scene", 1, "BackgroundMusicId", "music 7"},
    BrokenCase{"SceneFileMissingWhenScenesExist", [](ContentSet& s) {
                   // Needed for this case to report anything, as scene files are not asked for
                   // when the folder is absent.
                   s.scenesFolder = true;
                   // WriteTo still creates LinkGameScene.json, but the row now names MatchScene,
                   // for which it writes no file. Music id 3 stays valid.
                   s.Row("Scene", 3) = "\t3\t\tMatchScene\t3";
               }, "Scene", 3, "AssetName", "MatchScene"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against the shipped tables breaking a rule without anyone noticing.
TEST(ShippedContent, StoryTablesKeepTheirRules) {
    // HS_ASSETS_DIR has to be a string macro set by the build; unlike the other tests in this
    // group, this one reads the real tables and writes nothing.
    const auto problems = CheckContent(std::string(HS_ASSETS_DIR) + "/Res/DataTables");
    std::string story;
    // The filter goes by the wording of the message. If the check phrases a missing file
    // differently, those problems will start to fail this test.
    for (const ContentProblem& p : problems)
        if (p.Message.find("has no file") == std::string::npos) story += p.ToString() + "\n";
    // Missing art and sound files are the content_check test's business; here only the rules.
    EXPECT_EQ(story, "");
}

// Guards the PlayMusic rule: the forms authors write pass (a row id, the scene's own
// music bare or as 0, beside another effect), and an id with no Music row, an id that
// does not read, and a change on a dialogue's last line (never heard, as the dialogue's
// music ends with it) are each reported at the line's OnEnd.
TEST_F(TempDir, PlayMusicNeedsAMusicRowAndALineThatGoesOn) {
    // All three changed lines go on to another line (1 to 2, 11 and 12 to 13), as a music change
    // must. Music row 3 exists, while 0 and the bare form need no row.
    ContentSet good;
    good.Row("StoryDialog", 1) = Dlg(1, "", 2, "bg", "", "por", "", "PlayMusic:3");
    good.Row("StoryDialog", 11) = Dlg(11, "", 13, "", "", "", "", "PlayMusic;AddLove:1:+3");
    good.Row("StoryDialog", 12) = Dlg(12, "", 13, "", "", "", "", "PlayMusic:0");
    EXPECT_EQ(All(CheckContent(good.WriteTo(root))), "");

    const struct {
        const char* onEnd;
        int line;
        const char* fragment;
    } cases[] = {
        {"PlayMusic:7", 11, "music 7 has no Music row"},
        {"AddLove:1:+3;PlayMusic:7", 11, "music 7 has no Music row"},
        {"PlayMusic:x", 11, "'x' is not a music id"},
        {"PlayMusic:-1", 11, "'-1' is not a music id"},
        {"PlayMusic:1:2", 11, "one music id, not 2 arguments"},
        {"PlayMusic:2", 13, "never heard"},
    };
    // c must stay a reference: its address gives the case's index below, which a copy would not.
    for (const auto& c : cases) {
        ContentSet set;
        set.Row("StoryDialog", c.line) = Dlg(c.line, "", c.line == 13 ? 0 : 13, "", "", "", "", c.onEnd);
        // A folder per case ("0", "1", ...) keeps each set apart from the good one already written
        // to root.
        const fs::path dir = root / std::to_string(&c - cases);
        const auto problems = CheckContent(set.WriteTo(dir));
        // Stricter than the broken cases above: exactly one problem is allowed, so a fault
        // reported twice fails too. It has to be an ASSERT because problems[0] is read next; a
        // failure ends the test and skips the remaining cases.
        ASSERT_EQ(problems.size(), 1u) << c.onEnd << ":\n" << All(problems);
        EXPECT_EQ(problems[0].Table, "StoryDialog") << c.onEnd;
        EXPECT_EQ(problems[0].Id, c.line) << c.onEnd;
        EXPECT_EQ(problems[0].Column, "OnEnd") << c.onEnd;
        EXPECT_NE(problems[0].Message.find(c.fragment), std::string::npos) << c.onEnd << ": " << problems[0].Message;
    }
}
