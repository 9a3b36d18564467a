/*
 * Opens, stacks, closes and reuses UI forms that are built from JSON layouts. An open request
 * either takes a closed instance from the pool at once, or waits in m_loading until the loader's
 * callback reaches OnLoaded; both paths end in OpenInstance. Each group keeps its forms front to
 * back, and Refresh turns that order into depth, cover and pause calls on the logics. Closing
 * takes a form out of its group and queues it, and the next Update recycles it into the pool. The
 * hooks run form code that may open, close or destroy forms, so state is checked again after them.
 */
#include "platform/services/ui_form_manager.h"

#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hs {

// ---- UIFormLogic -------------------------------------------------------------

void UIFormLogic::SetVisible(bool on) {
    // m_visible records the wish even when the object is already in that state; SetActive is
    // called only on a real change.
    m_visible = on;
    if (gameObject().ActiveSelf() != on) gameObject().SetActive(on);
}

void UIFormLogic::OnOpen(const UserData&) {
    m_available = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool, const UserData&) {
    // A closed form is hidden: what it had running on its root stops, as hiding does
    // on other engines. Routines a derived OnClose starts after this call go on.
    engine().routines.StopAll(gameObject().GetLifetime());
    engine().tweens.KillAll(gameObject().GetLifetime());
    SetVisible(false);
    m_available = false;
}

void UIFormLogic::OnPause() { SetVisible(false); }

void UIFormLogic::OnResume() { SetVisible(true); }

void UIFormLogic::OnDestroy() {
    // m_form is already null when the manager went first, because its destructor clears it; the
    // destroyed object then has no one to tell.
    if (m_form && m_form->m_manager) m_form->m_manager->FormObjectDestroyed(m_form);
    m_form = nullptr;
}

// ---- UIGroup -----------------------------------------------------------------

UIForm* UIGroup::GetUIForm(int serialId) const {
    // Only open forms sit in m_forms, so the serial id of a closed form finds nothing here.
    for (UIForm* f : m_forms)
        if (f->m_serialId == serialId) return f;
    return nullptr;
}

UIForm* UIGroup::GetUIForm(const std::string& assetName) const {
    // With several instances of one asset open, the one nearest the front of the group wins.
    for (UIForm* f : m_forms)
        if (f->m_assetName == assetName) return f;
    return nullptr;
}

std::vector<UIForm*> UIGroup::GetUIForms(const std::string& assetName) const {
    std::vector<UIForm*> v;
    for (UIForm* f : m_forms)
        if (f->m_assetName == assetName) v.push_back(f);
    return v;
}

void UIGroup::Remove(UIForm* form) {
    auto it = std::find(m_forms.begin(), m_forms.end(), form);
    // Leaving early for a form that is not in the group keeps the cover and pause hooks from
    // running for it.
    if (it == m_forms.end()) return;
    m_forms.erase(it);
    // A form leaving its group ends covered and paused, so its next open starts clean.
    UIFormLogic* logic = form->Logic();
    if (!form->m_covered) {
        form->m_covered = true;
        if (logic) logic->OnCover();
    }
    if (!form->m_paused) {
        form->m_paused = true;
        if (logic) logic->OnPause();
    }
}

// Walks the group front to back and calls a hook only where a flag changes, so repeated calls with
// nothing changed send only depth updates. Example with A, B, C from the front, where B pauses
// what it covers: depths are 3, 2, 1; A is revealed, B is covered but still running, C is covered
// and paused.
void UIGroup::Refresh() {
    bool pause = false, cover = false;
    int depth = UIFormCount();
    // A hook below may close or open forms: walk a copy and skip what left the group.
    const std::vector<UIForm*> forms = m_forms;
    for (UIForm* f : forms) {
        // A hook run for an earlier form may have closed this one or moved it to another group
        // since the copy was made.
        if (f->m_group != this || !f->m_open) continue;
        UIFormLogic* logic = f->Logic();
        f->m_depthInGroup = depth;
        if (logic) logic->OnDepthChanged(m_depth, depth);
        --depth;
        // Some form nearer the front pauses what lies under it, so this one and all behind it are
        // both covered and paused.
        if (pause) {
            if (!f->m_covered) { f->m_covered = true; if (logic) logic->OnCover(); }
            if (!f->m_paused) { f->m_paused = true; if (logic) logic->OnPause(); }
            continue;
        }
        if (f->m_paused) { f->m_paused = false; if (logic) logic->OnResume(); }
        // Set only after this form has been resumed: the flag acts on the forms behind it, not on
        // itself.
        if (f->m_pauseCovered) pause = true;
        if (cover) {
            if (!f->m_covered) { f->m_covered = true; if (logic) logic->OnCover(); }
        } else {
            if (f->m_covered) { f->m_covered = false; if (logic) logic->OnReveal(); }
            // The first form that is not paused is the uncovered one; every later form in the walk
            // counts as covered.
            cover = true;
        }
    }
}

