#pragma once
// The save-slot list (ArchiveUI): one entry per slot, newest creation text first, and an
// add button that opens the new-slot form. The list is built at set-up and rebuilt for
// every ArchiveAddEvent; opening the form again shows the list as it was.
//
// Layout: {"type": "ArchiveUILogic", "m_content": "Panel/List/Content",
//          "m_addBtn": "Panel/AddBtn", "m_archiveSlotPrefab": {template node},
//          "m_emptyTips": "Panel/Empty"} (optional: shown while there is no slot)
// The content lays its children out in child order (a VerticalLayout); the template's
// root carries an ArchiveSlot.
#include "platform/core/event_bus.h"
#include "platform/core/handle.h"
#include "player/ArchiveInfo.h"
#include "shell/UGuiForm.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace hs {

class Button;
class ProcedureLogin;

class ArchiveUILogic : public UGuiForm {
public:
    // Newest first by the SaveTime texts, compared as texts (not as times) in the order of
    // the game's culture.
    struct OrderByUpdateTimeComparer {
        // 1 when x goes after y (x's text is less than or equal to y's), else -1.
        int Compare(const ArchiveBaseInfo& x, const ArchiveBaseInfo& y) const;
        bool operator()(const ArchiveBaseInfo& x, const ArchiveBaseInfo& y) const { return Compare(x, y) < 0; }
    };
    // The culture's string comparison for save-time texts: < 0, 0 or > 0. Absent sorts first.
    static int CompareCultureText(const std::optional<std::string>& a, const std::optional<std::string>& b);

    void flushList();

    GameObject* Content() const { return m_content; }
    Button* AddButton() const { return m_addBtn; }
    // The entries in view, in list order.
    std::vector<GameObject*> Entries() const;
    // Hidden entries waiting for reuse.
    std::size_t PooledCount() const;

    void OnInit(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void Load(const nlohmann::json& fields) override;
    const char* TypeName() const override { return "ArchiveUILogic"; }

private:
    GameObject* Spawn();

    std::string m_contentPath = "Panel/List/Content";
    std::string m_addBtnPath = "Panel/AddBtn";
    std::string m_emptyTipsPath;
    nlohmann::json m_archiveSlotPrefab;

    GameObject* m_content = nullptr;
    Button* m_addBtn = nullptr;
    GameObject* m_emptyTips = nullptr;
    ProcedureLogin* m_procedureLogin = nullptr;  // never set; the new-slot form gets none
    // Entries this list made (shown or pooled); the pool is the hidden ones.
    std::vector<Handle<GameObject>> m_made;
    // Removed when the instance goes (the form manager may destroy pooled instances).
    Subscriptions m_subs;
};

} // namespace hs
