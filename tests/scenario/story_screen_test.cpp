// The story on screen with the shipped content and the real forms: no tip, robot text or
// line is ever lost, presses and keys belong to the form on top, and the reader's
// comforts (history, auto mode, keys, the wheel) work as a player uses them.
#include "story_run.h"

#include "data/DRStoryChapter.h"
#include "data/StoryRules.h"
#include "data/DRStoryVolume.h"
#include "platform/app/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/scroll_rect.h"
#include "shell/RobotUIParams.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace hs::test {
namespace {

namespace fs = std::filesystem;

// What the shipped tables promise the player will read.
struct Promised {
    std::set<std::string> tips, robot;
    std::set<int> lines;
};

Promised PromisedByTheTables(const DataTableStore& store) {
    Promised p;
    const auto* segments = store.GetDataTable<DRStorySegment>();
    std::vector<int> starts;
    for (const DRStorySegment* s : segments->GetAllDataRows()) {
        const std::string& trigger = s->TriggerType();
        const std::string& action = s->CompleteTriggerType();
        if (trigger == "Tips" && !s->TriggerParams().empty()) p.tips.insert(s->TriggerParams());
        if (trigger == "RobotTips") p.robot.insert(s->TriggerParams());
        if (trigger == "Dialog") starts.push_back(s->DialogStartId());
        if (action == "Tips" && !s->CompleteTriggerParams().empty()) p.tips.insert(s->CompleteTriggerParams());
        if (action == "RobotTips" || action == "AddRoleShi") p.robot.insert(s->CompleteTriggerParams());
        if (action == "AddRole") {  // "<id>|<robot text>"
            const std::string& params = s->CompleteTriggerParams();
            p.robot.insert(params.substr(params.find('|') + 1));
        }
        if (action == "Unlock") {
            std::string names = s->CompleteTriggerParams() + ",";
            for (std::size_t at; (at = names.find(',')) != std::string::npos; names.erase(0, at + 1))
                if (const char* tip = MainUILogic::UnlockTip(names.substr(0, at))) p.tips.insert(tip);
        }
    }
    // Every line a dialogue can reach, along NextId, every choice and every branch on a
    // past choice.
    for (std::vector<int> todo = starts; !todo.empty();) {
        const int id = todo.back();
        todo.pop_back();
        const DRStoryDialog* line = id > 0 ? GetStoryDialog(store, id) : nullptr;
        if (!line || !p.lines.insert(id).second) continue;
        for (const auto& [text, target] : line->NextDic()) todo.push_back(target);
        if (!line->IsBranch()) {
            if (line->NextDic().empty()) todo.push_back(line->NextId());
            continue;
        }
        // A branch on a past choice: the readers take every option, so each target is
        // read, and the fallback only when the branches leave an option out (it serves saves
        // from before choices were kept). Branches on affection are the endings' runs to read.
        std::map<int, std::set<int>> covered;
        bool onlyChoices = true;
        for (const StoryBranch& b : line->Branches()) {
            if (b.kind != StoryBranch::Kind::Choice) { onlyChoices = false; continue; }
            covered[b.A].insert(b.B);
            todo.push_back(b.Target);
        }
        bool fallbackReachable = !onlyChoices || covered.size() != 1;
        if (!fallbackReachable) {
            const DRStoryDialog* asked = GetStoryDialog(store, covered.begin()->first);
            fallbackReachable = !asked || covered.begin()->second.size() < asked->NextDic().size();
        }
        if (onlyChoices && fallbackReachable) todo.push_back(line->NextId());
    }
    return p;
}

template <typename K>
std::vector<K> Missing(const std::set<K>& promised, const std::map<K, std::uint64_t>& seen) {
    std::vector<K> out;
    for (const K& k : promised)
        if (!seen.count(k)) out.push_back(k);
    return out;
}

struct WholeStory : StoryRun {
    // A new save by pointer, its opening read, then every chapter to the last playable
    // segment: chapters started from the chapter selection, robot panels read and closed,
    // a mini-game played where the story asks for one.
    // `typed` goes after whatever the name field still holds, making `name`.
    void PlayFromANewSave(const std::string& typed, const std::string& name, std::size_t fallbackChoice) {
        Do("click ArchiveUI/Panel/AddBtn");
        Do("until-visible ArchiveCreateUI/Panel/Nick 3");
        Do("click ArchiveCreateUI/Panel/Nick");
        Do("type " + typed);
        Do("frames 2");
        Do("click ArchiveCreateUI/Panel/Enter");
        Step(3);
        ClickSlot(name);
        ASSERT_TRUE(Until(10, [&] { return Form(UIFormId::StoryUI) != nullptr; })) << "the opening did not start";
        ReadDialogue(fallbackChoice);
        ASSERT_TRUE(Until(10, [&] { return MenuReady(); }));

        ProcedureMainScene* proc = engine->procedures.Get<ProcedureMainScene>();
        for (int guard = 0; guard < 200000; ++guard) {
            if (Form(UIFormId::StoryUI)) {
                ReadDialogue(fallbackChoice);
                continue;
            }
            if (Readable(Form(UIFormId::RobotUI))) {
                CloseRobotPanel();
                continue;
            }
            if (!MenuReady() || !proc->RobotTipsQueue().empty()) {
                Step();
                continue;
            }
            const StoryBase going = GameEntry::Archive()->GetGoingStory();
            if (going.Segment == 0 && StoryChoiceUILogic::IsStoryFinished(*GameEntry::Archive()->m_story_model)) return;
            if (going.Segment == 0) {
                StepSeconds(3);  // the tips of the chapter's end
                StartOpenChapter();
                continue;
            }
            const DRStorySegment* seg = GetStorySegment(Tables(), going.Segment);
            ASSERT_NE(seg, nullptr);
            const std::string& condition = seg->CompleteConditionType();
            if (proc->HasSegmentTrigger() && (condition.empty() || condition == "Tips")) return;  // the story waits here for good
            if (proc->HasSegmentTrigger() && condition == "GameCompleteOnce" && GameEntry::Archive()->GetMiniGameComplateCount() == 0) {
                PlayAMiniGame();
                continue;
            }
            Step();
        }
        FAIL() << "the story did not reach its last playable segment";
    }
    // The bubble shooter from the menu, left alone for its minute, then back.
    void PlayAMiniGame() {
        StepSeconds(3);  // the unlock tips first
        Do("click MainUI/Bottom/Tiles/MiniGameBtn");
        Do("until-visible MiniGameUI/Panel/IceGame/Enter 3");
        Do("click MiniGameUI/Panel/IceGame/Enter");
        Do("until-visible BubbleGameUI/GameOverPanel/Card/Exit 80");
        Do("click BubbleGameUI/GameOverPanel/Card/Exit");
        ASSERT_TRUE(Until(10, [&] {
            return engine->procedures.IsCurrent<ProcedureMainScene>() && UIExtension::HasUIForm(UI(), UIFormId::MainUI);
        }));
    }
    void BackToTheSlotList() {
        StepSeconds(12);  // the last tips
        Do("click MainUI/Top/SettingBtn");
        Do("until-visible SettingUI/Panel/ReturnBtn 2");
        Do("click SettingUI/Panel/ReturnBtn");
        Do("until-visible DialogForm/Panel/Mode2/ConfirmButton 2");
        Do("click DialogForm/Panel/Mode2/ConfirmButton");
        ASSERT_TRUE(Until(10, [&] { return UIExtension::HasUIForm(UI(), UIFormId::ArchiveUI); }));
        Step(30);
    }
};

// Guards against any text of the shipped story never reaching the player: three new saves
// read the whole story by pointer (the second takes the choices the first left), and
// every tip, robot text and line the tables hold was readable on top at least once, with
// no error and no refused form in the log. New rows in the tables are counted as they come.
TEST_F(WholeStory, EveryTipRobotTextAndLineIsShown) {
    Do("until-visible LoginUI/Enter 10");
    Do("click LoginUI/Enter");
    Do("until-visible ArchiveUI/Panel/AddBtn 3");
    PlayFromANewSave("星辉", "星辉", 0);
    BackToTheSlotList();
    PlayFromANewSave("二", "星辉二", 1);  // the name field keeps its text
    BackToTheSlotList();
    PlayFromANewSave("三", "星辉二三", 2);  // some choices have three options
    StepSeconds(12);

    const Promised promised = PromisedByTheTables(Tables());
    EXPECT_GT(promised.lines.size(), 300u);
    EXPECT_EQ(Missing(promised.tips, tipsSeen), std::vector<std::string>{}) << "tips never readable";
    EXPECT_EQ(Missing(promised.robot, robotSeen), std::vector<std::string>{}) << "robot texts never readable";
    EXPECT_EQ(Missing(promised.lines, linesSeen), std::vector<int>{}) << "lines never readable";
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_FALSE(log.Contains("not AllowMultiInstance"));
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.message;
}

// Guards against the second of two robot tips in a row being refused and lost (heroine 2
// joins, then ice magic wakes): both panels show, one after the other, with no refusal.
TEST_F(StoryRun, TwoRobotTipsInARowAreBothShown) {
    // The shipped story no longer has such a pair (the content check forbids it), so the
    // test makes one: segment 10004003's tip becomes a robot tip.
    const std::filesystem::path tables = CopyTables();
    {
        std::ifstream in(tables / "StorySegment.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string rows = text.str();
        const std::string::size_type at = rows.find("\t10004003\t");
        ASSERT_NE(at, std::string::npos);
        const std::string::size_type tips = rows.find("\tTips\t", at);
        ASSERT_NE(tips, std::string::npos);
        rows.replace(tips, 6, "\tRobotTips\t");
        std::ofstream(tables / "StorySegment.txt", std::ios::trunc) << rows;
    }
    Restart();
    EnterAtChapter(1, 10004);
    StartOpenChapter();
    ProcedureMainScene* proc = engine->procedures.Get<ProcedureMainScene>();
    const std::string joined = GetStorySegment(Tables(), 10004002)->CompleteTriggerParams();
    const std::string ice = GetStorySegment(Tables(), 10004003)->TriggerParams();
    for (int dialogue = 0; dialogue < 2; ++dialogue) {
        ASSERT_TRUE(Until(5, [&] { return Form(UIFormId::StoryUI) != nullptr; }));
        ReadDialogue();
    }
    ASSERT_TRUE(Until(3, [&] { return Readable(Form(UIFormId::RobotUI)); }));
    EXPECT_EQ(Form<RobotUILogic>(UIFormId::RobotUI)->TipsText()->Text(), joined);
    StepSeconds(2);
    EXPECT_EQ(proc->RobotTipsQueue(), std::deque<std::string>{ice}) << "the second tip must wait its turn";
    EXPECT_EQ(GameEntry::Archive()->GetGoingStory().Segment, 10004003) << "the story must wait for the tip";
    CloseRobotPanel();
    ASSERT_TRUE(Until(3, [&] { return Readable(Form(UIFormId::RobotUI)); }));
    EXPECT_EQ(Form<RobotUILogic>(UIFormId::RobotUI)->TipsText()->Text(), ice);
    CloseRobotPanel();
    ASSERT_TRUE(Until(3, [&] { return GameEntry::Archive()->GetGoingStory().Segment == 0; })) << "the chapter did not end";
    EXPECT_FALSE(log.Contains("not AllowMultiInstance"));
}

// Guards against the next dialogue starting under an open robot panel, where the press
// that closes the panel turned the dialogue's first page unread.
TEST_F(StoryRun, ADialogueWaitsForTheRobotPanelAndItsClosingPressTurnsNoPage) {
    EnterAtChapter(1, 10001);
    StartOpenChapter();
    ASSERT_TRUE(Until(5, [&] { return Form(UIFormId::StoryUI) != nullptr; }));
    ReadDialogue();
    ASSERT_TRUE(Until(3, [&] { return Readable(Form(UIFormId::RobotUI)); }));
    StepSeconds(3);
    EXPECT_EQ(Form(UIFormId::StoryUI), nullptr) << "a dialogue started under the robot panel";
    Click("RobotUI/Panel/CloseBtn");
    ASSERT_TRUE(Until(8, [&] { return Readable(Form(UIFormId::StoryUI)); }));  // after the unlock tip
    auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
    const int first = GetStorySegment(Tables(), 10001003)->DialogStartId();
    ASSERT_TRUE(Until(10, [&] { return d->Revealed(); }));
    EXPECT_EQ(d->CurrentDialogId(), first);
    EXPECT_EQ(d->CurrentDialog()->Content().rfind("傍晚，蓝汐带我逛完了", 0), 0u);
}

// Guards against a tip played out behind the dialogue that follows it: the dialogue waits
// until the tip has been read on the menu.
TEST_F(StoryRun, ADialogueWaitsForTheTipBeforeIt) {
    EnterAtChapter(1, 10002);
    StartOpenChapter();
    const std::string tip = GetStorySegment(Tables(), 10002001)->TriggerParams();
    ASSERT_TRUE(Until(8, [&] { return Form(UIFormId::StoryUI) != nullptr; }));
    ASSERT_TRUE(tipsSeen.count(tip) > 0) << "the dialogue started before the tip was read";
    ReadDialogue();
    // The tip of the dialogue's end is read before the next dialogue too.
    const std::string found = GetStorySegment(Tables(), 10002002)->CompleteTriggerParams();
    ASSERT_TRUE(Until(8, [&] { return Form(UIFormId::StoryUI) != nullptr; }));
    EXPECT_TRUE(tipsSeen.count(found) > 0);
}

// Guards the keys: Space and Enter turn the page only once a line is revealed and only
// when the dialogue is on top; Escape closes the panel on top, then answers a dialog.
TEST_F(StoryRun, KeysTurnPagesAndCloseThePanelOnTop) {
    EnterAtChapter(1, 10001);
    StartOpenChapter();
    ASSERT_TRUE(Until(5, [&] { return Readable(Form(UIFormId::StoryUI)); }));
    auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
    const int first = d->CurrentDialogId();
    Do("key space");
    EXPECT_EQ(d->CurrentDialogId(), first) << "a key skipped the reveal";
    ASSERT_TRUE(Until(10, [&] { return d->Revealed(); }));
    Do("key enter");
    EXPECT_EQ(d->CurrentDialogId(), d->CurrentDialog()->Id());
    EXPECT_NE(d->CurrentDialogId(), first);
    const int second = d->CurrentDialogId();
    ASSERT_TRUE(Until(10, [&] { return d->Revealed(); }));
    // A panel over the dialogue takes the keys: Space does nothing, Escape closes it.
    UIExtension::OpenUIForm(UI(), UIFormId::RobotUI, RobotUIParams("小零在这里"));
    ASSERT_TRUE(Until(2, [&] { return Readable(Form(UIFormId::RobotUI)); }));
    Do("key space");
    EXPECT_EQ(d->CurrentDialogId(), second);
    Do("key escape");
    Step(2);
    EXPECT_FALSE(UIExtension::HasUIForm(UI(), UIFormId::RobotUI));
    EXPECT_EQ(d->CurrentDialogId(), second);
    // A press on the panel's close button is the panel's too.
    UIExtension::OpenUIForm(UI(), UIFormId::RobotUI, RobotUIParams("再来一次"));
    ASSERT_TRUE(Until(2, [&] { return Readable(Form(UIFormId::RobotUI)); }));
    Click("RobotUI/Panel/CloseBtn");
    Step(2);
    EXPECT_EQ(d->CurrentDialogId(), second) << "the press on the robot's close button turned the page";
    Do("key space");
    EXPECT_NE(d->CurrentDialogId(), second);
}

// Guards Escape on a confirmation dialog: it is the cancel button, never the confirm.
TEST_F(StoryRun, EscapeOnADialogCancels) {
    EnterAtChapter(1, 10001);
    Do("click MainUI/Top/SettingBtn");
    Do("until-visible SettingUI/Panel/ReturnBtn 2");
    Do("click SettingUI/Panel/ReturnBtn");
    Do("until-visible DialogForm/Panel/Mode2/CancelButton 2");
    Do("key escape");
    Step(2);
    EXPECT_FALSE(UIExtension::HasUIForm(UI(), UIFormId::DialogForm));
    EXPECT_TRUE(engine->procedures.IsCurrent<ProcedureMainScene>()) << "Escape confirmed leaving";
    Do("key escape");  // then the settings panel itself
    Step(2);
    EXPECT_FALSE(UIExtension::HasUIForm(UI(), UIFormId::SettingUI));
    Do("key escape");  // the menu has nothing to close
    Step(2);
    EXPECT_TRUE(MenuReady());
}

// Guards the history and auto mode as a script drives them: the history lists the lines
// read so far with their speakers, scrolls by wheel, closes by Escape back to the same
// line; auto mode then turns pages by itself once a line is revealed, never before.
TEST_F(StoryRun, HistoryAndAutoModeByScript) {
    EnterAtChapter(1, 10001);
    StartOpenChapter();
    ASSERT_TRUE(Until(5, [&] { return Readable(Form(UIFormId::StoryUI)); }));
    auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
    const int first = d->CurrentDialogId();
    const DRStoryDialog* l1 = GetStoryDialog(Tables(), first);
    const DRStoryDialog* l2 = GetStoryDialog(Tables(), l1->NextId());
    const DRStoryDialog* l3 = GetStoryDialog(Tables(), l2->NextId());
    const char* shots = std::getenv("HS_SHOTS_DIR");
    const std::string shotDir = shots ? shots : dir.string();
    const std::string indent = StoryUILogic::kIndent;
    const ScriptResult r = run->RunText(
        "until-visible StoryUI/DialogBox/Next 10\n"
        "key space\n"
        "until-visible StoryUI/DialogBox/Next 10\n"
        "click StoryUI/DialogBox/HistoryBtn\n"
        "until-visible StoryUI/History/Panel/Close 2\n"
        "wheel -3 540 900\n"
        "frames 2\n"
        "screenshot " + shotDir + "/history.png\n"
        "key escape\n"
        "expect-hidden StoryUI/History\n"
        "expect-text StoryUI/DialogBox/Content " + indent + l2->Content() + "\n"
        "click StoryUI/DialogBox/AutoBtn\n"
        "expect-text StoryUI/DialogBox/AutoBtn/Text 自动中\n"
        "until-text StoryUI/DialogBox/Content " + indent + l3->Content() + "\n"
        "frames 20\n"
        "screenshot " + shotDir + "/auto.png\n");
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    ASSERT_GE(d->History().size(), 3u);
    EXPECT_EQ(d->History()[0].dialogId, first);
    EXPECT_EQ(d->History()[0].speaker, l1->RoleName());
    EXPECT_EQ(d->History()[1].text, l2->Content());
    EXPECT_TRUE(d->AutoMode());
    // Auto mode waits for the reveal and then a moment more.
    const int third = d->CurrentDialogId();
    ASSERT_TRUE(Until(10, [&] { return d->Revealed(); }));
    StepSeconds(StoryUILogic::kAutoBaseSeconds * 0.5f);
    EXPECT_EQ(d->CurrentDialogId(), third) << "auto mode turned the page at once";
    ASSERT_TRUE(Until(StoryUILogic::AutoDelay(80), [&] { return d->CurrentDialogId() != third; }));
    EXPECT_TRUE(fs::exists(shotDir + "/history.png"));
}

// Guards the wheel: it scrolls the list under the pointer, and nothing else.
TEST_F(StoryRun, TheWheelScrollsTheListUnderThePointer) {
    EnterAtChapter(1, 10002);
    StartOpenChapter();
    ASSERT_TRUE(Until(5, [&] { return Readable(Form(UIFormId::StoryUI)); }));
    auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
    for (int page = 0; page < 8; ++page) {
        ASSERT_TRUE(Until(10, [&] { return d->Revealed(); }));
        Do("key space");
    }
    Do("click StoryUI/DialogBox/HistoryBtn");
    Step(3);
    auto* list = run->Find("StoryUI/History/Panel/List")->GetComponent<ScrollRect>();
    ASSERT_GT(list->MaxOffset().y, 0) << "eight lines should not fit on one page";
    EXPECT_FLOAT_EQ(list->ScrollOffset().y, list->MaxOffset().y) << "the history opens at the latest line";
    Do("wheel 2 540 900");
    EXPECT_LT(list->ScrollOffset().y, list->MaxOffset().y);
    const float up = list->ScrollOffset().y;
    Do("wheel 2 540 80");  // over the title, not the list
    EXPECT_FLOAT_EQ(list->ScrollOffset().y, up);
}

// Where `text` does not fit `label`'s box at `scale` device px per canvas px, or empty.
std::string Overflow(Renderer& renderer, Label& label, const std::string& text, float scale) {
    const Rect r = label.gameObject().GetComponent<RectTransform>()->CanvasRect();
    TextStyle st;
    st.fontSize = label.fontSize;
    st.bold = label.bold;
    st.hAlign = label.hAlign;
    st.vAlign = label.vAlign;
    st.wrap = label.wrap;
    st.lineSpacing = label.lineSpacing;
    const TextLayout layout = renderer.Fonts().Layout(text, st, r.w, r.h, scale);
    const float slack = 1.0f;  // a pixel of rounding
    if (layout.width > r.w * scale + slack)
        return fmt::format("{0:.0f} px wide in {1:.0f} at x{2}", layout.width / scale, r.w, scale);
    if (layout.height > r.h * scale + slack)
        return fmt::format("{0} lines, {1:.0f} px high in {2:.0f} at x{3}", layout.lines.size(), layout.height / scale, r.h, scale);
    return {};
}

// Guards against a text drawn over its box's edge: every shipped tip on the menu's banner,
// every robot text in the robot panel, every line, speaker and choice in the dialogue,
// laid out in the real forms' boxes for a 540x960 and a 1080x1920 window; and against a
// panel behind those texts that lets the screen under it show through.
TEST_F(StoryRun, EveryShippedTextFitsItsBox) {
    EnterAtChapter(1, 10001);
    const Promised promised = PromisedByTheTables(Tables());
    std::set<std::string> tips = promised.tips, robot = promised.robot, lines, speakers, choices;
    tips.insert("火魔力等级提升，当前等级：Lv.99");
    robot.insert(MainUILogic::RobotHint);
    for (const DRStoryDialog* line : Tables().GetDataTable<DRStoryDialog>()->GetAllDataRows()) {
        lines.insert(StoryUILogic::kIndent + line->Content());
        if (!line->RoleName().empty()) speakers.insert(line->RoleName());
        for (const auto& [text, target] : line->NextDic()) choices.insert(text);
    }
    auto longest = [](const std::set<std::string>& texts) {
        return *std::max_element(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return CountCodePoints(a) < CountCodePoints(b); });
    };
    const char* shots = std::getenv("HS_SHOTS_DIR");
    std::vector<std::string> thin;  // panels one can see through
    auto opaque = [&](const std::string& path) {
        GameObject* o = run->Find(path);
        Image* image = o ? o->GetComponent<Image>() : nullptr;
        if (!image || image->color.a < 0.9f) thin.push_back(path);
    };

    auto* menu = Form<MainUILogic>(UIFormId::MainUI);
    menu->ShowTips(longest(tips));
    StepSeconds(1.2f);
    if (shots) Do(std::string("screenshot ") + shots + "/tip.png");
    EXPECT_GE(menu->TipsBackground()->color.a, 0.9f);

    UIExtension::OpenUIForm(UI(), UIFormId::RobotUI, RobotUIParams(longest(robot)));
    ASSERT_TRUE(Until(2, [&] { return Readable(Form(UIFormId::RobotUI)); }));
    if (shots) Do(std::string("screenshot ") + shots + "/robot.png");
    opaque("RobotUI/Panel/Bubble");
    engine->Get<UiSystem>()->LayoutPass();
    std::vector<std::string> problems;
    Renderer& renderer = *GameEntry::Render();
    auto check = [&](const char* what, Label* label, const std::set<std::string>& texts) {
        ASSERT_NE(label, nullptr) << what;
        for (const std::string& t : texts)
            for (float scale : {0.5f, 1.0f})
                if (std::string o = Overflow(renderer, *label, t, scale); !o.empty())
                    problems.push_back(std::string(what) + ": " + o + ": " + t);
    };
    check("tip", menu->TipsText(), tips);
    check("robot", Form<RobotUILogic>(UIFormId::RobotUI)->TipsText(), robot);
    // The robot's picture keeps off the menu's buttons and their names.
    const Rect robotPicture = run->Find("RobotUI/Panel/Robot")->GetComponent<RectTransform>()->CanvasRect();
    const Rect tiles = run->Find("MainUI/Bottom/Tiles")->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_GT(robotPicture.y, tiles.y + tiles.h) << "the robot covers the menu's buttons";
    Do("key escape");

    StartOpenChapter();
    ASSERT_TRUE(Until(10, [&] { return Readable(Form(UIFormId::StoryUI)); }));
    auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
    opaque("StoryUI/DialogBox");
    // A choice button made from the form's own template, beside the real ones.
    std::ifstream in(fs::path(HS_ASSETS_DIR) / "Res/UI/UIForms/StoryUI.json", std::ios::binary);
    const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(layout.is_object());
    GameObject* button = GameEntry::Objects().Instantiate(layout["components"][2]["choiceButton"], run->Find("StoryUI/Choices"));
    ASSERT_NE(button, nullptr);
    engine->Get<UiSystem>()->LayoutPass();
    check("line", d->ContentText(), lines);
    // Set as a book: no paragraph ends on a lone character where it could be avoided, no
    // name the tables know is split over two lines.
    {
        Label& box = *d->ContentText();
        const Rect r = box.gameObject().GetComponent<RectTransform>()->CanvasRect();
        TextStyle st;
        st.fontSize = box.fontSize;
        st.lineSpacing = box.lineSpacing;
        const std::vector<std::u32string>& names = renderer.Fonts().KeepTogether();
        EXPECT_GT(names.size(), 5u) << "the table's names were not handed to the layout";
        int wrapped = 0;
        for (const std::string& t : lines)
            for (float scale : {0.5f, 1.0f}) {
                const TextLayout layout = renderer.Fonts().Layout(t, st, r.w, r.h, scale);
                if (layout.lines.size() < 2) continue;
                ++wrapped;
                const std::u32string cps = DecodeUtf8(t);
                int letters = 0;
                for (int k = layout.lines.back().begin; k < layout.lines.back().end; ++k)
                    letters += IsCjk(cps[static_cast<std::size_t>(k)]) && !IsClosingPunctuation(cps[static_cast<std::size_t>(k)]) ? 1 : 0;
                if (letters == 1) problems.push_back(fmt::format("lone last character at x{0}: {1}", scale, t));
                for (std::size_t k = 1; k < layout.lines.size(); ++k) {
                    const auto at = static_cast<std::size_t>(layout.lines[k].begin);
                    for (const std::u32string& name : names)
                        for (std::size_t p = cps.find(name); p != std::u32string::npos; p = cps.find(name, p + 1))
                            if (p < at && at < p + name.size())
                                problems.push_back(fmt::format("'{0}' split at x{1}: {2}", EncodeUtf8(name), scale, t));
                }
            }
        EXPECT_GT(wrapped, 100) << "the lines should wrap often enough for this to mean something";
    }
    check("speaker", d->SpeakerText(), speakers);
    check("choice", button->Find("Text")->GetComponent<Label>(), choices);
    GameEntry::Objects().Destroy(button);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(thin, std::vector<std::string>{});
}

} // namespace
} // namespace hs::test
