// Every script in tests/scripts played against the shipped game, headless, one test a
// file, so a regression can be written down without C++. A script is the script runner's
// steps (see game/ScriptRunner.h); besides them it may say, before its first step:
//   new-save NAME                    a slot past its opening story, written by a run of
//                                    its own before the game starts
//   save-set /POINTER JSON           ... with this value in its file ("/TotalLovePoint 1")
// and among its steps:
//   expect-save NAME /POINTER JSON   the slot's file holds exactly this value
//   expect-save NAME /POINTER >= N   ... a number of at least N
//   expect-form NAME                 the form is open ("MainUI"); expect-no-form NAME: it is not
//   expect-procedure NAME            the current procedure ("ProcedureMainScene")
//   expect-loading-screen            the loading screen is up; expect-no-loading-screen
//   until-form NAME [SECONDS]        steps until it holds (default 10 s), fails after; also
//   until-no-form, until-procedure, until-loading-screen, until-no-loading-screen
// Its first line is a comment that says what it guards against.
#include "data/DataTables.h"
#include "game/Game.h"
#include "game/ScriptRunner.h"
#include "platform/services/data_table_store.h"
#include "platform/services/ui_form_manager.h"
#include "player/ArchiveComponent.h"
#include "player/BuiltinDataComponent.h"
#include "shell/AssetUtility.h"
#include "shell/GameEntry.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace hs::test {
namespace {

struct Script {
    std::string name;  // the file's stem in CamelCase
    fs::path path;
};

// On a failure gtest names the case by its file, not by its bytes.
void PrintTo(const Script& s, std::ostream* os) { *os << s.path.filename().string(); }

std::vector<Script> FindScripts() {
    std::vector<Script> out;
    for (const auto& e : fs::directory_iterator(HS_TEST_SCRIPTS_DIR)) {
        if (e.path().extension() != ".txt") continue;
        std::string name;
        bool up = true;
        for (char c : e.path().stem().string()) {
            if (!std::isalnum(static_cast<unsigned char>(c))) { up = true; continue; }
            name += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        }
        out.push_back({name, e.path()});
    }
    std::sort(out.begin(), out.end(), [](const Script& a, const Script& b) { return a.name < b.name; });
    return out;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// "verb rest of the line" split at the first space.
std::pair<std::string, std::string> Verb(const std::string& line) {
    const auto sp = line.find(' ');
    if (sp == std::string::npos) return {line, {}};
    return {line.substr(0, sp), Trim(line.substr(sp + 1))};
}

struct PlayScript : ::testing::TestWithParam<Script> {
    Sandbox box{"script"};
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> run;
    std::string newSave;  // the slot the preamble made, if any

    void TearDown() override {
        run.reset();
        engine.reset();
    }

    fs::path SlotFile(const std::string& slot) const { return box / (ArchiveComponent::PlayerSettingName(slot) + ".json"); }

    // Made by a run of its own with the shipped tables, as a player past the opening has it.
    void NewSave(const std::string& name) {
        GameOptions o;
        o.dataPath = box.Str();
        o.audio = false;
        o.start = false;
        auto setup = CreateGame(o);
        for (auto table : DataTableNames) {  // the heroines' texts come from the tables
            DataTableBase* t = setup->dataTables->CreateDataTable("DR" + std::string(table), "");
            std::string error;
            ASSERT_TRUE(t && setup->dataTables->ReadDataNow(*t, DataTableAssetName(table), error)) << error;
        }
        ArchiveComponent* archive = setup->Get<ArchiveComponent>();
        archive->LoadArchiveInfo();
        ASSERT_TRUE(archive->m_archiveInfo.AddNewArchive(name));
        archive->LoadPlayerInfo(name);
        archive->SetNew();
        ASSERT_TRUE(archive->SavePlayerInfo());
        newSave = name;
    }
    void SaveSet(const std::string& args) {
        ASSERT_FALSE(newSave.empty()) << "save-set needs a new-save before it";
        const auto [pointer, value] = Verb(args);
        ASSERT_TRUE(!pointer.empty() && pointer[0] == '/') << "a field path starts with '/': " << pointer;
        nlohmann::ordered_json save = nlohmann::ordered_json::parse(ReadFile(SlotFile(newSave)), nullptr, false);
        ASSERT_FALSE(save.is_discarded()) << "the new save does not read back";
        const nlohmann::ordered_json v = nlohmann::ordered_json::parse(value, nullptr, false);
        ASSERT_FALSE(v.is_discarded()) << "save-set needs a JSON value: " << value;
        const nlohmann::ordered_json::json_pointer at(pointer);
        ASSERT_TRUE(save.contains(at)) << "the save has no " << pointer;
        save[at] = v;
        WriteFile(SlotFile(newSave), save.dump(-1, ' ', false));
    }
    void ExpectSave(const std::string& args) {
        const auto [slot, rest] = Verb(args);
        auto [pointer, value] = Verb(rest);
        ASSERT_TRUE(!pointer.empty() && pointer[0] == '/') << "a field path starts with '/': " << pointer;
        const auto save = nlohmann::json::parse(ReadFile(SlotFile(slot)), nullptr, false);
        ASSERT_TRUE(save.is_object()) << "no save of " << slot;
        const nlohmann::json::json_pointer at(pointer);
        ASSERT_TRUE(save.contains(at)) << "the save of " << slot << " has no " << pointer;
        const bool atLeast = value.rfind(">=", 0) == 0;
        if (atLeast) value = Trim(value.substr(2));
        const auto want = nlohmann::json::parse(value, nullptr, false);
        ASSERT_FALSE(want.is_discarded()) << "expect-save needs a JSON value: " << value;
        if (atLeast) {
            ASSERT_TRUE(save[at].is_number() && want.is_number()) << pointer << " is " << save[at].dump();
            EXPECT_GE(save[at].get<double>(), want.get<double>()) << pointer;
        } else {
            EXPECT_EQ(save[at], want) << pointer;
        }
    }
    // The states a script may wait for or expect: "form MainUI", "procedure ProcedureLogin",
    // "loading-screen". False with `error` set for a state it does not know.
    bool Holds(const std::string& state, const std::string& arg, bool& known) {
        known = true;
        if (state == "form") return GameEntry::UI()->HasUIForm(AssetUtility::GetUIFormAsset(arg));
        if (state == "procedure") return engine->procedures.Current() && arg == engine->procedures.Current()->Name();
        if (state == "loading-screen") return engine->Get<BuiltinDataComponent>()->LoadingUI() != nullptr;
        known = false;
        return false;
    }
    // expect-[no-]STATE ARG and until-[no-]STATE ARG [SECONDS]; false when the verb is not one.
    bool StateStep(const std::string& verb, const std::string& args) {
        const bool until = verb.rfind("until-", 0) == 0;
        if (!until && verb.rfind("expect-", 0) != 0) return false;
        std::string state = verb.substr(until ? 6 : 7);
        const bool negated = state.rfind("no-", 0) == 0;
        if (negated) state = state.substr(3);
        auto [arg, rest] = Verb(args);
        if (state == "loading-screen") rest = arg, arg.clear();
        bool known = false;
        Holds(state, arg, known);
        if (!known) return false;
        auto holds = [&] {
            bool k = false;
            return Holds(state, arg, k) != negated;
        };
        if (!until) {
            EXPECT_TRUE(holds()) << "it does not hold";
            return true;
        }
        char* end = nullptr;
        const float seconds = rest.empty() ? 10.0f : std::strtof(rest.c_str(), &end);
        if (!rest.empty() && (*end != '\0' || seconds < 0)) {
            ADD_FAILURE() << verb << " needs '" << (arg.empty() ? "" : "NAME ") << "[seconds]'";
            return true;
        }
        EXPECT_TRUE(run->App().UpdateUntil(static_cast<int>(seconds * 60), holds)) << "not within " << seconds << " s";
        return true;
    }
    void Start() {
        GameOptions o;
        o.dataPath = box.Str();
        o.audio = false;
        engine = CreateGame(o);
        run = std::make_unique<ScriptRunner>(*engine);
    }
};

TEST_P(PlayScript, PassesEveryStep) {
    std::istringstream in(ReadFile(GetParam().path));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        line = Trim(line);
        if (n == 1) {
            ASSERT_TRUE(line.size() > 2 && line[0] == '#') << "a script starts with a comment saying what it checks";
        }
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(GetParam().path.filename().string() + ":" + std::to_string(n) + ": " + line);
        const auto [verb, args] = Verb(line);
        if (verb == "new-save" || verb == "save-set") {
            ASSERT_FALSE(run) << verb << " comes before the first step";
            if (verb == "new-save") {
                ASSERT_NO_FATAL_FAILURE(NewSave(args));
            } else {
                ASSERT_NO_FATAL_FAILURE(SaveSet(args));
            }
            continue;
        }
        if (!run) Start();
        if (verb == "expect-save") {
            ExpectSave(args);
        } else if (!StateStep(verb, args)) {
            std::string error;
            ASSERT_TRUE(run->RunLine(line, error)) << error;
        }
        if (HasFailure()) return;  // the first failing step ends the script, as in the runner
    }
    EXPECT_TRUE(run) << "a script with no step plays nothing";
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayScript, ::testing::ValuesIn(FindScripts()),
                         [](const ::testing::TestParamInfo<Script>& i) { return i.param.name; });

} // namespace
} // namespace hs::test
