#pragma once
// Game log over spdlog. Format strings use fmt's positional "{0}" fields, so the
// game's log texts are written exactly as they are meant to appear.
#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace hs {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    static void Write(LogLevel level, std::string_view message);

    // Adds a file sink (appending) in the given folder as "game.log". Safe to call again.
    static void OpenFile(const std::string& folder);
    // Console output on or off (tests keep it quiet unless HS_LOG_CONSOLE is set).
    static void SetConsole(bool on);
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Collects every log line written while it lives; tests assert on exact texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    bool Has(LogLevel level, std::string_view message) const;
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level, std::string_view message) const;
    void Clear() { m_entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> m_entries;
};

} // namespace hs
