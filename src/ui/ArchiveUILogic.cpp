/*
 * Turns the archive's slot records into a sorted column of reusable list entries. The core is
 * flushList: it copies the records, sorts them through the comparer and CompareCultureText, then
 * fills entries taken from m_made, asking Spawn for more when those run out. OnInit has to find
 * the content object before the first flushList, which does nothing without it. Later runs come
 * from ArchiveAddEvent. m_made is the state the methods share, and an entry's active flag tells
 * whether it is shown or pooled.
 */
#include "ui/ArchiveUILogic.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/find_part.h"
#include "platform/ui/json_fields.h"
#include "player/ArchiveComponent.h"
#include "shell/GameEntry.h"
#include "shell/GameEvents.h"
#include "shell/UIExtension.h"
#include "shell/UISoundId.h"
#include "ui/ArchiveSlot.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace hs {
namespace {

// Next code point of UTF-8 text; a broken byte stands for itself.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // The caller must pass i below s.size(). The lead byte gives the number of continuation bytes:
    // E5 B9 B4 has two, so 0x5 grows to 0x179 and then to 0x5E74, and i moves on by 3.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is read as a single byte, so the loop below can't
    // index past the end.
    if (i + static_cast<std::size_t>(extra) >= s.size()) extra = 0;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // Setting extra to 0 ends the loop and also makes the step below a single byte, so the
        // byte that didn't fit is read again as a start of its own.
        if ((c & 0xC0) != 0x80) { extra = 0; cp = b; break; }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The order our culture sorts text in: spaces, then punctuation and symbols (in the
// usual collation order, so ':' comes before '/' and both before digits), digits, letters
// with case folded, then everything else by code point.
struct Weight {
    int group;
    std::uint32_t primary;
    std::uint32_t tertiary;  // lower case before upper case
    auto operator<=>(const Weight&) const = default;
};

// Examples: ':' gives {1, 4, 0} and '/' gives {1, 18, 0}, their places in kPunctuation; '7' gives
// {2, 7, 0}; 'b' and 'B' give {3, 1, 0} and {3, 1, 1}, which differ only in case. Reordering
// kPunctuation changes the sort.
Weight WeightOf(char32_t c) {
    static constexpr std::string_view kPunctuation = "_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$";
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000) return {0, static_cast<std::uint32_t>(c), 0};
    if (c < 0x80) {
        if (auto at = kPunctuation.find(static_cast<char>(c)); at != std::string_view::npos)
            return {1, static_cast<std::uint32_t>(at), 0};
        if (c >= '0' && c <= '9') return {2, static_cast<std::uint32_t>(c - '0'), 0};
        if (c >= 'a' && c <= 'z') return {3, static_cast<std::uint32_t>(c - 'a'), 0};
        if (c >= 'A' && c <= 'Z') return {3, static_cast<std::uint32_t>(c - 'A'), 1};
        // The 100 puts these after the punctuation, whose places run from 0 to 31.
        return {1, 100 + static_cast<std::uint32_t>(c), 0};  // control characters
    }
    return {4, static_cast<std::uint32_t>(c), 0};
}

} // namespace

int ArchiveUILogic::CompareCultureText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    const std::string_view x = *a, y = *b;
    // Primary and group differences decide first, over the whole text; case only after.
    int tertiary = 0;
    std::size_t i = 0, j = 0;
    // Each side keeps its own index, because matching characters may take different numbers of
    // bytes. "2024/1/10" against "2024/1/9" is settled at '1' against '9' and gives -1.
    while (i < x.size() && j < y.size()) {
        const Weight wx = WeightOf(NextCodePoint(x, i));
        const Weight wy = WeightOf(NextCodePoint(y, j));
        if (std::tie(wx.group, wx.primary) != std::tie(wy.group, wy.primary))
            return std::tie(wx.group, wx.primary) < std::tie(wy.group, wy.primary) ? -1 : 1;
        // Only the first case difference is kept, and a later primary difference overrules it:
        // "ab" against "Aa" notes -1 at the first letter, then returns 1 because b comes after a.
        if (tertiary == 0 && wx.tertiary != wy.tertiary) tertiary = wx.tertiary < wy.tertiary ? -1 : 1;
    }
    // With all shared positions equal in group and primary, the longer text goes after its own
    // prefix, whatever the case difference noted so far.
    if (i < x.size()) return 1;
    if (j < y.size()) return -1;
    if (tertiary != 0) return tertiary;
    // Different bytes can still carry equal weights, such as a lone broken byte E5 and a properly
    // encoded U+00E5. The byte comparison separates them, so 0 means identical texts.
    return x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
}

// Equal texts give 1 in both directions, so operator() is false both ways and the sort sees them
// as equivalent. Returning -1 for a tie would break the strict ordering std::stable_sort requires.
int ArchiveUILogic::OrderByUpdateTimeComparer::Compare(const ArchiveBaseInfo& x, const ArchiveBaseInfo& y) const {
    return CompareCultureText(x.SaveTime, y.SaveTime) <= 0 ? 1 : -1;
}