// ---- UIFormManager -----------------------------------------------------------

UIFormManager::UIFormManager(EngineServices& engine) : m_engine(engine) {
    // The callback holds a handle tied to m_life rather than a bare pointer, so a phase that runs
    // after the manager is gone does nothing.
    engine.AddPhase(FramePhase::Forms, [self = Handle<UIFormManager>(this, m_life)](float dt, float rdt) {
        if (UIFormManager* m = self.get()) m->Update(dt, rdt);
    });
}

UIFormManager::~UIFormManager() {
    // The world outlives the services: cut the logics' way back to this manager.
    for (auto& r : m_records)
        if (UIFormLogic* l = r->Logic()) l->m_form = nullptr;
    // The second loop also covers records whose logic is already gone.
    for (auto& r : m_records) r->m_manager = nullptr;
}

void UIFormManager::SetGroupHelper(GroupHelper helper) {
    m_groupHelper = std::move(helper);
    if (!m_groupHelper) return;
    // Groups made before the helper was set get it now; groups added later get it in AddUIGroup.
    for (auto& g : m_groups)
        if (g->m_object) m_groupHelper(*g->m_object, g->m_depth);
}

GameObject* UIFormManager::Root() {
    if (!m_root) {
        m_root = m_engine.world.CreateObject("UI Form Instances", nullptr, &m_engine.world.Persistent());
    }
    return m_root.get();
}

UIGroup* UIFormManager::GetUIGroup(const std::string& name) const {
    for (auto& g : m_groups)
        if (g->m_name == name) return g.get();
    return nullptr;
}

std::vector<UIGroup*> UIFormManager::GetAllUIGroups() const {
    std::vector<UIGroup*> v;
    for (auto& g : m_groups) v.push_back(g.get());
    return v;
}

// Names are the only key for groups, so an empty or repeated name is refused with false and the
// existing group stays as it was.
bool UIFormManager::AddUIGroup(const std::string& name, int depth) {
    if (name.empty()) {
        Log::Error("UI group name is invalid.");
        return false;
    }
    if (HasUIGroup(name)) {
        Log::Error("UI group '{0}' is already exist.", name);
        return false;
    }
    auto g = std::make_unique<UIGroup>();
    g->m_name = name;
    g->m_depth = depth;
    g->m_object = m_engine.world.CreateObject("UI Group - " + name, Root());
    if (m_groupHelper) m_groupHelper(*g->m_object, depth);
    m_groups.push_back(std::move(g));
    return true;
}

void UIFormManager::SetUIGroupDepth(const std::string& name, int depth) {
    UIGroup* g = GetUIGroup(name);
    if (!g) {
        Log::Error("UI group '{0}' is not exist.", name);
        return;
    }
    g->m_depth = depth;
    if (m_groupHelper && g->m_object) m_groupHelper(*g->m_object, depth);
    // The forms' own places do not change, but Refresh passes the new group depth to each of them
    // through OnDepthChanged.
    g->Refresh();
}

int UIFormManager::OpenUIForm(const std::string& assetName, const std::string& groupName, int priority,
                              bool pauseCovered, UserData userData) {
    // Filled in before the checks so that Fail can report the whole request. Its serial id is
    // still 0 there, the same value the caller gets back.
    Loading request{0, assetName, groupName, pauseCovered, std::move(userData), m_clock};
    if (assetName.empty()) {
        Fail(request, "UI form asset name is invalid.");
        return 0;
    }
    UIGroup* group = GetUIGroup(groupName);
    if (!group) {
        Fail(request, fmt::format("UI group '{0}' is not exist.", groupName));
        return 0;
    }
    request.serialId = ++m_serial;
    // A pooled instance opens inside this call: OnOpen has run before the id is returned, priority
    // plays no part, and the reported duration is 0.
    if (UIForm* pooled = TakeFromPool(assetName)) {
        OpenInstance(pooled, request.serialId, group, pauseCovered, request.userData, 0);
        return request.serialId;
    }
    // Copied out first, because the request is moved into m_loading on the next line. The entry is
    // stored before the loader is called, so OnLoaded can find it however early the callback
    // comes.
    const int serialId = request.serialId;
    m_loading.push_back(std::move(request));
    m_engine.resources->LoadBytes(assetName, priority,
        [self = Handle<UIFormManager>(this, m_life), serialId](bool ok, std::string bytes, std::string error) {
            if (UIFormManager* m = self.get()) m->OnLoaded(serialId, ok, bytes, error);
        });
    return serialId;
}

