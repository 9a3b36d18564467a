/*
 * Declares the messages by which scenes, menus and mini games tell each other what happened. Each
 * type passes itself to EventOf, which sets it apart on the bus, and an event without fields says
 * all by its type. Data is stored by value, so an event does not depend on its sender's variables.
 * Including StoryEvents.h makes the story's own events available here too.
 */
#pragma once
// The game's own events. Each is made fresh for one firing and owned by the bus.
#include "platform/core/event_bus.h"
#include "player/StoryBase.h"
#include "player/StoryEvents.h"  // ChapterComplateEvent, VolumeComplateEvent

#include <cstdint>
#include <string>

namespace hs {

struct ArchiveAddEvent : EventOf<ArchiveAddEvent> {};

struct ArchiveChoiceEvent : EventOf<ArchiveChoiceEvent> {
    std::string m_ArchiveName;
    // Taken by value and moved in, so the event owns its text.
    explicit ArchiveChoiceEvent(std::string archiveName) : m_ArchiveName(std::move(archiveName)) {}
};

struct ArchiveReturnEvent : EventOf<ArchiveReturnEvent> {};

struct LoadingUpdateEvent : EventOf<LoadingUpdateEvent> {
    float m_Progress;
    explicit LoadingUpdateEvent(float progress) : m_Progress(progress) {}
};

struct LoadingCompleteEvent : EventOf<LoadingCompleteEvent> {};

struct MiniGameStartEvent : EventOf<MiniGameStartEvent> {
    std::string m_MiniGameName;
    explicit MiniGameStartEvent(std::string name) : m_MiniGameName(std::move(name)) {}
};

struct ReturnMainSceneEvent : EventOf<ReturnMainSceneEvent> {};

struct LinkGameOverEvent : EventOf<LinkGameOverEvent> {
    std::int32_t m_Score;
    explicit LinkGameOverEvent(std::int32_t score) : m_Score(score) {}
};

struct LinkGameAgainEvent : EventOf<LinkGameAgainEvent> {};

struct BubbleGameOverEvent : EventOf<BubbleGameOverEvent> {
    std::int32_t m_Score;
    explicit BubbleGameOverEvent(std::int32_t score) : m_Score(score) {}
};

struct BubbleGameAgainEvent : EventOf<BubbleGameAgainEvent> {};

struct StoryDialogEndEvent : EventOf<StoryDialogEndEvent> {
    std::int32_t m_Volume, m_Chapter, m_Segment;
    // Three numbers of one type: a swapped argument still compiles, so keep to volume, chapter,
    // segment, the order StoryBase uses.
    StoryDialogEndEvent(std::int32_t volume, std::int32_t chapter, std::int32_t segment)
        : m_Volume(volume), m_Chapter(chapter), m_Segment(segment) {}
};

} // namespace hs
