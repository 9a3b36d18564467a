#pragma once
// The events the story model fires itself; the story engine answers them.
#include "platform/core/event_bus.h"
#include "player/StoryBase.h"

namespace hs {

struct ChapterComplateEvent : EventOf<ChapterComplateEvent> {
    StoryBase m_StoryBase;
    explicit ChapterComplateEvent(StoryBase storyBase) : m_StoryBase(storyBase) {}
};

struct VolumeComplateEvent : EventOf<VolumeComplateEvent> {
    StoryBase m_StoryBase;
    explicit VolumeComplateEvent(StoryBase storyBase) : m_StoryBase(storyBase) {}
};

} // namespace hs
