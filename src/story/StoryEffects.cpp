#include "story/StoryEffects.h"

#include "data/DRGirl.h"
#include "data/DRStoryDialog.h"
#include "data/StoryRules.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "player/ArchiveComponent.h"
#include "player/ReflectUtil.h"
#include "shell/GameEntry.h"

namespace hs {

void RegisterStoryEffects() {
    // Every effect class the tables may name; a new effect is one more line here.
    ReflectUtil::Register<AddLoveEffect, IStorySegmentEffect>("AddLoveEffect");
}

std::shared_ptr<IStorySegmentEffect> CreateStoryEffect(std::string_view className) {
    static const bool registered = (RegisterStoryEffects(), true);
    (void)registered;
    const bool known = ReflectUtil::IsRegistered(className);
    std::shared_ptr<IStorySegmentEffect> effect = ReflectUtil::CreateObject<IStorySegmentEffect>(className);
    if (known && !effect) Log::Error("Reflect type {0} is not a story effect", className);
    return effect;
}

std::shared_ptr<IStorySegmentEffect> RunStoryEffects(const DRStoryDialog& line) {
    std::shared_ptr<IStorySegmentEffect> last;
    for (const StoryEffectCall& call : ParseStoryEffects(line.OnEnd())) {
        std::shared_ptr<IStorySegmentEffect> effect = CreateStoryEffect(call.Name + "Effect");
        if (!effect) continue;
        std::string problem;
        if (!effect->SetArguments(call.Args, problem)) {
            Log::Error("StoryDialog {0} OnEnd: {1} {2}; the effect is skipped.", line.Id(), call.Name, problem);
            continue;
        }
        effect->SetContext({line.Id(), line.RoleName()});
        effect->Execute();
        last = std::move(effect);
    }
    return last;
}

bool AddLoveEffect::SetArguments(const std::vector<std::string>& args, std::string& problem) {
    return ParseAddLoveArgs(args, m_girlId, m_amount, problem);
}

void AddLoveEffect::SetContext(const StoryEffectContext& context) {
    m_lineId = context.LineId;
    m_speaker = std::string(context.RoleName);
}

void AddLoveEffect::Execute() {
    ArchiveComponent* archive = GameEntry::Archive();
    if (!archive || !archive->HasPlayer()) {
        Log::Warning("AddLove on line {0}: no save is loaded.", m_lineId);
        return;
    }
    std::int32_t id = m_girlId;
    if (id == 0) {
        // The bare form: the speaker, when she is a heroine this save has met.
        const DataTable<DRGirl>* girls = GameEntry::DataTable().GetDataTable<DRGirl>();
        if (girls)
            for (const DRGirl* g : girls->GetAllDataRows())
                if (g->RoleName() == m_speaker && archive->GetRoleDataById(g->Id())) {
                    id = g->Id();
                    break;
                }
        if (id == 0) {
            Log::Info("AddLove on line {0}: the speaker '{1}' is no heroine of this save; nothing changes.", m_lineId, m_speaker);
            return;
        }
    }
    archive->AddLove(id, m_amount);
}

} // namespace hs
