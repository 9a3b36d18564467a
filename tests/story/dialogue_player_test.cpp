// The dialogue player: reveal speed, clicks, choices, portraits and backgrounds, line
// effects and the end of a dialogue.
#include "story_fixture.h"

#include "data/DRMusic.h"
#include "data/DRScene.h"
#include "shell/SoundExtension.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "player/ReflectUtil.h"
#include "story/StoryUILogic.h"

#include <cmath>

namespace hs::test {
namespace {

int g_effectRuns = 0;
struct CountEffect : IStorySegmentEffect {
    void Execute() override { ++g_effectRuns; }
};

struct DialoguePlayerTest : StoryTest {
    // Opens the dialogue player on segment 10001001 and steps until it is up.
    StoryUILogic* Open() {
        StoryModel().DoChapter(StoryBase(1, 10001, 10001001));
        EXPECT_TRUE(UIExtension::OpenUIForm(ui, UIFormId::StoryUI).has_value());
        app->UpdateUntil(30, [&] { return Form<StoryUILogic>(UIFormId::StoryUI) != nullptr; });
        return Form<StoryUILogic>(UIFormId::StoryUI);
    }
    void Lines(const std::vector<Line>& lines) {
        std::string text;
        for (const Line& l : lines) text += Dialog(l);
        Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", lines.front().id), text);
        NewSlot();
    }
    void RevealAll(StoryUILogic* d) {
        ASSERT_TRUE(app->UpdateUntil(1200, [&] { return d->RevealedCharacters() > static_cast<float>(Utf16Length(d->Content())); }));
    }
    std::vector<std::string> ChoiceTexts(StoryUILogic* d) {
        std::vector<std::string> out;
        for (GameObject* b : d->ChoiceButtons()) out.push_back(b->Find("Text")->GetComponent<Label>()->Text());
        return out;
    }
};

// Guards the reveal speed: 30 characters a second of game time, truncated toward zero,
// capped at the text (two full-width spaces indent it), whatever the frame the line started in.
TEST_F(DialoguePlayerTest, RevealsThirtyCharactersASecond) {
    Lines({{101, "蓝汐", "你好呀，新生。", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Content(), "\u3000\u3000你好呀，新生。");
    EXPECT_EQ(d->SpeakerText()->Text(), "蓝汐");
    const float start = d->RevealedCharacters();
    ASSERT_LE(start, 0.5f);
    for (int frame = 1; frame <= 40; ++frame) {
        app->Step();
        const float expected = start + frame * 0.5f;  // 30 a second at 60 frames a second
        if (expected <= 9.5f) {
            EXPECT_FLOAT_EQ(d->RevealedCharacters(), expected) << "frame " << frame;
        }
        const int shown = static_cast<int>(std::floor(std::min(expected, 9.0f)));
        EXPECT_EQ(d->ContentText()->maxVisibleCharacters, shown) << "frame " << frame;
    }
    EXPECT_TRUE(d->NextIndicator()->ActiveSelf());
}

// Guards the click rules: a press while revealing does nothing; once revealed the go-on
// indicator shows and a press moves on; a line with NextId 0 then ends the dialogue.
TEST_F(DialoguePlayerTest, ClickFinishesTheLineThenMovesOn) {
    Lines({{101, "蓝汐", "第一句话。", "", 102}, {102, "我", "第二句。", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    app->Step(3);
    Press();
    app->Step();
    EXPECT_EQ(d->CurrentDialogId(), 101) << "a press during the reveal skipped the line";
    EXPECT_FALSE(d->NextIndicator()->ActiveSelf());
    RevealAll(d);
    app->Step();
    EXPECT_TRUE(d->NextIndicator()->ActiveSelf());
    Press();
    app->Step();
    EXPECT_EQ(d->CurrentDialogId(), 102);
    EXPECT_FALSE(d->NextIndicator()->ActiveSelf());
    EXPECT_EQ(d->SpeakerText()->Text(), "我");

    StoryBase fired;
    int ends = 0;
    engine->events.On<StoryDialogEndEvent>([&](const void*, const StoryDialogEndEvent& e) {
        fired = StoryBase(e.m_Volume, e.m_Chapter, e.m_Segment);
        ++ends;
    });
    // The event carries the position read on open, whatever the save says meanwhile.
    StoryModel().StoryGoing = StoryBase(2, 10003, 10003001);
    RevealAll(d);
    app->Step();
    Press();
    app->Step();
    EXPECT_FALSE(HasForm(UIFormId::StoryUI)) << "the form must close at once when the dialogue ends";
    app->Step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(fired, StoryBase(1, 10001, 10001001));
}

// Guards presses meant for a panel over the dialogue: closing a robot tip or answering a
// dialog must not also turn the page.
TEST_F(DialoguePlayerTest, PressOnAPanelAboveDoesNotTurnThePage) {
    Lines({{101, "蓝汐", "一", "", 102}, {102, "蓝汐", "二", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    RevealAll(d);
    DialogParams params;
    params.Title = "提示";
    params.Message = "上面的面板";
    UIExtension::OpenDialog(ui, params);
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return HasForm(UIFormId::DialogForm); }));
    app->StepSeconds(0.6f);
    Press({540, 960});  // the middle of the dialog's panel
    app->Step(2);
    EXPECT_EQ(d->CurrentDialogId(), 101);
    Form(UIFormId::DialogForm)->Close(true);
    app->Step();
    Press({540, 960});
    app->Step();
    EXPECT_EQ(d->CurrentDialogId(), 102) << "a press on the dialogue itself must still turn the page";
}

// Guards the typing sound: about every 0.2 seconds while text is revealed, none after.
TEST_F(DialoguePlayerTest, TypingSoundWhileRevealing) {
    Lines({{101, "旁白", "夕阳把湖面染成了金色，远处的钟楼敲响了第七下，风里带着一点点桂花的甜味。", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    const int units = Utf16Length(d->Content());
    const float revealSeconds = static_cast<float>(units) / StoryUILogic::kSpeakSpeed;
    RevealAll(d);
    app->Step(3);  // sounds start a frame after they are asked for
    const int during = PlayedCount("ui_dialog1");
    EXPECT_NEAR(during, revealSeconds / 0.2f, 1.5f);
    app->StepSeconds(2);
    EXPECT_EQ(PlayedCount("ui_dialog1"), during) << "typing went on after the text was complete";
    EXPECT_EQ(PlayedCount("ui_dialognext"), 1);
}

// Guards the choices: shown at once in NextRule order, pressable during the reveal, the line's
// NextId ignored, and the chosen target played next.
TEST_F(DialoguePlayerTest, ChoicesBranchAndIgnoreNextId) {
    Lines({{101, "蓝汐", "你为什么会来这里？", "信是突然寄来的|102,我天赋异禀|103", 104},
           {102, "蓝汐", "真神秘呢。", "", 0},
           {103, "蓝汐", "好自信！", "", 0},
           {104, "蓝汐", "不该来到这里。", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->NeedChoice());
    EXPECT_EQ(ChoiceTexts(d), (std::vector<std::string>{"信是突然寄来的", "我天赋异禀"}));
    app->Step(2);
    Click(d->ChoiceButtons()[1]);
    EXPECT_EQ(d->CurrentDialogId(), 103);
    EXPECT_TRUE(d->ChoiceButtons().empty());

    // Back to the choice line: a press after the reveal must not follow NextId.
    d->nextSegment(101);
    RevealAll(d);
    Press();
    app->Step(3);
    EXPECT_EQ(d->CurrentDialogId(), 101);
    EXPECT_FALSE(d->NextIndicator()->ActiveSelf());
    EXPECT_EQ(ChoiceTexts(d).size(), 2u) << "buttons of the earlier visit were not given back";
}

// Guards a choice whose text is no key: the error is logged and the line stays.
TEST_F(DialoguePlayerTest, UnknownChoiceTextStays) {
    Lines({{101, "蓝汐", "选吧。", "甲|102", 0}, {102, "蓝汐", "好。", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    GameObject* b = d->ChoiceButtons().at(0);
    b->Find("Text")->GetComponent<Label>()->SetText("乙");
    LogCapture log;
    d->choiceBtnClick(*b);
    EXPECT_TRUE(log.Has(LogLevel::Error, "NextDic key is null, key=乙"));
    EXPECT_EQ(d->CurrentDialogId(), 101);
    EXPECT_EQ(d->ChoiceButtons().size(), 1u);
}

// Guards the portraits: a name loads and fades in from 0; empty keeps what was shown;
// "null" fades out over 0.5 seconds; a picture that fails leaves the old one.
TEST_F(DialoguePlayerTest, PortraitsNullVersusEmpty) {
    Lines({{101, "蓝汐", "一", "", 102, "", "por_lanxi_smile", "", ""},
           {102, "蓝汐", "二", "", 103, "", "", "", "por_shiyin_smile"},
           {103, "蓝汐", "三", "", 104, "", "null", "", ""},
           {104, "蓝汐", "四", "", 0, "", "", "", "no_such_picture"}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    Image* left = d->RoleImage(0);
    Image* right = d->RoleImage(2);
    EXPECT_EQ(left->Alpha(), 0);
    app->Step(2);  // the picture arrives, the fade starts
    EXPECT_EQ(left->sprite, "Assets/Res/Img/por_lanxi_smile.png");
    EXPECT_EQ(left->spritePivot, Vec2(0, 0));
    app->StepSeconds(0.2f);
    EXPECT_GT(left->Alpha(), 0);
    EXPECT_LT(left->Alpha(), 1);
    app->StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(left->Alpha(), 1);

    d->nextSegment(102);
    app->StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(left->Alpha(), 1) << "an empty column changed the portrait";
    EXPECT_EQ(left->sprite, "Assets/Res/Img/por_lanxi_smile.png");
    EXPECT_FLOAT_EQ(right->Alpha(), 1);

    d->nextSegment(103);
    app->StepSeconds(0.25f);
    EXPECT_GT(left->Alpha(), 0);
    EXPECT_LT(left->Alpha(), 1);
    app->StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(left->Alpha(), 0);
    EXPECT_FLOAT_EQ(right->Alpha(), 1);

    LogCapture log;
    d->nextSegment(104);
    app->Step(3);
    EXPECT_TRUE(log.Contains("Load sprite failed, name=Assets/Res/Img/no_such_picture.png errmsg="));
    EXPECT_EQ(right->sprite, "Assets/Res/Img/por_shiyin_smile.png");
    EXPECT_FLOAT_EQ(right->Alpha(), 1);
}

// Guards the background: shown whole with a lower-left pivot, kept by lines that name none,
// and kept across a reopen while the portraits start hidden again.
TEST_F(DialoguePlayerTest, BackgroundKeptUntilALineNamesANewOne) {
    Lines({{101, "旁白", "教室。", "", 102, "bg_classroom", "por_lanxi_smile", "", ""}, {102, "旁白", "还是教室。", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    app->Step(2);
    EXPECT_EQ(d->BgImage()->sprite, "Assets/Res/Img/bg_classroom.png");
    EXPECT_EQ(d->BgImage()->spritePivot, Vec2(0, 0));
    d->nextSegment(102);
    app->Step(2);
    EXPECT_EQ(d->BgImage()->sprite, "Assets/Res/Img/bg_classroom.png");
    app->StepSeconds(1);
    d->nextSegment(0);
    app->Step();
    ASSERT_FALSE(HasForm(UIFormId::StoryUI));

    StoryUILogic* again = Open();
    ASSERT_EQ(again, d) << "the form manager was expected to reuse the instance";
    EXPECT_EQ(again->CurrentDialogId(), 101);
    EXPECT_EQ(again->RoleImage(0)->Alpha(), 0) << "portraits must start hidden on every open";
    EXPECT_EQ(again->BgImage()->sprite, "Assets/Res/Img/bg_classroom.png");
}

// Guards the line effects: each line's effects run once, when the player leaves it (the
// last line too, as the dialogue ends), never on open; an unknown effect is logged and
// the ones beside it still run.
TEST_F(DialoguePlayerTest, EffectsRunOnceWhenLeavingALine) {
    ReflectUtil::Register<CountEffect, IStorySegmentEffect>("CountEffect");
    g_effectRuns = 0;
    Lines({{101, "蓝汐", "一", "", 102, "", "", "", "", "Count"},
           {102, "蓝汐", "二", "", 103, "", "", "", "", "NoSuch;Count"},
           {103, "蓝汐", "三", "", 0, "", "", "", "", "Count"}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g_effectRuns, 0) << "the first line's effect ran on open";
    d->nextSegment(102);
    EXPECT_EQ(g_effectRuns, 1);
    LogCapture log;
    d->nextSegment(103);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Reflect name is null NoSuchEffect"));
    EXPECT_EQ(g_effectRuns, 2) << "an unknown effect stopped the one after it";
    EXPECT_EQ(d->CurrentDialogId(), 103);
    d->nextSegment(0);
    EXPECT_EQ(g_effectRuns, 3) << "the last line's effect did not run at the end";
    EXPECT_FALSE(HasForm(UIFormId::StoryUI));
    EXPECT_NE(dynamic_cast<const AddLoveEffect*>(CreateStoryEffect("AddLoveEffect").get()), nullptr);
}

// Guards AddLove with and without arguments as the player leaves lines: a heroine named
// by id, the speaker for the bare form (only when she is a heroine of the save), and bad
// arguments or a heroine not met logged and skipped without stopping the dialogue.
TEST_F(DialoguePlayerTest, AddLoveGivesAffectionAsTheLineSays) {
    Lines({{101, "蓝汐", "一", "", 102, "", "", "", "", "AddLove:1:+7"},
           {102, "蓝汐", "二", "", 103, "", "", "", "", "AddLove"},
           {103, "旁白", "三", "", 104, "", "", "", "", "AddLove"},
           {104, "白诗音", "四", "", 105, "", "", "", "", "AddLove;AddLove:2:+5"},
           {105, "蓝汐", "五", "", 0, "", "", "", "", "AddLove:1;AddLove:1:-3"}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    const RoleData& lanxi = *archive->GetRoleDataById(1);
    LogCapture log;
    for (int next : {102, 103, 104, 105}) d->nextSegment(next);
    EXPECT_EQ(lanxi.LoveValue, 9) << "+7 by id, +2 as the speaker";
    EXPECT_TRUE(log.Has(LogLevel::Info, "AddLove on line 103: the speaker '旁白' is no heroine of this save; nothing changes."));
    EXPECT_TRUE(log.Has(LogLevel::Info, "AddLove on line 104: the speaker '白诗音' is no heroine of this save; nothing changes."));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AddLove: heroine 2 has not joined this save; 5 affection not given."));
    d->nextSegment(0);
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "StoryDialog 105 OnEnd: AddLove AddLove takes <girlId>:<amount>, not 1 arguments; the effect is skipped."));
    EXPECT_EQ(lanxi.LoveValue, 6) << "the good effect beside a bad one did not run";
    EXPECT_FALSE(HasForm(UIFormId::StoryUI));
    archive->LoadPlayerInfo("小星");
    EXPECT_EQ(archive->GetRoleDataById(1)->LoveValue, 6) << "affection was not saved";
}

// Guards the choice record end to end: the option taken is saved by its place, survives a
// reload, and a later dialogue's branch reads it to pick its line (NextId when no rule holds).
TEST_F(DialoguePlayerTest, AChoiceTakenIsReadByALaterBranch) {
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101) + Segment(10001002, "Dialog", "", "DialogEnd", "", "", "", 201),
          Dialog({101, "蓝汐", "选吧。", "留下|102,离开|103", 102}) + Dialog({102, "我", "留下。", "", 0}) +
              Dialog({103, "我", "离开。", "", 0}) +
              Dialog({201, "旁白", "第二天。", "?choice:101=1|202,choice:101=2|203", 204}) + Dialog({202, "蓝汐", "你留下了。", "", 0}) +
              Dialog({203, "蓝汐", "你走了。", "", 0}) + Dialog({204, "蓝汐", "你没选。", "", 0}));
    NewSlot();
    auto play = [&](int segment) {
        StoryModel().DoChapter(StoryBase(1, 10001, segment));
        EXPECT_TRUE(UIExtension::OpenUIForm(ui, UIFormId::StoryUI).has_value());
        app->UpdateUntil(30, [&] { return Form<StoryUILogic>(UIFormId::StoryUI) != nullptr; });
        return Form<StoryUILogic>(UIFormId::StoryUI);
    };
    StoryUILogic* d = play(10001001);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(ChoiceTexts(d), (std::vector<std::string>{"留下", "离开"}));
    Click(d->ChoiceButtons()[1]);
    EXPECT_EQ(d->CurrentDialogId(), 103);
    EXPECT_EQ(archive->m_player_model->ChoiceAt(101), 2);
    d->nextSegment(0);
    app->Step(2);
    archive->LoadPlayerInfo("小星");  // what the file says
    EXPECT_EQ(archive->m_player_model->ChoiceAt(101), 2);

    d = play(10001002);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ChoiceButtons().empty()) << "a branch shows no buttons";
    RevealAll(d);
    d->GoOn();
    EXPECT_EQ(d->CurrentDialogId(), 203);
    EXPECT_EQ(archive->m_player_model->ChoiceAt(201), 2) << "the branch taken is recorded for the diary";

    // A save that never chose there falls to NextId.
    d->nextSegment(0);
    app->Step(2);
    archive->m_player_model->StoryChoices.Clear();
    d = play(10001002);
    ASSERT_NE(d, nullptr);
    RevealAll(d);
    d->GoOn();
    EXPECT_EQ(d->CurrentDialogId(), 204);
    EXPECT_EQ(archive->m_player_model->ChoiceAt(201), 0);
}

// Guards the music a dialogue asks for: PlayMusic plays the Music row's track through the
// sound layer with its fades, the same music again is not started over, an id with no row
// is logged and changes nothing, bare PlayMusic brings the scene's music back, and when the
// dialogue ends the main scene's music returns by itself. A dialogue that never asked for
// music leaves the scene's music alone.
TEST_F(DialoguePlayerTest, PlayMusicFollowsTheDialogueAndEndsWithIt) {
    content.Link("Res/Music");
    ReadShipped<DRMusic>("Music");
    ReadShipped<DRScene>("Scene");
    std::string lines;
    for (const Line& l : std::vector<Line>{{101, "旁白", "夜深了。", "", 102, "", "", "", "", "PlayMusic:6"},
                                           {102, "蓝汐", "有人。", "", 103, "", "", "", "", "PlayMusic:6"},
                                           {103, "蓝汐", "快跑！", "", 104, "", "", "", "", "PlayMusic:99"},
                                           {104, "旁白", "天亮了。", "", 105, "", "", "", "", "PlayMusic"},
                                           {105, "旁白", "终章。", "", 106, "", "", "", "", "PlayMusic:5"},
                                           {106, "蓝汐", "再见。", "", 0},
                                           {201, "蓝汐", "早。", "", 0}})
        lines += Dialog(l);
    Story(Segment(10001001, "Dialog", "", "DialogEnd", "", "", "", 101) + Segment(10001002, "Dialog", "", "DialogEnd", "", "", "", 201), lines);
    NewSlot();
    SoundManager* sound = engine->Get<SoundManager>();
    auto playing = [&] {
        app->Step(3);  // the track is read on a later frame
        return sound->CurrentMusicAsset();
    };
    SoundExtension::PlayMusic(sound, 4);  // what the main scene plays
    ASSERT_EQ(playing(), "Assets/Res/Music/bgm_main.wav");
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(playing(), "Assets/Res/Music/bgm_main.wav") << "opening a dialogue changed the music";

    d->nextSegment(102);
    EXPECT_EQ(playing(), "Assets/Res/Music/bgm_tense.wav");
    EXPECT_FLOAT_EQ(sound->CurrentMusicFadeIn(), 1.0f);
    EXPECT_EQ(dynamic_cast<const PlayMusicEffect*>(d->LastEffect())->MusicId(), 6);
    d->nextSegment(103);
    EXPECT_EQ(playing(), "Assets/Res/Music/bgm_tense.wav");
    EXPECT_EQ(PlayedCount("bgm_tense"), 1) << "the music playing was started over";
    {
        LogCapture log;
        d->nextSegment(104);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "PlayMusic on line 103: music 99 has no Music row; the music stays as it is."));
        EXPECT_EQ(playing(), "Assets/Res/Music/bgm_tense.wav") << "a bad id silenced the music";
        EXPECT_EQ(d->CurrentDialogId(), 104);
    }
    d->nextSegment(105);
    EXPECT_EQ(playing(), "Assets/Res/Music/bgm_main.wav") << "bare PlayMusic is the scene's own music";
    d->nextSegment(106);
    EXPECT_EQ(playing(), "Assets/Res/Music/bgm_finale.wav");
    d->nextSegment(0);
    EXPECT_FALSE(HasForm(UIFormId::StoryUI));
    EXPECT_EQ(playing(), "Assets/Res/Music/bgm_main.wav") << "the dialogue's music outlived the dialogue";

    // A plain dialogue after it: the scene's music plays on, not started again.
    const int mainStarts = PlayedCount("bgm_main");
    StoryModel().DoChapter(StoryBase(1, 10001, 10001002));
    ASSERT_TRUE(UIExtension::OpenUIForm(ui, UIFormId::StoryUI).has_value());
    ASSERT_TRUE(app->UpdateUntil(30, [&] { return Form<StoryUILogic>(UIFormId::StoryUI) != nullptr; }));
    d = Form<StoryUILogic>(UIFormId::StoryUI);
    ASSERT_EQ(d->CurrentDialogId(), 201);
    d->nextSegment(0);
    EXPECT_EQ(playing(), "Assets/Res/Music/bgm_main.wav");
    EXPECT_EQ(PlayedCount("bgm_main"), mainStarts);
}

// Guards against farming affection: a line's AddLove counts once per save. Read again —
// the same option or, after a chapter is chosen anew, the other one — only lines not read
// before give affection; other effects run on every reading, choices are recorded anew,
// and the record survives a reload in its compact form.
TEST_F(DialoguePlayerTest, AffectionOfALineCountsOncePerSave) {
    ReflectUtil::Register<CountEffect, IStorySegmentEffect>("CountEffect");
    g_effectRuns = 0;
    Lines({{101, "蓝汐", "选吧。", "留下|102,离开|103", 102},
           {102, "我", "留下。", "", 104, "", "", "", "", "AddLove:1:+2"},
           {103, "我", "离开。", "", 104, "", "", "", "", "AddLove:1:+3"},
           {104, "蓝汐", "好。", "", 0, "", "", "", "", "AddLove:1:+1;Count"}});
    const std::int64_t before = archive->GetRoleDataById(1)->TotalLove();
    auto read = [&](std::size_t option) {
        StoryUILogic* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->ChoiceButtons().size(), 2u);
        Click(d->ChoiceButtons()[option]);
        d->nextSegment(104);
        d->nextSegment(0);
        app->Step(2);
    };
    read(0);
    EXPECT_EQ(archive->GetRoleDataById(1)->TotalLove(), before + 3);
    LogCapture log;
    read(0);
    EXPECT_EQ(archive->GetRoleDataById(1)->TotalLove(), before + 3) << "a second reading gave affection again";
    EXPECT_TRUE(log.Has(LogLevel::Info, "StoryDialog 102 OnEnd: AddLove ran on an earlier reading; not again."));
    EXPECT_EQ(g_effectRuns, 2) << "an effect that is no affection was skipped on the second reading";
    read(1);
    EXPECT_EQ(archive->GetRoleDataById(1)->TotalLove(), before + 6) << "the line of the other option is new and counts";
    EXPECT_EQ(archive->m_player_model->ChoiceAt(101), 2) << "the choice of a second reading was not recorded";

    archive->LoadPlayerInfo("小星");
    EXPECT_EQ(archive->m_player_model->StoryEffectsRun, (std::vector<std::int32_t>{102, 103, 104}));
    EXPECT_NE(ReadFile(root / "data/小星.json").find(R"("StoryEffectsRun":[102,103,104])"), std::string::npos);
    read(1);
    EXPECT_EQ(archive->GetRoleDataById(1)->TotalLove(), before + 6) << "the record did not survive the reload";
}

// Guards a broken chain: a line id with no row ends the dialogue instead of freezing on it.
TEST_F(DialoguePlayerTest, MissingLineEndsTheDialogue) {
    Lines({{101, "蓝汐", "一", "", 999}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    LogCapture log;
    d->nextSegment(999);
    EXPECT_TRUE(log.Has(LogLevel::Error, "StoryUI: dialog 999 is not in the StoryDialog table"));
    EXPECT_FALSE(HasForm(UIFormId::StoryUI));
}

// Guards the 16-bit counting of the reveal: a pair of units shows whole or not at all.
TEST(DialogueTextTest, CountsSixteenBitUnits) {
    EXPECT_EQ(Utf16Length("    你好"), 6);
    EXPECT_EQ(Utf16Length("a😀b"), 4);
    EXPECT_EQ(CodePointsInUnits("a😀b", 2), 1);
    EXPECT_EQ(CodePointsInUnits("a😀b", 3), 2);
    EXPECT_EQ(CodePointsInUnits("你好", 10), 2);
}

} // namespace
// Guards against the text running on (and the line ending) while the player is in
// another app: the reveal picks up where it was.
TEST_F(DialoguePlayerTest, RevealWaitsWhileTheAppIsAway) {
    Lines({{101, "蓝汐", "你好呀，新生，欢迎来到学院。", "", 0}});
    StoryUILogic* d = Open();
    ASSERT_NE(d, nullptr);
    app->Step(6);
    const float shown = d->RevealedCharacters();
    engine->SetInBackground(true);
    app->StepSeconds(5);
    EXPECT_EQ(d->RevealedCharacters(), shown);
    engine->SetInBackground(false);
    app->Step(2);
    EXPECT_FLOAT_EQ(d->RevealedCharacters(), shown + 1.0f);
}

} // namespace hs::test