void ArchiveUILogic::Load(const nlohmann::json& fields) {
    const std::string where = "ArchiveUILogic";
    fields::ReadString(fields, "m_content", m_contentPath, where);
    fields::ReadString(fields, "m_addBtn", m_addBtnPath, where);
    fields::ReadString(fields, "m_emptyTips", m_emptyTipsPath, where);
    if (auto it = fields.find("m_archiveSlotPrefab"); it != fields.end()) {
        if (it->is_object())
            m_archiveSlotPrefab = *it;
        else
            Log::Warning("{0}: field '{1}' is not {2}; the default is kept.", where, "m_archiveSlotPrefab", "a template node");
    }
}

void ArchiveUILogic::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    GameObject& root = gameObject();
    m_content = FindPartObject(root, m_contentPath);
    m_addBtn = FindPart<Button>(root, m_addBtnPath);
    if (!m_emptyTipsPath.empty()) m_emptyTips = FindPartObject(root, m_emptyTipsPath);
    if (!m_archiveSlotPrefab.is_object()) Log::Error("ArchiveUI has no slot template.");

    flushList();
    m_subs.Bind(&engine().events);
    m_subs.On<ArchiveAddEvent>([this](const void*, const ArchiveAddEvent&) { flushList(); });
    if (m_addBtn)
        m_addBtn->onClick.AddListener([this] {
            PlayUISound(UISoundId::Click);
            UIExtension::OpenUIForm(GameEntry::UI(), UIFormId::ArchiveCreateUI, m_procedureLogin);
        });
}

void ArchiveUILogic::OnClose(bool isShutdown, const UserData& userData) {
    m_procedureLogin = nullptr;
    UGuiForm::OnClose(isShutdown, userData);
}

void ArchiveUILogic::flushList() {
    if (!m_content) return;
    // Entries gone with their objects are forgotten; the others go back to the pool.
    std::erase_if(m_made, [](const Handle<GameObject>& e) { return !e || e->IsDestroyed(); });
    // Everything is hidden first and only what is needed is shown again: with five entries made
    // and three slots, the last two stay hidden as the pool.
    for (const Handle<GameObject>& entry : m_made) entry->SetActive(false);

    const ArchiveComponent* archive = GameEntry::Archive();
    if (!archive) {
        Log::Warning("ArchiveUI: no save-archive component.");
        return;
    }
    // The sort works on copies, so the archive's own order is untouched. Slots with equal time
    // texts keep that order, since the sort is stable.
    std::vector<ArchiveBaseInfo> slots;
    slots.reserve(archive->m_archiveInfo.Datas.Count());
    for (const auto& [key, info] : archive->m_archiveInfo.Datas) slots.push_back(info);
    std::stable_sort(slots.begin(), slots.end(), OrderByUpdateTimeComparer{});
    if (m_emptyTips) m_emptyTips->SetActive(slots.empty());

    std::size_t next = 0;  // m_made is kept in list order, so reuse walks it from the front
    for (const ArchiveBaseInfo& slot : slots) {
        // Spawn appends to m_made, so a new entry lands at index next and the two stay in step.
        GameObject* entry = next < m_made.size() ? m_made[next].get() : Spawn();
        if (!entry) return;
        ++next;
        entry->SetParent(m_content, false);
        // Moving each entry to the end in turn makes the child order equal the sorted order, which
        // both the layout and Entries depend on.
        entry->SetAsLastSibling();
        entry->SetActive(true);
        if (ArchiveSlot* s = entry->GetComponent<ArchiveSlot>())
            s->SetArchiveInfo(slot.Name.value_or(""), slot.SaveTime.value_or(""));
        else
            Log::Error("ArchiveUI: the slot template has no ArchiveSlot.");
    }
}

// Returns null without a template object or when instantiation fails; flushList then stops adding
// entries. A new entry is recorded in m_made at once, so the next rebuild can reuse it.
GameObject* ArchiveUILogic::Spawn() {
    if (!m_archiveSlotPrefab.is_object()) return nullptr;
    GameObject* entry = engine().world.Instantiate(m_archiveSlotPrefab, m_content);
    if (!entry) return nullptr;
    m_made.emplace_back(entry);
    return entry;
}

// Reads the content's children rather than m_made, so the result follows the order on screen.
// Children without an ArchiveSlot are left out.
std::vector<GameObject*> ArchiveUILogic::Entries() const {
    std::vector<GameObject*> out;
    if (!m_content) return out;
    for (const auto& child : m_content->Children())
        if (child->ActiveSelf() && !child->IsDestroyed() && child->GetComponent<ArchiveSlot>()) out.push_back(child.get());
    return out;
}

std::size_t ArchiveUILogic::PooledCount() const {
    std::size_t n = 0;
    for (const Handle<GameObject>& entry : m_made)
        if (entry && !entry->ActiveSelf()) ++n;
    return n;
}

} // namespace hs
