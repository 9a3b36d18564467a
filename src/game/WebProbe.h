#pragma once
// What the screen holds, for the browser test (tests/web) to aim its touches: it reads
// the game, it never drives it. Queries: "state", "widget PATH", "glyph C", "slot NAME",
// "dialogue", "bubble", "match3"; the answer is a JSON object.
#include <string>

namespace hs {

class Engine;
class ScriptRunner;

std::string AnswerWebProbe(Engine& engine, ScriptRunner& runner, const std::string& query);

} // namespace hs
