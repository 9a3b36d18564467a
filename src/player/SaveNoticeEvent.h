#pragma once
// What the save-archive component tells the player: a save that failed or works again,
// a damaged slot or slot list it dealt with. Fired once per event on the game's bus;
// the shell shows each as a dialog when a screen is up.
#include "platform/core/event_bus.h"

#include <cstddef>
#include <string>

namespace hs {

enum class SaveNoticeKind {
    SaveFailed,      // a write failed; the old file is whole, the next change tries again
    SaveWorksAgain,  // the first write that worked after a failed one
    SlotRestarted,   // a slot's file could not be read: the slot starts from the opening story
    SlotMended,      // a slot's file was read in part; the rest is at its defaults
    ListRebuilt,     // the slot list was unusable and was made again from the slot files
    ListFound,       // the slot list was missing and was made again from the slot files
};

struct SaveNoticeEvent : EventOf<SaveNoticeEvent> {
    SaveNoticeKind m_Kind;
    std::string m_SlotName;   // the slot meant, if any ("" for the slot list)
    std::string m_KeptAside;  // file name of the untouched original kept aside, or ""
    std::size_t m_Count;      // slots in the list after a rebuild
    SaveNoticeEvent(SaveNoticeKind kind, std::string slotName, std::string keptAside, std::size_t count = 0)
        : m_Kind(kind), m_SlotName(std::move(slotName)), m_KeptAside(std::move(keptAside)), m_Count(count) {}
};

} // namespace hs