UIForm* UIFormManager::TakeFromPool(const std::string& assetName) {
    for (auto it = m_pool.begin(); it != m_pool.end(); ++it) {
        UIForm* f = *it;
        // Matched by asset name alone, so an instance last shown in one group may be reused in
        // another.
        if (f->m_assetName == assetName && f->Alive()) {
            m_pool.erase(it);
            return f;
        }
    }
    return nullptr;
}

void UIFormManager::Fail(const Loading& l, const std::string& message) {
    Log::Error("Open UI form failure, asset name '{0}', error message '{1}'.", l.assetName, message);
    auto e = std::make_unique<OpenUIFormFailureEventArgs>();
    e->SerialId = l.serialId;
    e->UIFormAssetName = l.assetName;
    e->UIGroupName = l.groupName;
    e->PauseCoveredUIForm = l.pauseCovered;
    e->ErrorMessage = message;
    e->UserData = l.userData;
    m_engine.events.Fire(this, std::move(e));
}

void UIFormManager::OnLoaded(int serialId, bool ok, const std::string& bytes, const std::string& error) {
    auto it = std::find_if(m_loading.begin(), m_loading.end(), [&](const Loading& l) { return l.serialId == serialId; });
    if (it == m_loading.end()) {
        // Closed while loading: nothing to show.
        m_releaseOnLoad.erase(std::remove(m_releaseOnLoad.begin(), m_releaseOnLoad.end(), serialId), m_releaseOnLoad.end());
        return;
    }
    // Taken out of m_loading before anything else, so the id no longer counts as loading by the
    // time a failure is reported or the form's hooks run.
    Loading l = std::move(*it);
    m_loading.erase(it);
    if (!ok) {
        Fail(l, error);
        return;
    }
    // The request keeps only the group's name, so the group is looked up again when the bytes
    // arrive.
    UIGroup* group = GetUIGroup(l.groupName);
    if (!group) {
        Fail(l, fmt::format("UI group '{0}' is not exist.", l.groupName));
        return;
    }
    // The false argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // below together with valid JSON that is not an object.
    nlohmann::json node = nlohmann::json::parse(bytes, nullptr, false);
    if (node.is_discarded() || !node.is_object()) {
        Fail(l, fmt::format("UI form asset '{0}' is not a valid layout.", l.assetName));
        return;
    }
    GameObject* obj = m_engine.world.Instantiate(node, group->m_object);
    if (!obj) {
        Fail(l, fmt::format("UI form asset '{0}' is not a valid layout.", l.assetName));
        return;
    }
    auto* logic = obj->GetComponent<UIFormLogic>();
    if (!logic) {
        // The object was already built under the group, so it has to be destroyed here or it would
        // stay there without a record.
        m_engine.world.Destroy(obj);
        Fail(l, "UI form logic is invalid.");
        return;
    }
    auto rec = std::make_unique<UIForm>();
    rec->m_assetName = l.assetName;
    rec->m_object = obj;
    rec->m_logic = logic;
    rec->m_manager = this;
    // Record and logic point at each other; through this link OnDestroy reports back to the
    // manager.
    logic->m_form = rec.get();
    UIForm* form = rec.get();
    // m_records owns the record, while groups, pool and recycle queue hold plain pointers to it.
    // Moving the unique_ptr does not move the record, so form stays valid.
    m_records.push_back(std::move(rec));
    // m_clock advances once per Update by real time, so the duration is a sum of whole frames: a
    // request made at 10.0 and loaded at 10.5 reports 0.5.
    OpenInstance(form, l.serialId, group, l.pauseCovered, l.userData, static_cast<float>(m_clock - l.requestedAt));
}

