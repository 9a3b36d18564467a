#pragma once
// A small main scene for the story tests: its own content folder with the shipped story
// forms and dialog, stand-ins for the main menu, the robot tips and the diary that write
// down what they were asked, small story tables written per test, one save slot, and the
// player, forms and story installed on a headless engine.
#include "data/DRStoryChapter.h"
#include "data/DRStoryDialog.h"
#include "data/DRStorySegment.h"
#include "data/DRStoryVolume.h"
#include "data/DRLevelExp.h"
#include "data/DRGirl.h"
#include "data/DRLoveTitle.h"
#include "data/DRUIForm.h"
#include "data/DRUISound.h"
#include "platform/app/engine.h"
#include "platform/app/headless_app.h"
#include "platform/app/input.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/sound_manager.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/find_part.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/ArchiveComponent.h"
#include "player/Install.h"
#include "shell/FormsInstall.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/MainMenu.h"
#include "shell/RobotUIParams.h"
#include "shell/UGuiForm.h"
#include "shell/UIExtension.h"
#include "story/Install.h"
#include "story/ProcedureMainScene.h"
#include "support/content.h"
#include "support/pointer.h"
#include "support/sandbox.h"
#include "support/tables.h"

#include <gtest/gtest.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace hs::test {

namespace fs = std::filesystem;

// What the stand-in forms were asked, in order.
struct StoryProbe : Service {
    std::vector<std::string> tips;
    std::vector<std::string> unlocks;
    std::vector<std::string> robot;
    // Runs parallel to tips: ShowTips pushes to both in one call, so tipFrames[i] is the frame on
    // which tips[i] was shown.
    std::vector<std::uint64_t> tipFrames;
};

// Both pointers are dereferenced unchecked, so this needs a current engine to which SetUp has
// already added StoryProbe. The reference must not be kept past TearDown, which destroys the
// engine.
inline StoryProbe& Probe() { return *Engine::Current()->Get<StoryProbe>(); }

// Being both a form and an IMainMenu lets the story code call it through the menu interface while
// the form manager opens it from the MainUI layout.
class FakeMainMenu : public UGuiForm, public IMainMenu {
public:
    void ShowTips(const std::string& tipsStr) override {
        Probe().tips.push_back(tipsStr);
        Probe().tipFrames.push_back(GameEntry::Time().FrameCount());
    }
    void UnlockFunction(const std::string& name) override { Probe().unlocks.push_back(name); }
    const char* TypeName() const override { return "FakeMainMenu"; }
};

class FakeRobotTips : public UGuiForm {
public:
    void OnOpen(const UserData& u) override {
        UGuiForm::OnOpen(u);
        const RobotUIParams* p = u.As<RobotUIParams>();
        // A missing parameter object is recorded as a marker instead of being skipped, so robot
        // gains one entry per opening either way.
        Probe().robot.push_back(p ? p->m_Context : "<no params>");
        Close(true);  // gone at once, so the next robot tip can open
    }
    const char* TypeName() const override { return "FakeRobotTips"; }
};

// Records nothing in the probe. A test can tell that the diary opened through HasForm.
class PlainForm : public UGuiForm {
public:
    const char* TypeName() const override { return "PlainForm"; }
};

