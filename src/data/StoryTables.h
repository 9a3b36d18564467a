#pragma once
// Lookups of the story and character rows, and the fixed ids of the story.
// Every lookup answers nullptr when the table was never loaded or has no such row.
#include "data/DRGirl.h"
#include "data/DRLevelExp.h"
#include "data/DRLoveTitle.h"
#include "data/DRStoryChapter.h"
#include "data/DRStoryDialog.h"
#include "data/DRStorySegment.h"
#include "data/DRStoryVolume.h"

#include <cstdint>
#include <vector>

namespace hs {

namespace StoryIds {
// The opening story a new save plays first.
inline constexpr std::int32_t OpeningVolumeId = 0;
inline constexpr std::int32_t OpeningChapterId = 10000;
inline constexpr std::int32_t OpeningSegmentId = 10000001;
// Where the regular story starts.
inline constexpr std::int32_t FirstVolumeId = 1;
inline constexpr std::int32_t FirstChapterId = 10001;
inline constexpr std::int32_t FirstSegmentId = 10001001;
} // namespace StoryIds

const DRStoryVolume* GetStoryVolume(const DataTableStore& store, int id);
const DRStoryChapter* GetStoryChapter(const DataTableStore& store, int id);
const DRStorySegment* GetStorySegment(const DataTableStore& store, int id);
const DRStoryDialog* GetStoryDialog(const DataTableStore& store, int id);
// All volumes in file order (the volume choosers list them so); empty when not loaded.
const std::vector<const DRStoryVolume*>& GetAllStoryVolumes(const DataTableStore& store);

const DRGirl* GetGirl(const DataTableStore& store, int id);
const DRLoveTitle* GetLoveTitle(const DataTableStore& store, int level);
const DRLevelExp* GetLevelExp(const DataTableStore& store, int level);

} // namespace hs
