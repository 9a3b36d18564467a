#pragma once
// The photo album of the roles screen: one heroine's photos, one shown at a time.
// A locked photo comes as the picture "black"; the cell shows it as LockedPicture, a framed
// padlock in the album's own style, and, while it is the selected one, a hint with the
// affection that unlocks it. Previous / next step through the photos; a drag
// on the album settles on a photo and selects it. The cells never move: the selected
// photo is drawn opaque and every other cell transparent.
//
// The view is a horizontal ListView that snaps ({"type": "PhotoScrollView",
// "vertical": false, "snap": true, "cellSize": ..., "cell": {...}}); its cell template's
// root carries {"type": "PhotoCell", "m_image": "Photo", "m_tips": "Tips"}.
#include "platform/ui/list_view.h"

#include <cstdint>
#include <string>

namespace hs {

class Image;
class Label;

struct PhotoItemData {
    std::string m_ImagePath;  // picture name
    std::string m_tips;       // lock hint; empty for an unlocked photo

    PhotoItemData() = default;
    // lockLevel -1 for an unlocked photo; above 0 the hint names affection lockLevel x 10.
    PhotoItemData(std::string message, int lockLevel);
};

struct PhotoContext {
    std::int32_t SelectedIndex = -1;
};

class PhotoScrollView : public ListViewOf<PhotoItemData, PhotoContext> {
public:
    static constexpr float ScrollSeconds = 0.35f;

    // New photos: back to the first over 0.35 s (the scroller then reports it selected).
    void UpdateData(std::vector<PhotoItemData> list);
    void UpdateSelection(int index);
    void SelectCell(int index);
    void SelectNextCell() { SelectCell(context.SelectedIndex + 1); }
    void SelectPrevCell() { SelectCell(context.SelectedIndex - 1); }
    // Content update of every visible cell (their pictures load again).
    void Redraw() { Refresh(); }

    void Awake() override;
    const char* TypeName() const override { return "PhotoScrollView"; }
};

class PhotoCell : public ListCellOf<PhotoItemData, PhotoContext> {
public:
    static constexpr const char* LockedPicture = "photo_locked";

    Image* PhotoImage() const { return m_image; }
    Label* TipsText() const { return m_tips; }
    const std::string& ImagePath() const { return m_imagePath; }
    float CurrentPosition() const { return currentPosition; }

    void Initialize() override;
    void UpdateContent(const PhotoItemData& item) override;
    // Only remembers where the view would put the cell.
    void UpdatePosition(float normalizedPosition, float localPosition) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "PhotoCell"; }

private:
    void OnLoaded(bool ok, const std::string& assetName, const std::string& error, const std::string& tips);

    std::string m_imagePathPart = "Photo", m_tipsPart = "Tips";
    Image* m_image = nullptr;
    Label* m_tips = nullptr;
    std::string m_imagePath;
    float currentPosition = 0;
    // Each content update asks anew; an answer to an older request is dropped.
    std::uint64_t m_request = 0;
};

} // namespace hs
