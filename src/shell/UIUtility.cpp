/*
 * Keeps at most one open window per name and moves it between two maps: OpenUI takes an instance
 * from the pool or builds one from its layout, and CloseUI deactivates it and puts it back.
 * Showing and hiding is a separate matter that only changes the canvas group of an open window.
 * The maps hold handles, so a window destroyed elsewhere reads as null.
 */
#include "shell/UIUtility.h"

#include "platform/core/log.h"
#include "platform/services/resource_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <nlohmann/json.hpp>

namespace hs {

// Made on first use and again if it was destroyed. The windows were its children, so the records
// of both maps are dropped with it.
GameObject* UIUtility::Canvas() {
    if (!m_canvas) {
        m_canvas = m_engine.world.CreateObject("UIUtility Canvas", nullptr, &m_engine.world.Persistent());
        m_canvas->AddComponent<hs::Canvas>();
        m_open.clear();
        m_pool.clear();
    }
    return m_canvas.get();
}

GameObject* UIUtility::Get(const std::string& name) const {
    auto it = m_open.find(name);
    return it == m_open.end() ? nullptr : it->second.get();
}

int UIUtility::PooledCount(const std::string& name) const {
    auto it = m_pool.find(name);
    if (it == m_pool.end()) return 0;
    int n = 0;
    // Handles of destroyed windows stay in the list until OpenUI pops them, so its size may exceed
    // this count.
    for (const auto& e : it->second)
        if (e) ++n;
    return n;
}

GameObject* UIUtility::OpenUI(const std::string& name) {
    if (GameObject* open = Get(name)) return open;
    // Must run before the pool reference below is taken: remaking the canvas clears m_pool and
    // would leave that reference dangling.
    GameObject* parent = Canvas();
    GameObject* obj = nullptr;
    auto& pool = m_pool[name];
    // The window closed last is reused first; dead handles are discarded on the way.
    while (!pool.empty() && !obj) {
        obj = pool.back().get();
        pool.pop_back();
    }
    if (!obj) {
        const std::string asset = "Assets/Res/Prefabs/UI/" + name + ".json";
        std::string bytes, error;
        if (!m_engine.resources->ReadNow(asset, bytes, error)) {
            Log::Error("Can not load UI window '{0}': {1}", name, error);
            return nullptr;
        }
        const nlohmann::json node = nlohmann::json::parse(bytes, nullptr, false);
        if (node.is_discarded() || !node.is_object()) {
            Log::Error("Can not load UI window '{0}': '{1}' is not a layout.", name, asset);
            return nullptr;
        }
        obj = m_engine.world.Instantiate(node, parent);
        if (!obj) return nullptr;
    }
    obj->SetActive(true);
    m_open[name] = obj;
    return obj;
}

GameObject* UIUtility::OpenUIAt(const std::string& name, Vec2 position) {
    GameObject* obj = OpenUI(name);
    if (!obj) return nullptr;
    if (auto* rt = obj->GetComponent<RectTransform>()) rt->anchoredPosition = position;
    else obj->SetPosition(position);
    return obj;
}

void UIUtility::CloseUI(const std::string& name) {
    GameObject* obj = Get(name);
    m_open.erase(name);
    if (!obj) return;
    obj->SetActive(false);
    m_pool[name].push_back(obj);
}

void UIUtility::CloseAll() {
    std::vector<std::string> names;
    for (const auto& [n, e] : m_open) names.push_back(n);
    // Walks a copy of the names because CloseUI erases from m_open.
    for (const auto& n : names) CloseUI(n);
}

void UIUtility::SetShown(GameObject* window, bool shown) {
    if (!window) return;
    auto* g = window->GetComponent<CanvasGroup>();
    if (!g) g = window->AddComponent<CanvasGroup>();
    g->alpha = shown ? 1.0f : 0.0f;
    g->interactable = shown;
    g->blocksRaycasts = shown;
}

void UIUtility::ShowUI(const std::string& name) { SetShown(OpenUI(name), true); }

// Uses Get, not OpenUI, so hiding a window that is not open does not create it.
void UIUtility::HideUI(const std::string& name) { SetShown(Get(name), false); }

void UIUtility::OnlyShowUI(const std::string& name) {
    for (const auto& [n, e] : m_open) SetShown(Get(n), false);
    ShowUI(name);
}

} // namespace hs
