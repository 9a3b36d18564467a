// heartspell-layers RULES ROOT: checks that every quoted #include under ROOT's src/, app/,
// tools/, bench/, fuzz/ and tests/ points the way RULES allows. Prints one line per wrong
// include ("file:line: room may not include room (header)") and exits 1 if there is any.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Rules = std::map<std::string, std::set<std::string>>;

// Fills the table from lines such as "a: b c", which lets room a include b and c. A line without a
// colon makes the result false, but reading goes on so that one run reports every bad line.
bool ReadRules(const fs::path& file, Rules& rules) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << file.string() << ": cannot read\n";
        return false;
    }
    std::string line;
    int n = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++n;
        // Without a '#', find gives npos and substr keeps the whole line. Cutting first means a
        // colon inside a comment is not taken for the separator.
        line = line.substr(0, line.find('#'));
        auto colon = line.find(':');
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (colon == std::string::npos) {
            std::cerr << file.string() << ":" << n << ": expected \"room: rooms\"\n";
            ok = false;
            continue;
        }
        std::istringstream head(line.substr(0, colon));
        std::string room;
        head >> room;
        std::istringstream rest(line.substr(colon + 1));
        // Indexing creates the entry even when nothing follows the colon. "a:" therefore declares
        // a room that may include only itself, and main can tell it from an undeclared one. A
        // second line for the same room adds to its set.
        auto& allowed = rules[room];
        for (std::string r; rest >> r;) allowed.insert(r);
    }
    return ok;
}

// The room a path under ROOT belongs to, or "" for files outside every room.
std::string RoomOf(const fs::path& rel) {
    auto it = rel.begin();
    if (it == rel.end()) return "";
    std::string top = it->string();
    if (top == "app" || top == "tools" || top == "bench" || top == "fuzz") return top;
    if (top != "src" && top != "tests") return "";
    if (++it == rel.end()) return "";
    // Looks one part further to tell a folder from a file name. src/ui/x.cpp gives "ui" and
    // tests/ui/x.cpp gives "tests/ui", while tests/x.cpp gives "tests" and src/x.cpp gives no
    // room.
    auto next = it;
    if (++next == rel.end()) return top == "tests" ? "tests" : "";  // a file right in src/ or tests/
    return top == "src" ? it->string() : "tests/" + it->string();
}

// The header of a line `#include "header"`, or "" for any other line.
std::string QuotedInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    // Blanks may stand before and after the '#', as the language allows.
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return "";
    std::size_t end = line.find('"', i + 1);
    // Takes what lies between the quotes: in #include "a.h" they are at 9 and 13, so 13 - 9 - 1 =
    // 3 characters.
    return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// Rules are direct and not transitive: if a may include b and b may include c, a still needs c on
// its own line. A "*" admits any target, even a file outside every room, whose empty name no other
// entry can match.
bool Allowed(const Rules& rules, const std::string& from, const std::string& to) {
    if (from == to) return true;
    auto it = rules.find(from);
    if (it == rules.end()) return false;
    return it->second.count("*") || it->second.count(to);
}

} // namespace

// Exits with 2 when the arguments or the rules are unusable, which keeps that apart from 1 for
// wrong includes.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: heartspell-layers RULES ROOT\n";
        return 2;
    }
    Rules rules;
    if (!ReadRules(argv[1], rules)) return 2;
    const fs::path root = argv[2];
    std::vector<std::string> problems;
    std::size_t files = 0, includes = 0;
    for (const char* top : {"src", "app", "tools", "bench", "fuzz", "tests"}) {
        // A missing folder is skipped here because the directory iterator would throw on it.
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> paths;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) paths.push_back(e.path());
        }
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) {
            const fs::path rel = fs::relative(path, root);
            const std::string from = RoomOf(rel);
            if (from.empty()) continue;
            // An undeclared room is reported once for each of its files. Their includes are not
            // read, and they stay out of the file count.
            if (!rules.count(from)) {
                problems.push_back(rel.string() + ": room " + from + " has no line in the rules");
                continue;
            }
            ++files;
            std::ifstream in(path);
            std::string line;
            int n = 0;
            while (std::getline(in, line)) {
                ++n;
                const std::string header = QuotedInclude(line);
                if (header.empty()) continue;
                ++includes;
                fs::path target;
                // The first match wins, starting with the including file's own folder, then src/,
                // then tests/.
                for (const fs::path& base : {path.parent_path(), root / "src", root / "tests"}) {
                    if (fs::exists(base / header)) {
                        // Both sides are made canonical so that ".." is resolved before RoomOf
                        // reads the leading parts: src/a/../b/x.h must count as room b, not a.
                        target = fs::relative(fs::weakly_canonical(base / header), fs::weakly_canonical(root));
                        break;
                    }
                }
                // A quoted header found in none of the three places counts as wrong, so headers
                // from outside ROOT belong in angle brackets, which QuotedInclude ignores.
                if (target.empty()) {
                    problems.push_back(rel.string() + ":" + std::to_string(n) + ": cannot find \"" + header + "\"");
                    continue;
                }
                const std::string to = RoomOf(target);
                if (!Allowed(rules, from, to))
                    problems.push_back(rel.string() + ":" + std::to_string(n) + ": " + from + " may not include " +
                                       (to.empty() ? target.string() : to) + " (" + header + ")");
            }
        }
    }
    for (const auto& p : problems) std::cout << p << "\n";
    std::cout << files << " files, " << includes << " includes, " << problems.size() << " wrong\n";
    return problems.empty() ? 0 : 1;
}