// Shared last step for new and pooled forms. The order matters: flags are set first, OnInit runs
// once in an instance's life, the form joins its group before OnOpen, and Refresh then settles
// depth and cover for the whole group before the success event is fired.
void UIFormManager::OpenInstance(UIForm* form, int serialId, UIGroup* group, bool pauseCovered,
                                 const UserData& userData, float duration) {
    GameObject* obj = form->Handle();
    if (obj->Parent() != group->m_object) obj->SetParent(group->m_object, false);
    obj->SetAsLastSibling();
    form->m_serialId = serialId;
    form->m_group = group;
    form->m_pauseCovered = pauseCovered;
    form->m_depthInGroup = 0;
    // On top and in view: nothing to reveal or resume right after opening.
    form->m_paused = false;
    form->m_covered = false;
    form->m_open = true;
    UIFormLogic* logic = form->Logic();
    if (!form->m_inited) {
        form->m_inited = true;
        logic->OnInit(userData);
    }
    group->Add(form);
    // The logic is asked for again rather than reusing the pointer from above, since OnInit runs
    // form code in between.
    if (form->Logic()) form->Logic()->OnOpen(userData);
    group->Refresh();
    auto e = std::make_unique<OpenUIFormSuccessEventArgs>();
    e->UIForm = form;
    e->Duration = duration;
    e->UserData = userData;
    m_engine.events.Fire(this, std::move(e));
}

bool UIFormManager::IsLoadingUIForm(int serialId) const {
    return std::any_of(m_loading.begin(), m_loading.end(), [&](const Loading& l) { return l.serialId == serialId; });
}

bool UIFormManager::IsLoadingUIForm(const std::string& assetName) const {
    return std::any_of(m_loading.begin(), m_loading.end(), [&](const Loading& l) { return l.assetName == assetName; });
}

UIForm* UIFormManager::GetUIForm(int serialId) const {
    for (auto& g : m_groups)
        if (UIForm* f = g->GetUIForm(serialId)) return f;
    return nullptr;
}

UIForm* UIFormManager::GetUIForm(const std::string& assetName) const {
    for (auto& g : m_groups)
        if (UIForm* f = g->GetUIForm(assetName)) return f;
    return nullptr;
}

std::vector<UIForm*> UIFormManager::GetUIForms(const std::string& assetName) const {
    std::vector<UIForm*> v;
    for (auto& g : m_groups) {
        auto part = g->GetUIForms(assetName);
        v.insert(v.end(), part.begin(), part.end());
    }
    return v;
}

std::vector<UIForm*> UIFormManager::GetAllLoadedUIForms() const {
    std::vector<UIForm*> v;
    for (auto& g : m_groups) v.insert(v.end(), g->m_forms.begin(), g->m_forms.end());
    return v;
}

std::vector<int> UIFormManager::GetAllLoadingUIFormSerialIds() const {
    std::vector<int> v;
    for (const auto& l : m_loading) v.push_back(l.serialId);
    return v;
}

bool UIFormManager::IsValidUIForm(const UIForm* form) const {
    // A pooled or queued form fails on m_open, so a pointer kept from before the close is not
    // taken for an open form.
    return form && form->m_open && form->Alive() && form->m_manager == this;
}

// Closing a form that is still loading only drops the request: no hook runs and no event is fired,
// and the loader's later callback finds no entry and ends there.
void UIFormManager::CloseUIForm(int serialId, UserData userData) {
    if (IsLoadingUIForm(serialId)) {
        m_releaseOnLoad.push_back(serialId);
        m_loading.erase(std::remove_if(m_loading.begin(), m_loading.end(),
                                       [&](const Loading& l) { return l.serialId == serialId; }),
                        m_loading.end());
        return;
    }
    UIForm* f = GetUIForm(serialId);
    if (!f) {
        Log::Warning("Can not find UI form '{0}'.", serialId);
        return;
    }
    CloseUIForm(f, std::move(userData));
}

// Hooks come in the order OnCover, OnPause, OnClose, the first two only if not already in effect.
// The form has left the group by then, so the Refresh afterwards reveals and resumes what it had
// covered.
void UIFormManager::CloseUIForm(UIForm* form, UserData userData) {
    if (!form || !form->m_open || form->m_manager != this) {
        Log::Warning("UI form is invalid.");
        return;
    }
    UIGroup* group = form->m_group;
    group->Remove(form);
    form->m_open = false;
    if (UIFormLogic* l = form->Logic()) l->OnClose(false, userData);
    group->Refresh();
    auto e = std::make_unique<CloseUIFormCompleteEventArgs>();
    e->SerialId = form->m_serialId;
    e->UIFormAssetName = form->m_assetName;
    e->UIGroup = group;
    e->UserData = std::move(userData);
    m_engine.events.Fire(this, std::move(e));
    // Pooling waits for the next Update, so OnRecycle does not run in the middle of the code that
    // asked for the close.
    m_recycleQueue.push_back(form);
}

