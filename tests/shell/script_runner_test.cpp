/*
 * Feeds short text scripts to ScriptRunner against forms on a headless engine, then checks the
 * ScriptResult and what reached the widgets. The fixture builds on FormsTest, whose SetUp must run
 * first because the runner and the extra layout need its engine and content folder. A test usually
 * opens a form, then lets the script wait, click, type or drag. Effects come back through a dialog
 * callback or a probe component that records drags, while failing scripts are judged by the line
 * and message they report.
 */
#include "forms_fixture.h"

#include "game/ScriptRunner.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

#include <ostream>

using namespace hs;
using namespace hs::test;

namespace {

// Notes the drags it receives.
class DragProbe : public UiElement, public PointerHandler {
public:
    const char* TypeName() const override { return "DragProbe"; }
    void OnBeginDrag(const PointerEventData& e) override { begin = e.position; }
    void OnDrag(const PointerEventData& e) override { ++drags; last = e.position; }
    void OnEndDrag(const PointerEventData& e) override { end = e.position; ended = true; }
    Vec2 begin{}, last{}, end{};
    int drags = 0;
    bool ended = false;
};

struct ScriptTest : FormsTest {
    std::unique_ptr<ScriptRunner> runner;
    void SetUp() override {
        FormsTest::SetUp();
        // The type names in the Field layout's JSON are looked up in this registry, so the probe
        // must be registered before that form is opened, under the same name.
        engine->world.Registry().Register<DragProbe>("DragProbe");
        Layout("Field", R"({"name":"Field","components":[{"type":"TestGuiForm"}],"children":[
            {"name":"Name","rect":{"size":[600,100]},"components":[{"type":"Image"},{"type":"InputField"}],
             "children":[{"name":"Text","rect":{"anchor":"stretch","size":[0,0]},"components":[{"type":"Label"}]},
                         {"name":"Placeholder","rect":{"anchor":"stretch","size":[0,0]},"components":[{"type":"Label"}]}]},
            {"name":"Pad","rect":{"pos":[0,-500],"size":[800,400]},"components":[{"type":"Image"},{"type":"DragProbe"}]}]})");
        runner = std::make_unique<ScriptRunner>(*engine);
    }
    // Only requests the dialog and runs no frames, so callers or their scripts must step before
    // touching it. Leaving out onConfirm leaves the confirm callback empty.
    void OpenDialog(const std::string& title, int mode, std::function<void(const std::string&)> onConfirm = nullptr) {
        DialogParams p;
        p.Title = title;
        p.Mode = mode;
        p.UserData = "data";
        p.OnClickConfirm = std::move(onConfirm);
        UIExtension::OpenDialog(ui, p);
    }
};

} // namespace

// Guards against the runner's steps not driving the real game: visibility waits, text
// checks, a click through the pointer routing that reaches the dialog's callback.
TEST_F(ScriptTest, ScriptDrivesADialogThroughThePointer) {
    std::string confirmed;
    OpenDialog("提示", 2, [&](const std::string& u) { confirmed = u; });
    // The cancel text was left empty, so the button shows its default. The two frames after the
    // click let the dialog finish closing before it is expected hidden.
    const ScriptResult r = runner->RunText(R"(# a dialog
until-visible DialogForm/Panel/Title 2
expect-text DialogForm/Panel/Title 提示
expect-visible DialogForm/Panel/Mode2
expect-hidden DialogForm/Panel/Mode1
expect-text DialogForm/Panel/Mode2/CancelButton 取消

click DialogForm/Panel/Mode2/ConfirmButton
frames 2
expect-hidden DialogForm
wait 0.1
)");
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_EQ(confirmed, "data");
}

