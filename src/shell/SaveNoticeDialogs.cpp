/*
 * Works in two steps: the event handler turns a notice into finished dialog parameters and queues
 * them, and an update in each frame's Forms phase opens the front of the queue. The queue and the
 * serial id of the open dialog are all the state between them, so notices appear in the order they
 * came.
 */
#include "shell/SaveNoticeDialogs.h"

#include "platform/services/ui_form_manager.h"
#include "player/BuiltinDataComponent.h"
#include "shell/ProcedureBase.h"
#include "shell/Procedures.h"
#include "shell/UIExtension.h"

#include <fmt/core.h>

namespace hs {

namespace {

// An empty keptAside means no copy was put aside; the caller supplies the sentence for that case,
// which may be empty.
std::string KeptText(const std::string& keptAside, const char* whenNone) {
    if (keptAside.empty()) return whenNone;
    return fmt::format("原文件已完整保留为「{0}」。", keptAside);
}

std::string MessageOf(const SaveNoticeEvent& n) {
    // An empty slot name marks a notice about the slot list. Only the two writing kinds are worded
    // both ways.
    const bool list = n.m_SlotName.empty();
    switch (n.m_Kind) {
    case SaveNoticeKind::SaveFailed:
        return list ? std::string("存档列表这次没能写入。原来的列表文件完好无损，下次有变化时会再试一次。")
                    : fmt::format("「{0}」的进度这次没能写进存档。原来的存档文件完好无损，下次进度变化时会再试一次。", n.m_SlotName);
    case SaveNoticeKind::SaveWorksAgain:
        return list ? std::string("存档列表又能正常写入了。")
                    : fmt::format("存档又能正常写入了，「{0}」刚才的进度已经保存好。", n.m_SlotName);
    case SaveNoticeKind::SlotRestarted:
        return fmt::format("「{0}」的存档文件读不出来，只好从开场故事重新开始。{1}", n.m_SlotName,
                           KeptText(n.m_KeptAside, "原文件保持原样，这次的进度不会写进它。"));
    case SaveNoticeKind::SlotMended:
        return fmt::format("「{0}」的存档有一部分读不出来，那部分已恢复成初始值，其余进度都在。{1}", n.m_SlotName,
                           KeptText(n.m_KeptAside, ""));
    case SaveNoticeKind::ListRebuilt:
        return fmt::format("存档列表文件损坏了，已根据存档文件重新整理出 {0} 个存档。{1}", n.m_Count,
                           KeptText(n.m_KeptAside, "原文件保持原样，新建的存档这次不会写进列表。"));
    case SaveNoticeKind::ListFound:
        return fmt::format("存档列表文件不见了，已根据存档文件重新整理出 {0} 个存档。", n.m_Count);
    }
    // Reached only by a value outside the cases. Without a default, compilers can warn when a new
    // kind has no text.
    return {};
}

// A screen of the game is up and stays: not the start-up chain (native dialogs), not a
// switch, and not under the loading screen, which covers everything until it is gone.
bool ScreenIsUp(EngineServices& engine) {
    auto* procedure = dynamic_cast<GameProcedure*>(engine.procedures.Current());
    // The scene switch is named on its own because it answers false to UseNativeDialog, yet closes
    // all forms when entered.
    if (!procedure || procedure->UseNativeDialog() || dynamic_cast<ProcedureChangeScene*>(procedure)) return false;
    const auto* builtin = engine.Get<BuiltinDataComponent>();
    return !builtin || !builtin->LoadingUI();
}

} // namespace

SaveNoticeDialogs::SaveNoticeDialogs(EngineServices& engine) : m_engine(engine) {
    m_subs.Bind(&engine.events);
    m_subs.On<SaveNoticeEvent>([this](const void*, const SaveNoticeEvent& e) { m_waiting.push_back(ParamsFor(e)); });
    engine.AddPhase(FramePhase::Forms, [this](float, float) { Update(); });
}

DialogParams SaveNoticeDialogs::ParamsFor(const SaveNoticeEvent& notice) {
    DialogParams p;
    p.Mode = 1;
    p.Title = Title;
    p.Message = MessageOf(notice);
    p.PauseGame = false;
    return p;
}

void SaveNoticeDialogs::Update() {
    UIFormManager* ui = m_engine.Get<UIFormManager>();
    if (!ui) return;
    if (m_showing) {
        // A dialog still loading counts as showing; otherwise a second one would open beside it.
        if (ui->HasUIForm(*m_showing) || ui->IsLoadingUIForm(*m_showing)) return;
        m_showing.reset();
    }
    if (m_waiting.empty() || !ScreenIsUp(m_engine)) return;
    // When refused, m_showing stays empty and the next notice can be tried on the next update.
    if (const auto id = UIExtension::OpenUIForm(ui, UIFormId::DialogForm, UserData(m_waiting.front()))) m_showing = id;
    // Shown or refused (logged), it is not tried again: a notice never turns into a loop.
    m_waiting.pop_front();
}

void InstallSaveNotices(EngineServices& engine) { engine.Add<SaveNoticeDialogs>(engine); }

} // namespace hs
