/*
 * Runs the effects named in a dialogue line's OnEnd and looks after the music they change.
 * RunStoryEffects parses the calls, has CreateStoryEffect make each object by class name, then
 * gives it arguments and context before executing it. PlayMusicEffect shares a flag with
 * BeginDialogueMusic and EndDialogueMusic: Begin clears it before a dialogue's lines run, and End
 * uses it to decide whether the main scene's music must come back.
 */
#include "story/StoryEffects.h"

#include "data/DRGirl.h"
#include "data/DRMusic.h"
#include "data/DRScene.h"
#include "data/DRStoryDialog.h"
#include "data/StoryRules.h"
#include "platform/core/log.h"
#include "platform/services/data_table_store.h"
#include "platform/services/sound_manager.h"
#include "player/ArchiveComponent.h"
#include "player/ReflectUtil.h"
#include "shell/AssetUtility.h"
#include "shell/Constant.h"
#include "shell/GameEntry.h"
#include "shell/SoundExtension.h"

namespace hs {
namespace {

// What the dialogue on screen did to the music, kept per game run.
struct DialogueMusic : Service {
    bool changed = false;  // a PlayMusic took the scene's music away
};

// Created on first use and held by the current engine services, so a new set of services starts
// with a clear flag. Null when no engine is running.
DialogueMusic* MusicState() {
    EngineServices* e = EngineServices::Current();
    if (!e) return nullptr;
    if (auto* s = e->Get<DialogueMusic>()) return s;
    return e->Add<DialogueMusic>();
}

const DRMusic* MusicRow(std::int32_t id) {
    const DataTable<DRMusic>* table = GameEntry::DataTable().GetDataTable<DRMusic>();
    return table ? table->GetDataRow(id) : nullptr;
}

// The row's track, unless it is already the one playing: a second PlayMusic of the same
// music must not start it over. No row (0): silence.
void SwitchMusic(std::int32_t musicId) {
    SoundManager* sound = GameEntry::Sound();
    if (!sound) return;
    // A positive id without a row also ends in silence here, which is why PlayMusicEffect::Execute
    // checks the row before calling.
    const DRMusic* row = musicId > 0 ? MusicRow(musicId) : nullptr;
    if (!row) {
        SoundExtension::StopMusic(sound);
        return;
    }
    // Tracks are compared by asset path and not by id, so two rows naming the same asset count as
    // the same music.
    if (sound->CurrentMusicAsset() == AssetUtility::GetMusicAsset(row->AssetName())) return;
    SoundExtension::PlayMusic(sound, musicId);
}

} // namespace

void RegisterStoryEffects() {
    // Every effect class the tables may name; a new effect is one more line here.
    ReflectUtil::Register<AddLoveEffect, IStorySegmentEffect>("AddLoveEffect");
    // The registered text must equal the name in OnEnd plus "Effect", as RunStoryEffects builds
    // it; otherwise the lookup fails.
    ReflectUtil::Register<PlayMusicEffect, IStorySegmentEffect>("PlayMusicEffect");
}

// Answers 0 when the table, the row or a positive music id is missing, and SwitchMusic takes 0 as
// silence.
std::int32_t MainSceneMusicId() {
    const DataTable<DRScene>* scenes = GameEntry::DataTable().GetDataTable<DRScene>();
    const DRScene* row = scenes ? scenes->GetDataRow(Constant::Scene::MainSceneId) : nullptr;
    return row && row->BackgroundMusicId() > 0 ? row->BackgroundMusicId() : 0;
}

void BeginDialogueMusic() {
    if (DialogueMusic* state = MusicState()) state->changed = false;
}

void EndDialogueMusic() {
    DialogueMusic* state = MusicState();
    // A dialogue that left the music alone must not touch it at its end. Clearing the flag below
    // makes a second call do nothing.
    if (!state || !state->changed) return;
    state->changed = false;
    SwitchMusic(MainSceneMusicId());
}

std::shared_ptr<IStorySegmentEffect> CreateStoryEffect(std::string_view className) {
    // The static's initializer registers the classes once, on the first call. It has to come
    // before the lookups below, or they would find nothing.
    static const bool registered = (RegisterStoryEffects(), true);
    (void)registered;
    const bool known = ReflectUtil::IsRegistered(className);
    std::shared_ptr<IStorySegmentEffect> effect = ReflectUtil::CreateObject<IStorySegmentEffect>(className);
    if (known && !effect) Log::Error("Reflect type {0} is not a story effect", className);
    return effect;
}

std::shared_ptr<IStorySegmentEffect> RunStoryEffects(const DRStoryDialog& line) {
    std::shared_ptr<IStorySegmentEffect> last;
    ArchiveComponent* archive = GameEntry::Archive();
    const bool hasSave = archive && archive->HasPlayer();
    // Read once, before the loop, and kept apart from `recorded`. On a first reading with two
    // once-per-save effects, the first sets the mark and the second still runs; testing the mark
    // afresh would skip it. Without a save this is false and nothing is recorded.
    const bool readBefore = hasSave && archive->m_player_model->EffectsRunAt(line.Id());
    bool recorded = readBefore;
    for (const StoryEffectCall& call : ParseStoryEffects(line.OnEnd())) {
        std::shared_ptr<IStorySegmentEffect> effect = CreateStoryEffect(call.Name + "Effect");
        if (!effect) continue;
        std::string problem;
        // Arguments are checked before the once-per-save mark is written, so a call with bad
        // arguments does not by itself use up the line's one run.
        if (!effect->SetArguments(call.Args, problem)) {
            Log::Error("StoryDialog {0} OnEnd: {1} {2}; the effect is skipped.", line.Id(), call.Name, problem);
            continue;
        }
        if (effect->OncePerSave()) {
            if (readBefore) {
                Log::Info("StoryDialog {0} OnEnd: {1} ran on an earlier reading; not again.", line.Id(), call.Name);
                continue;
            }
            // Recorded before it runs: a save written by the effect already holds the
            // mark, so no crash in between can give it twice.
            if (!recorded && hasSave) archive->RecordEffectsRun(line.Id());
            recorded = true;
        }
        effect->SetContext({line.Id(), line.RoleName()});
        effect->Execute();
        // Reached by effects that were executed, so the result is null when every call was skipped
        // or OnEnd named none.
        last = std::move(effect);
    }
    return last;
}

bool AddLoveEffect::SetArguments(const std::vector<std::string>& args, std::string& problem) {
    return ParseAddLoveArgs(args, m_girlId, m_amount, problem);
}

void AddLoveEffect::SetContext(const StoryEffectContext& context) {
    m_lineId = context.LineId;
    // The context holds just a view of the name; the copy lets the effect outlive the row it came
    // from.
    m_speaker = std::string(context.RoleName);
}

void AddLoveEffect::Execute() {
    ArchiveComponent* archive = GameEntry::Archive();
    if (!archive || !archive->HasPlayer()) {
        Log::Warning("AddLove on line {0}: no save is loaded.", m_lineId);
        return;
    }
    // A local copy, so m_girlId keeps 0 as the sign for the speaker. If the speaker matches row 3
    // and the save has role 3, AddLove receives 3. A row with the right name but no role data is
    // passed over and the search goes on.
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

bool PlayMusicEffect::SetArguments(const std::vector<std::string>& args, std::string& problem) {
    return ParsePlayMusicArgs(args, m_musicId, problem);
}

void PlayMusicEffect::Execute() {
    // Checked first because SwitchMusic would stop the music for an unknown id. The flag also
    // stays as it was.
    if (m_musicId > 0 && !MusicRow(m_musicId)) {
        Log::Warning("PlayMusic on line {0}: music {1} has no Music row; the music stays as it is.", m_lineId, m_musicId);
        return;
    }
    SwitchMusic(m_musicId > 0 ? m_musicId : MainSceneMusicId());
    // Music 5 sets the flag, so the end of the dialogue restores the scene's music. A later call
    // with id 0 has already gone back to that music and clears the flag, leaving the end nothing
    // to do.
    if (DialogueMusic* state = MusicState()) state->changed = m_musicId > 0;
}

} // namespace hs
