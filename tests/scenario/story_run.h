#pragma once
// The shipped game run headless for the story-on-screen tests: a temporary data folder,
// the script runner's pointer, and an eye that looks at every frame it steps and writes
// down each tip, robot text and dialogue line that was really readable — its form on top
// of everything, nothing loading over it, at least 0.9 opaque, the text whole.
#include "data/DRStoryDialog.h"
#include "data/DRStorySegment.h"
#include "data/StoryTables.h"
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/ui_form_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "shell/GameEntry.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"
#include "story/ProcedureMainScene.h"
#include "story/StoryChoiceUILogic.h"
#include "story/StoryUILogic.h"
#include "ui/MainUILogic.h"
#include "ui/RobotUILogic.h"
#include "support/content.h"
#include "support/pointer.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hs::test {

struct StoryRun : ::testing::Test {
    Sandbox box{"story-run"};
    std::filesystem::path dir = box.Path();
    LogCapture log;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> run;

    // What the player could read, and when the eye first saw it.
    std::map<std::string, std::uint64_t> tipsSeen, robotSeen;
    std::map<int, std::uint64_t> linesSeen;
    std::vector<std::string> problems;  // a line shown cut short, and the like

    // A content root of the shipped game whose tables a test may change; empty: the shipped one.
    std::filesystem::path content;

    // Makes `content`: the shipped Assets linked in, but for a copy of the tables.
    std::filesystem::path CopyTables() {
        content = dir / "content";
        return Content(content).LinkShippedCopying({"DataTables"}) / "DataTables";
    }

    // Starts the game over the content a test has prepared with CopyTables.
    void Restart() {
        run.reset();
        engine.reset();
        GameOptions o;
        o.dataPath = (dir / "data").string();
        o.contentRoot = content.string();
        o.audio = false;
        engine = CreateGame(o);
        run = std::make_unique<ScriptRunner>(*engine);
    }

    void SetUp() override {
        GameOptions o;
        o.dataPath = dir.string();
        o.audio = false;
        engine = CreateGame(o);
        run = std::make_unique<ScriptRunner>(*engine);
    }
    void TearDown() override {
        run.reset();
        engine.reset();
    }

    HeadlessApp& App() { return run->App(); }
    UIFormManager* UI() { return GameEntry::UI(); }
    const DataTableStore& Tables() { return GameEntry::DataTable(); }
    template <typename T = UGuiForm>
    T* Form(UIFormId id) { return dynamic_cast<T*>(UIExtension::GetUIForm(UI(), id)); }
    bool LoadingShown() { return engine->Get<BuiltinDataComponent>()->LoadingUI() != nullptr; }
    // The form is what the player sees: on top, nothing loading over it, opaque.
    bool Readable(UGuiForm* f) {
        return f && !LoadingShown() && UIExtension::IsOnTop(UI(), f->Form()) && GroupAlpha(f->gameObject()) >= 0.9f;
    }
    static bool LabelReadable(const Label* l) {
        return l && l->gameObject().ActiveInHierarchy() && l->color.a >= 0.9f && GroupAlpha(l->gameObject()) >= 0.9f;
    }

