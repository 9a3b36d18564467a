#pragma once
// A drop-down list. Its caption label (child "Label" unless "caption" names another)
// shows the selected option; a press opens the option list above everything else (its
// own canvas at PopupSortingOrder) and a press on an option selects it; a press
// anywhere else closes the list.
//
// Selection: SetValue clamps the index to the options and notifies onValueChanged only
// when the clamped index differs from the current one. ClearOptions empties the list and
// resets the selection to the first option without notifying.
//
// JSON: {"type": "Dropdown", "options": ["a", "b"], "value": 0, "interactable": true,
//        "caption": "Label", "itemHeight": 0 (0: the dropdown's own height),
//        "fontSize": 36, "maxVisibleItems": 6}
#include "platform/core/handle.h"
#include "platform/ui/button.h"

#include <string>
#include <vector>

namespace hs {

class Label;

class Dropdown : public UiElement, public PointerHandler {
public:
    static constexpr int PopupSortingOrder = 30000;

    Signal<int> onValueChanged;
    bool interactable = true;
    std::string captionPath = "Label";
    float itemHeight = 0;
    float fontSize = 36;
    int maxVisibleItems = 6;

    const std::vector<std::string>& Options() const { return m_options; }
    int OptionCount() const { return static_cast<int>(m_options.size()); }
    void ClearOptions();
    void AddOption(std::string text);
    void AddOptions(const std::vector<std::string>& texts);
    // Changes one option's text; out of range logs and does nothing.
    void SetOptionText(int index, std::string text);

    int Value() const { return m_value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void SetInteractable(bool on) { interactable = on; }
    bool IsInteractable() const;

    // The option list.
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_popup); }
    // The object of option i in the open list (tests); null when closed.
    GameObject* PopupItem(int index) const;

    void OnPointerClick(const PointerEventData&) override;
    unsigned HandledPointerEvents() const override { return PointerClickEvent; }
    void Awake() override;
    void OnDisable() override;
    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "Dropdown"; }

private:
    void RefreshCaption();
    std::vector<std::string> m_options;
    int m_value = 0;
    Handle<GameObject> m_popup;
};

} // namespace hs
