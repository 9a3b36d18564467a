/*
 * Fills the two scrolling lists of the diary: chapter cells that can be picked and plain text
 * cells. Initialize looks up a cell's parts and notes its starting x, after which UpdateContent
 * and UpdatePosition may run again and again on the same cell with other items. Chapter cells
 * share a context that holds the selected index and the click callback.
 */
#include "ui/DiaryUILists.h"

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/image.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/style.h"

namespace hs {
namespace {

// The view puts a cell where it belongs; ours sit one unit to the right of that (of the
// template's place, not of the last one, or the cells would creep with every scroll).
float BaseX(Component& cell) {
    auto* rt = cell.gameObject().GetComponent<RectTransform>();
    return rt ? rt->anchoredPosition.x : 0;
}
void NudgeRight(Component& cell, float baseX) {
    if (auto* rt = cell.gameObject().GetComponent<RectTransform>()) rt->anchoredPosition.x = baseX + 1;
}

} // namespace

// Each new list selects index 1 and starts a scroll to it lasting ScrollSeconds, before the
// contents are handed over. The list is taken by value and moved on, so a caller can give its own
// away without a copy.
void DiaryTextScrollView::UpdateData(std::vector<diary::ItemData> list) {
    UpdateSelection(1);
    ScrollToIndex(1, ScrollSeconds, Ease::InOutQuint, 0.5f);
    UpdateContents(std::move(list));
}

// ---- chapter cell ----------------------------------------------------------------

void DiaryChapterCell::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "message", m_messagePath, "DiaryChapterCell");
}

void DiaryChapterCell::Initialize() {
    GameObject& root = gameObject();
    // Must be read before the first UpdatePosition, which already shifts x. With a base of 10 each
    // pass gives 11, however often it runs.
    m_baseX = BaseX(*this);
    message = FindPart<Label>(root, m_messagePath);
    image = root.GetComponent<Image>();
    button = root.GetComponent<Button>();
    if (!button) {
        Log::Error("DiaryChapterCell '{0}' has no Button.", root.Path());
        return;
    }
    // The chapter id, index and context are read at the time of the click, so a cell that has
    // since been given another item reports the new one.
    button->onClick.AddListener([this] {
        const DiaryChapterContext* ctx = GetContext();
        if (ctx && ctx->OnCellClicked) ctx->OnCellClicked(m_chapterId, Index());
    });
}

void DiaryChapterCell::UpdateContent(const DiaryChapterItemData& item) {
    if (message) message->SetText(item.Message);
    // Stored before the image check, so that a cell without an image still reports the right
    // chapter.
    m_chapterId = item.ChapterId;
    if (!image) return;
    const DiaryChapterContext* ctx = GetContext();
    const bool selected = ctx && Index() == ctx->SelectedIndex;
    // Colour is set for both states on each update; otherwise a cell reused for another chapter
    // would keep the look of the previous one. Without a context the cell counts as unselected.
    image->SetColor(Color{1, 1, 1, selected ? 1.0f : UnselectedAlpha});
    // The edge marks the open chapter too, where the layout draws one.
    if (image->borderWidth > 0) image->borderColor = selected ? style::Gold : style::Rgb(0xB9A7E6, 0.6f);
}

void DiaryChapterCell::UpdatePosition(float normalizedPosition, float localPosition) {
    // The base class places the cell first and the shift follows, so the final x is the one set
    // here.
    ListCell::UpdatePosition(normalizedPosition, localPosition);
    NudgeRight(*this, m_baseX);
}

// ---- text cell ---------------------------------------------------------------------

void DiaryTextCell::Load(const nlohmann::json& fields) {
    fields::ReadString(fields, "message", m_messagePath, "DiaryTextCell");
}

void DiaryTextCell::Initialize() {
    m_baseX = BaseX(*this);
    message = FindPart<Label>(gameObject(), m_messagePath);
}

void DiaryTextCell::UpdateContent(const diary::ItemData& item) {
    if (message) message->SetText(item.Message);
}

void DiaryTextCell::UpdatePosition(float normalizedPosition, float localPosition) {
    ListCell::UpdatePosition(normalizedPosition, localPosition);
    NudgeRight(*this, m_baseX);
}

} // namespace hs