    void Observe() {
        const std::uint64_t frame = engine->time.FrameCount();
        auto* menu = Form<MainUILogic>(UIFormId::MainUI);
        if (Readable(menu) && menu->TipsImage() && menu->TipsImage()->ActiveInHierarchy() && menu->TipsBackground() &&
            menu->TipsBackground()->Alpha() >= 0.9f && LabelReadable(menu->TipsText()))
            tipsSeen.emplace(menu->TipsText()->Text(), frame);
        auto* robot = Form<RobotUILogic>(UIFormId::RobotUI);
        if (Readable(robot) && LabelReadable(robot->TipsText())) robotSeen.emplace(robot->TipsText()->Text(), frame);
        auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
        if (Readable(d) && d->Revealed() && d->CurrentDialog() && LabelReadable(d->ContentText())) {
            const Label* text = d->ContentText();
            if (text->Text() != StoryUILogic::kIndent + d->CurrentDialog()->Content() ||
                (text->maxVisibleCharacters >= 0 && text->maxVisibleCharacters < text->CharacterCount()))
                problems.push_back("line " + std::to_string(d->CurrentDialogId()) + " is not shown whole");
            linesSeen.emplace(d->CurrentDialogId(), frame);
        }
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            App().Step();
            Observe();
        }
    }
    void StepSeconds(float s) { Step(static_cast<int>(s * 60)); }
    bool Until(float seconds, const std::function<bool()>& done) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Do(const std::string& line) {
        std::string error;
        ASSERT_TRUE(run->RunLine(line, error)) << line << ": " << error;
        Observe();
    }
    void ClickObject(GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        run->ClickAt(ScreenCentre(*engine, *obj));
        Observe();
    }
    void Click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(run->Click(path, error)) << error;
        Observe();
    }

    // ---- saves ------------------------------------------------------------------
    // A save that has played up to `chapter` (its opening seen, earlier chapters done,
    // the functions the story had unlocked by then), entered from the slot list by pointer.
    void EnterAtChapter(int volume, int chapter) {
        ASSERT_TRUE(Until(10, [&] { return UIExtension::HasUIForm(UI(), UIFormId::LoginUI); }));
        ArchiveComponent* archive = GameEntry::Archive();
        ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive("小星"));
        archive->LoadPlayerInfo("小星");
        archive->SetNew();
        StoryData& story = *archive->m_story_model;
        story.StoryUnlocked = StoryBase(volume, chapter, chapter * 1000 + 1);
        story.StoryComplete = StoryBase(volume, chapter - 1, (chapter - 1) * 1000 + 1);
        GuideData& guide = archive->m_player_model->GuideData;
        guide.StatusUnlock = chapter > 10001;
        guide.DiaryUnlock = guide.MiniGameUnlock = chapter > 10003;
        ASSERT_TRUE(archive->SavePlayerInfo());
        Do("click LoginUI/Enter");
        Do("until-visible ArchiveUI/Panel/AddBtn 3");
        ClickSlot("小星");
        ASSERT_TRUE(Until(10, [&] { return MenuReady(); }));
    }
    bool MenuReady() {
        return engine->procedures.IsCurrent<ProcedureMainScene>() && Readable(Form(UIFormId::MainUI));
    }
    // Starts the open chapter from the chapter selection, by pointer.
    void StartOpenChapter() {
        Do("click MainUI/Bottom/MainPlotBtn");
        Do("until-visible StoryChoiceUI/Panel/Close 3");
        Step(30);  // the list settles
        GameObject* root = &Form(UIFormId::StoryChoiceUI)->gameObject();
        std::vector<StoryChoiceChapterCell*> cells;
        root->GetComponentsInChildren<StoryChoiceChapterCell>(cells);
        StoryChoiceChapterCell* open = nullptr;
        for (StoryChoiceChapterCell* c : cells)
            if (c->Status() == ChapterStatus::Uncomplate) open = c;
        ASSERT_NE(open, nullptr) << "no open chapter to start";
        ClickObject(&open->gameObject());
        Do("until-visible DialogForm/Panel/Mode2/ConfirmButton 3");
        Do("click DialogForm/Panel/Mode2/ConfirmButton");
    }
    std::vector<std::string> ListedNames() {
        GameObject* content = run->Find("ArchiveUI/Panel/List/Content");
        return content ? test::ListedNames(*engine, *content) : std::vector<std::string>{};
    }
    void ClickSlot(const std::string& name) {
        ASSERT_TRUE(Until(2, [&] { return !ListedNames().empty(); }));
        GameObject* cell = ListedCell(*run->Find("ArchiveUI/Panel/List/Content"), name);
        ASSERT_NE(cell, nullptr) << "no slot named " << name;
        ClickObject(cell);
    }

    // ---- reading ----------------------------------------------------------------
    // Plays the open dialogue to its end by pointer; at a choice it takes the first one
    // leading to a line not read yet (else the `fallback`-th).
    void ReadDialogue(std::size_t fallback = 0) {
        for (int guard = 0; guard < 40000 && Form(UIFormId::StoryUI); ++guard) {
            auto* d = Form<StoryUILogic>(UIFormId::StoryUI);
            const std::vector<GameObject*> choices = d->ChoiceButtons();
            if (!choices.empty() && Readable(d) && d->Revealed()) {
                Step(3);
                GameObject* pick = choices[std::min(fallback, choices.size() - 1)];
                for (GameObject* c : choices) {
                    const std::int32_t* target = d->CurrentDialog()->NextDic().Find(c->Find("Text")->GetComponent<Label>()->Text());
                    if (target && !linesSeen.count(*target)) {
                        pick = c;
                        break;
                    }
                }
                ClickObject(pick);
            } else if (Readable(d) && d->Revealed() && d->NextIndicator()->ActiveSelf()) {
                run->ClickAt({540, 1700});
                Observe();
            } else {
                Step();
            }
        }
        EXPECT_EQ(Form(UIFormId::StoryUI), nullptr) << "the dialogue never ended";
    }
    void CloseRobotPanel() {
        StepSeconds(0.5f);
        Click("RobotUI/Panel/CloseBtn");
    }
};

} // namespace hs::test
