/*
 * Shows a heroine's photos as a snapping list in which only the selected cell is visible.
 * PhotoScrollView owns the items and keeps the selected index in the context its cells read; a
 * change of selection redraws the list. Each PhotoCell requests its picture through the resource
 * loader and sets its colour and hint only when the answer arrives. An item with a hint counts as
 * locked and shows the locked picture.
 */
#include "ui/RolesUIPhotoAlbum.h"

#include "platform/app/engine_services.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "data/DRLoveTitle.h"
#include "player/Rows.h"
#include "ui/AffectionText.h"

#include <fmt/core.h>

namespace hs {

std::string LockedPhotoTips(int level) {
    // Photo i opens when her affection level reaches i: name that level by its title.
    if (const DRLoveTitle* title = FindRow<DRLoveTitle>(level))
        return fmt::format("未解锁\n解锁条件：关系达到“{0}”", title->TitleName());
    return "未解锁\n还没有解锁它的方法";  // beyond the last title: her level never gets there
}

PhotoItemData::PhotoItemData(std::string message, int lockLevel) : m_ImagePath(std::move(message)) {
    // An empty m_tips is what marks a photo as open for PhotoCell::UpdateContent: -1 leaves it
    // empty, 3 fills in the hint for level 3.
    if (lockLevel > 0) m_tips = LockedPhotoTips(lockLevel);
}

// ---- the view ------------------------------------------------------------------

void PhotoScrollView::Awake() {
    ListView::Awake();
    // The album needs to hear where a drag or a scroll comes to rest.
    snap = true;
    onSettled.AddListener([this](int index) { UpdateSelection(index); });
}

void PhotoScrollView::UpdateData(std::vector<PhotoItemData> list) {
    items = std::move(list);
    SetCount(static_cast<int>(items.size()));
    ScrollToIndex(0, ScrollSeconds, Ease::OutCubic, 0);
    // UpdateSelection does not redraw when index 0 is already selected, so the new items are drawn
    // explicitly here.
    Redraw();
}

void PhotoScrollView::UpdateSelection(int index) {
    if (index == context.SelectedIndex) return;
    context.SelectedIndex = index;
    Redraw();
}

void PhotoScrollView::SelectCell(int index) {
    if (index < 0 || index >= static_cast<int>(items.size()) || index == context.SelectedIndex) return;
    // Selecting before scrolling means that when the scroll settles on this same index, the
    // listener finds it already selected and does nothing.
    UpdateSelection(index);
    ScrollToIndex(index, ScrollSeconds, Ease::OutCubic, 0);
}

// ---- a cell --------------------------------------------------------------------

void PhotoCell::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "m_image", m_imagePathPart, "PhotoCell");
    fields::ReadString(fields, "m_tips", m_tipsPart, "PhotoCell");
}

void PhotoCell::Initialize() {
    GameObject& root = gameObject();
    m_image = FindPart<Image>(root, m_imagePathPart);
    m_tips = FindPart<Label>(root, m_tipsPart);
    // Keeps the layout's own text from showing until the first picture has loaded.
    if (m_tips) m_tips->SetText("");
}

void PhotoCell::UpdateContent(const PhotoItemData& item) {
    // Only a locked photo carries a hint.
    m_imagePath = item.m_tips.empty() ? item.m_ImagePath : LockedPicture;
    // Numbers the requests so that late answers can be told apart: if the cell moves on to another
    // photo while request 1 is running, m_request is 2 and the first answer is dropped.
    const std::uint64_t request = ++m_request;
    std::string assetName = fmt::format("Assets/Res/Img/{0}.png", m_imagePath);
    ResourceLoader* loader = engine().resources.get();
    if (!loader) {
        OnLoaded(false, assetName, "no resource loader", item.m_tips);
        return;
    }
    loader->LoadBytes(assetName, 0, [self = Handle<PhotoCell>(this), request, assetName, tips = item.m_tips](bool ok, std::string, std::string error) {
        // The cell may be gone, or showing another photo by now.
        PhotoCell* cell = self.get();
        if (!cell || request != cell->m_request) return;
        cell->OnLoaded(ok, assetName, error, tips);
    });
}

void PhotoCell::OnLoaded(bool ok, const std::string& assetName, const std::string& error, const std::string& tips) {
    if (!ok) {
        Log::Error("Load sprite failed, name={0} errmsg={1}", assetName, error);
        if (m_image) m_image->SetAlpha(0);
        if (m_tips) m_tips->SetText("");
        return;
    }
    // The loaded bytes are not passed on; success only clears the way for SetSprite, which takes
    // the path. m_imagePath still belongs to this answer because outdated ones were dropped.
    if (m_image) m_image->SetSprite(m_imagePath, {0, 0});
    const PhotoContext* ctx = GetContext();
    // Judged when the picture arrives, not when it was requested, so a selection changed in
    // between is respected. Testing Index() >= 0 keeps a cell with a negative index from matching
    // a negative SelectedIndex.
    const bool selected = ctx && Index() >= 0 && Index() == ctx->SelectedIndex;
    if (m_image) m_image->SetColor(selected ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0});
    if (m_tips) m_tips->SetText(selected ? tips : std::string());
}

// Only records the position; the cell's look depends on the selection, not on where it stands.
void PhotoCell::UpdatePosition(float normalizedPosition, float) { currentPosition = normalizedPosition; }

} // namespace hs
