#pragma once
// The list of save slots: one header per slot, keyed by the slot name, in creation order.
#include "platform/services/settings.h"
#include "player/ModelLink.h"
#include "player/OrderedDict.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace hs {

struct ArchiveBaseInfo {
    std::optional<std::string> Name;      // the slot name, equal to its key
    std::optional<std::string> FilePath;  // never set
    std::optional<std::string> SaveTime;  // local creation time, "2025/3/7 9:05:03"

    ArchiveBaseInfo() = default;
    // Name and the current local time.
    explicit ArchiveBaseInfo(std::string name);

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("Name", s.Name);
        v("FilePath", s.FilePath);
        v("SaveTime", s.SaveTime);
    }
    friend bool operator==(const ArchiveBaseInfo&, const ArchiveBaseInfo&) = default;
};

struct ArchiveInfo {
    OrderedDict<ArchiveBaseInfo> Datas;

    ArchiveInfo() = default;

    // Adds a slot and writes the slot list; false, with nothing changed or written,
    // when the name is taken. Text that is not UTF-8 is mended first (U+FFFD), so
    // the name in the list is the name that reaches the file.
    bool AddNewArchive(std::string_view name);
    // The slot whose name looks the same as `name` (equal in SlotNameForm: outer space
    // trimmed, NFC), or nullptr. Slots kept from before keep their names and files.
    const ArchiveBaseInfo* FindLookAlike(std::string_view name) const;

    void Changed() const { m_link.Changed(); }
    ModelLink m_link;  // bound by ArchiveComponent to its list's file

    template <class Self, class V>
    static void Fields(Self& s, V& v) {
        v("Datas", s.Datas);
    }
    friend bool operator==(const ArchiveInfo&, const ArchiveInfo&) = default;
};

// The general date-and-time text of the game's culture (zh-CN): short date, a space,
// long time, e.g. "2025/3/7 9:05:03".
std::string FormatSaveTime(std::time_t when);

template <> const ObjectType& ObjectTypeOf<ArchiveBaseInfo>();
template <> const ObjectType& ObjectTypeOf<ArchiveInfo>();

} // namespace hs
