/*
 * Typed lookups that share one template: it asks the store for the table of a row class, then that
 * table for the row with the id. A table the store does not have gives nullptr, or an empty list
 * for the volumes, so callers must check the pointer but can loop over the list directly.
 */
#include "data/StoryTables.h"

namespace hs {
namespace {

template <class T>
const T* Row(const DataTableStore& store, int id) {
    const DataTable<T>* table = store.GetDataTable<T>();
    return table ? table->GetDataRow(id) : nullptr;
}

} // namespace

const DRStoryVolume* GetStoryVolume(const DataTableStore& store, int id) { return Row<DRStoryVolume>(store, id); }
const DRStoryChapter* GetStoryChapter(const DataTableStore& store, int id) { return Row<DRStoryChapter>(store, id); }
const DRStorySegment* GetStorySegment(const DataTableStore& store, int id) { return Row<DRStorySegment>(store, id); }
const DRStoryDialog* GetStoryDialog(const DataTableStore& store, int id) { return Row<DRStoryDialog>(store, id); }
const DRGirl* GetGirl(const DataTableStore& store, int id) { return Row<DRGirl>(store, id); }
const DRLoveTitle* GetLoveTitle(const DataTableStore& store, int level) { return Row<DRLoveTitle>(store, level); }
const DRLevelExp* GetLevelExp(const DataTableStore& store, int level) { return Row<DRLevelExp>(store, level); }

const std::vector<const DRStoryVolume*>& GetAllStoryVolumes(const DataTableStore& store) {
    // The function returns a reference, so the empty answer must outlive the call.
    static const std::vector<const DRStoryVolume*> none;
    const DataTable<DRStoryVolume>* table = store.GetDataTable<DRStoryVolume>();
    return table ? table->GetAllDataRows() : none;
}

} // namespace hs