// Rows written the way the table files hold them (column 0 and 2 are notes).
inline std::string Segment(int id, const std::string& trigger, const std::string& triggerParams, const std::string& condition,
                           const std::string& conditionParams = "", const std::string& action = "",
                           const std::string& actionParams = "", int dialogStart = 0) {
    // The row starts with a tab, so column 0 is empty, the id lands in column 1 and column 2 stays
    // empty. dialogStart is the last parameter but goes into column 4, before the trigger in
    // column 8. The id also makes the texts unique: id 10001001 gives 段10001001 and 日记10001001. A
    // tab or newline inside an argument would shift the columns after it.
    return fmt::format("\t{0}\t\t段{0}\t{1}\t\t\t\t{2}\t{3}\t{4}\t{5}\t{6}\t{7}\t日记{0}\n", id, dialogStart, trigger,
                       triggerParams, condition, conditionParams, action, actionParams);
}
struct Line {
    // Not explicit, so a braced list such as Dialog({1, "a", "b"}) converts to a Line, with next
    // left at 0 and the other texts empty.
    Line(int id_, std::string role_, std::string content_, std::string nextRule_ = "", int next_ = 0, std::string bg_ = "",
         std::string left_ = "", std::string mid_ = "", std::string right_ = "", std::string onEnd_ = "")
        : id(id_), role(std::move(role_)), content(std::move(content_)), nextRule(std::move(nextRule_)), next(next_),
          bg(std::move(bg_)), left(std::move(left_)), mid(std::move(mid_)), right(std::move(right_)), onEnd(std::move(onEnd_)) {}
    int id;
    std::string role, content, nextRule;
    int next;
    std::string bg, left, mid, right, onEnd;
};
inline std::string Dialog(const Line& l) {
    // The empty fields at columns 0, 2 and 7 are part of the layout; dropping one would move each
    // later value one column to the left.
    return fmt::format("\t{0}\t\t{1}\t{2}\t{3}\t{4}\t\t{5}\t{6}\t{7}\t{8}\t{9}\n", l.id, l.role, l.content, l.nextRule, l.next,
                       l.bg, l.left, l.mid, l.right, l.onEnd);
}

// Volume 0: the opening; volume 1: chapters 10001..10002; volume 2: chapter 10003.
inline constexpr const char* kVolumes =
    "\t0\t\t序章\t10000\t10000\t\t\t\t\t\n"
    "\t1\t\t第一卷 星辉\t10001\t10002\t\t\t\t\t\n"
    "\t2\t\t第二卷 雾森\t10003\t10003\t\t\t\t\t\n";
// Segment ids are the chapter id times 1000 plus a position, so chapter 10001 spans 10001001 to
// 10001003. The segment rows themselves come from the test, through Story.
inline constexpr const char* kChapters =
    "\t10000\t\t序章 星辉之门\t10000001\t10000001\t\t\t\t\n"
    "\t10001\t\t第一章 机器人\t10001001\t10001003\t\t\t\t\n"
    "\t10002\t\t第二章 冰之少女\t10002001\t10002001\t\t\t\t\n"
    "\t10003\t\t第三章 雾之森\t10003001\t10003001\t\t\t\t\n";
inline constexpr const char* kGirls =
    "\t1\t\t蓝汐\t3月3日\t读书\thead_lanxi\tphoto_lanxi_1\n"
    "\t2\t\t白诗音\t12月22日\t钢琴\thead_shiyin\tphoto_shiyin_1\n";
inline constexpr const char* kLoveTitles = "\t0\t\t初识\n\t1\t\t熟人\n";
inline constexpr const char* kLevels = "\t1\t\t10\n\t2\t\t100\n\t3\t\t300\n\t4\t\t600\n";

struct StoryTest : ::testing::Test {
    // Declared first because root and content are initialised from it in declaration order; it is
    // also destroyed last.
    Sandbox box{"story"};
    fs::path root = box.Path();
    Content content{root};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessApp> app;
    // These three are borrowed from the engine: null until SetUp fills them, and dangling once
    // TearDown has reset it.
    UIFormManager* ui = nullptr;
    ArchiveComponent* archive = nullptr;
    ProcedureMainScene* proc = nullptr;