namespace {
struct FailCase {
    const char* name;
    const char* script;
    // Counted from 1 with blank lines included: in WrongText the failing step follows an empty
    // line and is reported as 3.
    int line;
    const char* fragment;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailCase.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
struct ScriptFailures : ScriptTest, ::testing::WithParamInterface<FailCase> {};
} // namespace

// Guards against a failed step passing, or failing without the line and a clear reason.
TEST_P(ScriptFailures, StopsAtTheFirstFailedStepWithItsLine) {
    // Several cases depend on this title and mode: WrongText expects 上面 in the message, and
    // HiddenWidget needs row 3 to be off.
    OpenDialog("上面", 1);
    const ScriptResult r = runner->RunText(GetParam().script);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, GetParam().line);
    EXPECT_NE(r.message.find(GetParam().fragment), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptFailures,
    ::testing::Values(
        FailCase{"UnknownStep", "frames 1\njump 3\n", 2, "unknown step 'jump'"},
        FailCase{"WrongText", "frames 2\n\nexpect-text DialogForm/Panel/Title 下面\n", 3, "shows '上面', expected '下面'"},
        FailCase{"MissingWidget", "click Nowhere/Button\n", 1, "no such object"},
        FailCase{"HiddenWidget", "frames 2\nclick DialogForm/Panel/Mode3/ConfirmButton\n", 2, "hidden"},
        FailCase{"NeverVisible", "until-visible Nowhere 0.2\n", 1, "still not visible after 0.2 s"},
        FailCase{"LogNotSeen", "expect-log 没有这一行\n", 1, "no log line holds"},
        FailCase{"BadNumber", "wait soon\n", 1, "wait needs seconds"},
        FailCase{"VisibleExpectedHidden", "frames 2\nexpect-hidden DialogForm/Panel\n", 2, "it is visible"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against a click landing on a widget that something else covers: the runner
// says what covers it instead of pressing the wrong thing.
TEST_F(ScriptTest, ClickOnACoveredWidgetFails) {
    OpenDialog("下面", 1);
    runner->App().Step(2);
    OpenDialog("上面", 1);
    runner->App().Step(2);
    // Newest comes first, so index 1 is the older dialog. Both have the same name, and renaming
    // this one makes the click path point at it alone.
    GameObject* lower = ui->GetUIForms(AssetUtility::GetUIFormAsset("DialogForm"))[1]->Handle();
    lower->SetName("LowerDialog");
    std::string error;
    EXPECT_FALSE(runner->Click("LowerDialog/Panel/Mode1/ConfirmButton", error));
    EXPECT_NE(error.find("is covered by"), std::string::npos) << error;
}

// Guards against typed text or drags not reaching the widgets through the input queue.
TEST_F(ScriptTest, TypeAndDragReachTheirWidgets) {
    // Opened by asset and group because Field has no row in the test UIForm table.
    ASSERT_TRUE(ui->OpenUIForm(AssetUtility::GetUIFormAsset("Field"), "Default") > 0);
    // The last step is meant to fail: stopping at 6 shows that the five before it ran. The drag's
    // coordinates must stay over Pad, so moving Pad in the layout means changing them too.
    const ScriptResult r = runner->RunText(
        "until-visible Field/Name 1\n"
        "click Field/Name\n"
        "type 小葵\n"
        "expect-text Field/Name 小葵\n"
        "drag 300 1460 700 1500 0.2\n"
        "expect-log nothing-such\n");
    EXPECT_EQ(r.line, 6) << r.message;  // everything before the last line passed
    auto* probe = runner->Find("Field/Pad")->GetComponent<DragProbe>();
    EXPECT_TRUE(probe->ended);
    // More than three moves shows the drag was spread over frames instead of jumping straight to
    // its end.
    EXPECT_GT(probe->drags, 3);
    EXPECT_EQ(probe->end, (Vec2{700, 1500}));
}

// Guards against the screenshot step reporting success without a file.
TEST_F(ScriptTest, ScreenshotWritesAPng) {
    const fs::path file = root / "shot.png";
    const ScriptResult r = runner->RunText("frames 1\nscreenshot " + file.string() + "\n");
    EXPECT_TRUE(r.ok) << r.message;
    // file_size throws when the file does not exist, so a missing screenshot fails here as well as
    // an almost empty one.
    EXPECT_GT(fs::file_size(file), 100u);
    const ScriptResult bad = runner->RunText("screenshot " + (root / "no/such/dir/x.png").string() + "\n");
    EXPECT_FALSE(bad.ok);
}
