/*
 * Stamps slot headers with local time and files them under exact names; AddNewArchive never
 * consults FindLookAlike, so a caller that wants to refuse names that merely look equal has to ask
 * that first.
 */
#include "player/ArchiveInfo.h"

#include "platform/services/data_table_store.h"
#include "player/SlotNameForm.h"

#include <fmt/core.h>

namespace hs {

std::string FormatSaveTime(std::time_t when) {
    std::tm tm{};
#if defined(_WIN32)
    localtime_s(&tm, &when);
#else
    localtime_r(&when, &tm);
#endif
    return fmt::format("{0}/{1}/{2} {3}:{4:02}:{5:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

ArchiveBaseInfo::ArchiveBaseInfo(std::string name) : Name(std::move(name)), SaveTime(FormatSaveTime(std::time(nullptr))) {}

bool ArchiveInfo::AddNewArchive(std::string_view name) {
    std::string key = IsValidUtf8(name) ? std::string(name) : ToValidUtf8(name);
    if (Datas.ContainsKey(key)) return false;
    // Built while key still holds its text; the move below would otherwise leave the header
    // without its name.
    ArchiveBaseInfo info(key);
    Datas.Add(std::move(key), std::move(info));
    Changed();
    return true;
}

const ArchiveBaseInfo* ArchiveInfo::FindLookAlike(std::string_view name) const {
    const std::string form = SlotNameForm(name);
    // When several keys share the form, the first in list order is returned.
    for (const auto& [key, header] : Datas)
        if (SlotNameForm(key) == form) return &header;
    return nullptr;
}

} // namespace hs