    void SetUp() override {
        fs::create_directories(root / "data");
        content.CopyForms({"StoryUI", "StoryChoiceUI", "DialogForm"});
        // The type string in each layout has to equal the name registered for the component
        // further down, since that name is what ties the JSON to the class.
        Layout("MainUI", R"({"name":"MainUI","components":[{"type":"FakeMainMenu"}]})");
        Layout("RobotUI", R"({"name":"RobotUI","components":[{"type":"FakeRobotTips"}]})");
        Layout("DiaryUI", R"({"name":"DiaryUI","components":[{"type":"PlainForm"}]})");
        content.LinkArtAndSounds();

        EngineOptions o;
        o.contentRoot = root.string();
        o.dataPath = (root / "data").string();
        engine = std::make_unique<Engine>(o);
        engine->Add<StoryProbe>();
        engine->world.Registry().Register<FakeMainMenu>("FakeMainMenu");
        engine->world.Registry().Register<FakeRobotTips>("FakeRobotTips");
        engine->world.Registry().Register<PlainForm>("PlainForm");
        InstallPlayer(*engine);
        InstallForms(*engine, false);
        InstallStory(*engine);
        // Fetched after the install calls, which put the player, forms and story parts on the
        // engine.
        ui = engine->Get<UIFormManager>();
        archive = engine->Get<ArchiveComponent>();
        proc = engine->procedures.Get<ProcedureMainScene>();
        ReadShipped<DRUIForm>("UIForm");
        ReadShipped<DRUISound>("UISound");
        Parse<DRGirl>(kGirls, "Girl.txt");
        Parse<DRLoveTitle>(kLoveTitles, "LoveTitle.txt");
        Parse<DRLevelExp>(kLevels, "LevelExp.txt");
        Parse<DRStoryVolume>(kVolumes, "StoryVolume.txt");
        Parse<DRStoryChapter>(kChapters, "StoryChapter.txt");
        app = std::make_unique<HeadlessApp>(*engine);
    }
    void TearDown() override {
        // The app was built on *engine, so it goes first, while the engine still exists.
        app.reset();
        engine.reset();
    }

    void Layout(const std::string& name, const std::string& json) { content.Layout(name, json); }
    template <typename Row>
    void ReadShipped(const std::string& name) { test::ReadShipped<Row>(*engine->dataTables, name); }
    template <typename Row>
    void Parse(const std::string& text, const char* source) { ParseInto<Row>(*engine->dataTables, text, source); }
    // The story of a test: its segments and dialogue lines.
    void Story(const std::string& segments, const std::string& dialogs = "") {
        Parse<DRStorySegment>(segments, "StorySegment.txt");
        Parse<DRStoryDialog>(dialogs, "StoryDialog.txt");
    }

    // A save just past its opening story.
    void NewSlot(const std::string& name = "小星") {
        // The slot is loaded first so that SetNew works on the save just named.
        archive->LoadPlayerInfo(name);
        archive->SetNew();
    }
    // Reads the pointer from the archive on each call, so it follows the archive if a load puts
    // another model there.
    StoryData& StoryModel() { return *archive->m_story_model; }

    // Enters the main scene and steps until the main menu is up.
    void EnterMainScene() {
        engine->procedures.Start<ProcedureMainScene>();
        // The wait is bounded, so a menu that fails to open ends in a failure, not a hang. A
        // failed ASSERT returns from this helper alone; a caller that must stop too has to check
        // HasFatalFailure.
        ASSERT_TRUE(app->UpdateUntil(30, [&] { return proc->MainMenu() != nullptr; })) << "main menu never opened";
    }
    bool HasForm(UIFormId id) { return UIExtension::HasUIForm(ui, id); }
    template <typename T = UGuiForm>
    T* Form(UIFormId id) { return dynamic_cast<T*>(UIExtension::GetUIForm(ui, id)); }

    // Input through the real pointer routing, one frame for each event.
    Pointer Input() { return Pointer(*engine, *app); }
    void ClickAt(Vec2 screen) { Input().ClickAt(screen); }
    void Click(GameObject* obj) { Input().Click(obj); }
    // Queues a press now; the frame after sees it.
    void Press(Vec2 screen = {540, 300}) {
        // Down and up are queued together at one position and no frame is stepped here, so the
        // test can set up more before it updates the app itself. ClickAt and Click go through
        // Pointer instead.
        InputQueue* in = engine->Get<InputQueue>();
        in->Push(InputEvent(InputEvent::Kind::PointerDown, screen));
        in->Push(InputEvent(InputEvent::Kind::PointerUp, screen));
    }
    int PlayedCount(const std::string& asset) { return Played(*engine, asset); }
    std::uint64_t Frame() const { return engine->time.FrameCount(); }
};

} // namespace hs::test
