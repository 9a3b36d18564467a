/*
 * Sends each log line to up to three places: the captures alive at that moment, a coloured stderr
 * console and an append-only file. One shared state holds all three; the file joins once OpenFile
 * succeeds, while captures add and remove themselves by lifetime.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace hs {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::string filePath;
    bool consoleOn = true;
    std::vector<LogCapture*> captures;

    LogState() {
        console = spdlog::stderr_color_mt("heartspell");
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // spdlog loggers start at info, so debug lines would be dropped without this.
        console->set_level(spdlog::level::debug);
        // Tests run with their console quiet unless asked otherwise.
        if (const char* q = std::getenv("HS_LOG_QUIET"); q && *q && *q != '0') consoleOn = false;
    }
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState s;
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Captures get every level, even with the console off.
    for (LogCapture* c : s.captures) c->m_entries.push_back({level, std::string(message)});
    // The message goes in as an argument, so braces in it are not parsed as a format.
    if (s.consoleOn) s.console->log(ToSpd(level), "{}", message);
    if (s.file) s.file->log(ToSpd(level), "{}", message);
}

// "logs" and "logs/" both give "logs/game.log"; an empty folder gives "game.log" in the working
// directory.
void Log::OpenFile(const std::string& folder) {
    LogState& s = State();
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += "game.log";
    if (s.file && s.filePath == path) return;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        // Made directly, not through spdlog's registry, so opening another path cannot clash over
        // the name.
        s.file = std::make_shared<spdlog::logger>("heartspell-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->set_level(spdlog::level::debug);
        // Every line reaches the disk as it is written: a crash must not lose the trail.
        s.file->flush_on(spdlog::level::trace);
        s.filePath = path;
    } catch (const std::exception& e) {
        // Dropped before the warning, which therefore reaches only captures and console; a
        // previously open file is closed too.
        s.file.reset();
        Write(LogLevel::Warning, fmt::format("Can not open log file '{0}': {1}", path, e.what()));
    }
}

void Log::SetConsole(bool on) { State().consoleOn = on; }

LogCapture::LogCapture() { State().captures.push_back(this); }
// State holds raw pointers, so a capture must leave the list before it dies.
LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Has(LogLevel level, std::string_view message) const { return Count(level, message) > 0; }

// Counts whole-message matches at exactly this level, whereas Contains takes a fragment at any
// level.
int LogCapture::Count(LogLevel level, std::string_view message) const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
        [&](const LogEntry& e) { return e.level == level && e.message == message; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
        [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

} // namespace hs