void UIFormManager::CloseAllLoadedUIForms(UserData userData) {
    // GetAllLoadedUIForms returns a copy, so closing does not disturb the walk; the m_open test
    // skips forms that an earlier form's hooks closed meanwhile.
    for (UIForm* f : GetAllLoadedUIForms())
        if (f->m_open) CloseUIForm(f, userData);
}

void UIFormManager::CloseAllLoadingUIForms() {
    for (const auto& l : m_loading) m_releaseOnLoad.push_back(l.serialId);
    m_loading.clear();
}

// Moves the form to the front of its group: with A, B, C open, refocusing C gives C, A, B with
// depths 3, 2, 1. Refresh comes before OnRefocus, so the form is already revealed and resumed when
// it is told.
void UIFormManager::RefocusUIForm(UIForm* form, UserData userData) {
    if (!IsValidUIForm(form)) {
        Log::Warning("UI form is invalid.");
        return;
    }
    UIGroup* g = form->m_group;
    auto it = std::find(g->m_forms.begin(), g->m_forms.end(), form);
    g->m_forms.erase(it);
    g->m_forms.insert(g->m_forms.begin(), form);
    g->Refresh();
    if (UIFormLogic* l = form->Logic()) l->OnRefocus(userData);
}

// Counts closed instances, including those still waiting for recycling. TakeFromPool sees only
// m_pool, so an instance closed since the last Update is counted here but cannot be reused yet.
int UIFormManager::PooledCount(const std::string& assetName) const {
    int n = 0;
    for (UIForm* f : m_pool)
        if (f->m_assetName == assetName && f->Alive()) ++n;
    for (UIForm* f : m_recycleQueue)
        if (f->m_assetName == assetName && f->Alive() && !f->m_open) ++n;
    return n;
}

int UIFormManager::InstanceCount() const {
    int n = 0;
    for (auto& r : m_records)
        if (r->Alive()) ++n;
    return n;
}

// Called from the logic's OnDestroy when the object goes away without a close. Every list that
// could hand the form out again drops it; an open form leaves its group without hooks of its own
// or a close event, and the others are refreshed. The record itself stays in m_records.
void UIFormManager::FormObjectDestroyed(UIForm* form) {
    form->m_destroyed = true;
    m_pool.erase(std::remove(m_pool.begin(), m_pool.end(), form), m_pool.end());
    m_recycleQueue.erase(std::remove(m_recycleQueue.begin(), m_recycleQueue.end(), form), m_recycleQueue.end());
    if (form->m_open && form->m_group) {
        UIGroup* g = form->m_group;
        g->m_forms.erase(std::remove(g->m_forms.begin(), g->m_forms.end(), form), g->m_forms.end());
        form->m_open = false;
        g->Refresh();
    }
}

void UIFormManager::Update(float elapseSeconds, float realElapseSeconds) {
    m_clock += realElapseSeconds;
    if (!m_recycleQueue.empty()) {
        std::vector<UIForm*> q;
        // Swapped out so that forms closed by an OnRecycle hook land in the fresh queue and wait
        // for the next frame.
        q.swap(m_recycleQueue);
        for (UIForm* f : q) {
            // Reopened before its recycle turn: it is in use again.
            if (f->m_open || !f->Alive()) continue;
            if (UIFormLogic* l = f->Logic()) l->OnRecycle();
            // OnRecycle may have destroyed or reopened the form, so both are checked again before
            // it enters the pool.
            if (f->Alive() && !f->m_open) {
                if (GameObject* o = f->Handle(); o && o->ActiveSelf()) o->SetActive(false);
                m_pool.push_back(f);
            }
        }
    }
    // Walked by index because a form's OnUpdate may add a group and make the vector reallocate;
    // the group itself stays put behind its unique_ptr.
    for (std::size_t gi = 0; gi < m_groups.size(); ++gi) {
        UIGroup* g = m_groups[gi].get();
        // A copy, since OnUpdate may open or close forms. One opened in this same group waits for
        // the next frame; one closed earlier in the pass is skipped by the test below, as are
        // paused forms, while forms that are merely covered still update.
        const std::vector<UIForm*> forms = g->m_forms;
        for (UIForm* f : forms) {
            if (f->m_group != g || !f->m_open || f->m_paused) continue;
            if (UIFormLogic* l = f->Logic()) l->OnUpdate(elapseSeconds, realElapseSeconds);
        }
    }
}

} // namespace hs
