#pragma once
// The diary's two recycling lists: the chapters of a volume (a press picks one) and the
// lines of the chosen chapter's text. Both views take their layout settings from the
// form ("cellSize", "spacing", "paddingHead", "paddingTail"); setting PaddingTop,
// PaddingBottom or Spacing lays the view out again.
//
// Chapter cell template: root with an Image (its background), a Button and
// {"type": "DiaryChapterCell", "message": "Text"}. Text cell: {"type": "DiaryTextCell",
// "message": "Text"}.
#include "platform/ui/list_view.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hs {

class Button;
class Image;
class Label;

struct DiaryChapterItemData {
    std::int32_t ChapterId = 0;
    std::string Message;  // the chapter's name
};

struct DiaryChapterContext {
    std::int32_t SelectedIndex = -1;
    std::function<void(int chapterId, int index)> OnCellClicked;
};

namespace diary {
// One line of diary text.
struct ItemData {
    std::string Message;
};
struct Context {
    std::int32_t SelectedIndex = -1;
};
} // namespace diary

// Layout properties shared by both views.
template <typename Item, typename Ctx>
class DiaryListView : public ListViewOf<Item, Ctx> {
public:
    float PaddingTop() const { return this->paddingHead; }
    float PaddingBottom() const { return this->paddingTail; }
    float Spacing() const { return this->spacing; }
    void SetPaddingTop(float v) { this->paddingHead = v; this->Relayout(); }
    void SetPaddingBottom(float v) { this->paddingTail = v; this->Relayout(); }
    void SetSpacing(float v) { this->spacing = v; this->Relayout(); }

    // Stores the index and redraws when it differs.
    void UpdateSelection(int index) {
        if (index == this->context.SelectedIndex) return;
        this->context.SelectedIndex = index;
        this->Refresh();
    }
};

class DiaryChapterScrollView : public DiaryListView<DiaryChapterItemData, DiaryChapterContext> {
public:
    void OnCellClicked(std::function<void(int chapterId, int index)> callback) { context.OnCellClicked = std::move(callback); }
    void UpdateData(std::vector<DiaryChapterItemData> list) { UpdateContents(std::move(list)); }
    const char* TypeName() const override { return "DiaryChapterScrollView"; }
};

class DiaryTextScrollView : public DiaryListView<diary::ItemData, diary::Context> {
public:
    static constexpr float ScrollSeconds = 0.3f;
    // Selects line 1 and scrolls it to the middle, then shows the lines.
    void UpdateData(std::vector<diary::ItemData> list);
    const char* TypeName() const override { return "DiaryTextScrollView"; }
};

class DiaryChapterCell : public ListCellOf<DiaryChapterItemData, DiaryChapterContext> {
public:
    static constexpr float UnselectedAlpha = 180.0f / 255.0f;

    int ChapterId() const { return m_chapterId; }
    Label* MessageText() const { return message; }
    Image* Background() const { return image; }

    void Initialize() override;
    void UpdateContent(const DiaryChapterItemData& item) override;
    void UpdatePosition(float normalizedPosition, float localPosition) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "DiaryChapterCell"; }

private:
    std::string m_messagePath = "Text";
    Label* message = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    std::int32_t m_chapterId = 0;
    float m_baseX = 0;
};

class DiaryTextCell : public ListCellOf<diary::ItemData, diary::Context> {
public:
    Label* MessageText() const { return message; }

    void Initialize() override;
    void UpdateContent(const diary::ItemData& item) override;
    void UpdatePosition(float normalizedPosition, float localPosition) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "DiaryTextCell"; }

private:
    std::string m_messagePath = "Text";
    Label* message = nullptr;
    float m_baseX = 0;
};

} // namespace hs
