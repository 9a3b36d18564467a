#pragma once
// UI form manager: named UI groups with depths, forms opened by asset name, an
// instance pool, and the form logic's calls in the order screens rely on.
//
// A form asset is a JSON template node (see world.h); its root carries one component
// derived from UIFormLogic, created by type name through the world's registry.
// Opening is asynchronous: the layout is read through the resource loader and the
// form appears at the start of a later frame (OnInit once per instance, then OnOpen),
// followed by OpenUIFormSuccessEventArgs on the bus. A closed form waits hidden in the
// pool (OnRecycle in the next forms step) and the next open of the same asset reuses
// it at once, without loading.
//
// Stacking in a group: the newest form is on top. Walking from the top down, a form
// that asks to pause covered forms pauses every form below it (OnCover + OnPause,
// hidden); every form below the top one is covered (OnCover). When the form over them
// goes, they are revealed (OnReveal) and resumed (OnResume, shown again). Every form
// gets OnDepthChanged(group depth, place) with place = number of forms for the top
// one down to 1 for the bottom one.
#include "platform/app/engine_services.h"
#include "platform/core/handle.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace hs {

class UIFormManager;
class UIGroup;
class UIForm;

// What a form is opened with: anything copyable. A pointer keeps its identity so a
// procedure can recognise its own form (`e.UserData == this`).
class UserData {
public:
    UserData() = default;
    UserData(std::nullptr_t) {}  // NOLINT: implicit on purpose
    template <typename T>
    UserData(T* p) : m_value(p), m_pointer(p) {}  // NOLINT: implicit on purpose
    template <typename T, typename = std::enable_if_t<!std::is_pointer_v<std::decay_t<T>> &&
                                                      !std::is_same_v<std::decay_t<T>, UserData> &&
                                                      !std::is_same_v<std::decay_t<T>, std::nullptr_t>>>
    UserData(T&& v) : m_value(std::forward<T>(v)) {}  // NOLINT: implicit on purpose

    bool HasValue() const { return m_value.has_value(); }
    // The held value when it is exactly a T, else nullptr.
    template <typename T>
    const T* As() const { return std::any_cast<T>(&m_value); }
    template <typename T>
    T* AsMutable() { return std::any_cast<T>(&m_value); }
    const void* Pointer() const { return m_pointer; }
    bool operator==(const void* p) const { return m_pointer != nullptr && m_pointer == p; }

private:
    std::any m_value;
    const void* m_pointer = nullptr;
};

// Base of every form logic. The defaults show the form on open and resume and hide
// it on close and pause; closing also stops the routines and tweens owned by the form's
// root object. Derived logics call them as part of their own.
class UIFormLogic : public Component {
public:
    UIForm* Form() const { return m_form; }
    bool Available() const { return m_available; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);

    virtual void OnInit(const UserData& userData) {}
    virtual void OnRecycle() {}
    virtual void OnOpen(const UserData& userData);
    virtual void OnClose(bool isShutdown, const UserData& userData);
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const UserData& userData) {}
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {}

    void OnDestroy() override;

private:
    friend class UIFormManager;
    UIForm* m_form = nullptr;
    bool m_available = false;
    bool m_visible = false;
};

// One form instance: the manager's record of it. Records live as long as the manager,
// so a pointer carried by an event never dangles; Logic() is null once the form's
// object is gone.
class UIForm {
public:
    int SerialId() const { return m_serialId; }
    const std::string& UIFormAssetName() const { return m_assetName; }
    UIGroup* Group() const { return m_group; }
    int DepthInUIGroup() const { return m_depthInGroup; }
    bool PauseCoveredUIForm() const { return m_pauseCovered; }
    GameObject* Handle() const { return Alive() ? m_object.get() : nullptr; }
    UIFormLogic* Logic() const { return Alive() ? m_logic : nullptr; }
    bool IsOpen() const { return m_open; }

private:
    friend class UIFormManager;
    friend class UIGroup;
    friend class UIFormLogic;
    int m_serialId = 0;
    std::string m_assetName;
    UIGroup* m_group = nullptr;
    int m_depthInGroup = 0;
    bool m_pauseCovered = false;
    hs::Handle<GameObject, Empties::OnDestroy> m_object;
    UIFormLogic* m_logic = nullptr;  // a component of m_object: lives as long
    bool m_destroyed = false;
    bool Alive() const { return !m_destroyed && m_object; }
    bool m_open = false;     // in a group
    bool m_inited = false;
    bool m_paused = false, m_covered = false;
    UIFormManager* m_manager = nullptr;
};

class UIGroup {
public:
    const std::string& Name() const { return m_name; }
    int Depth() const { return m_depth; }
    GameObject* Handle() const { return m_object; }
    int UIFormCount() const { return static_cast<int>(m_forms.size()); }
    // The top form, or null.
    UIForm* CurrentUIForm() const { return m_forms.empty() ? nullptr : m_forms.front(); }
    // Forms from the top down.
    const std::vector<UIForm*>& Forms() const { return m_forms; }
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(const std::string& assetName) const { return GetUIForm(assetName) != nullptr; }
    UIForm* GetUIForm(int serialId) const;
    UIForm* GetUIForm(const std::string& assetName) const;
    std::vector<UIForm*> GetUIForms(const std::string& assetName) const;

private:
    friend class UIFormManager;
    void Add(UIForm* form) { m_forms.insert(m_forms.begin(), form); }
    void Remove(UIForm* form);
    void Refresh();

    std::string m_name;
    int m_depth = 0;
    GameObject* m_object = nullptr;
    std::vector<UIForm*> m_forms;  // front = top
};

struct OpenUIFormSuccessEventArgs : EventOf<OpenUIFormSuccessEventArgs> {
    hs::UIForm* UIForm = nullptr;
    float Duration = 0;  // seconds between the request and the open
    hs::UserData UserData;
};

struct OpenUIFormFailureEventArgs : EventOf<OpenUIFormFailureEventArgs> {
    int SerialId = 0;
    std::string UIFormAssetName;
    std::string UIGroupName;
    bool PauseCoveredUIForm = false;
    std::string ErrorMessage;
    hs::UserData UserData;
};

struct CloseUIFormCompleteEventArgs : EventOf<CloseUIFormCompleteEventArgs> {
    int SerialId = 0;
    std::string UIFormAssetName;
    hs::UIGroup* UIGroup = nullptr;
    hs::UserData UserData;
};

class UIFormManager : public Service {
public:
    // Adds its forms step (recycling, then OnUpdate of every unpaused form) to the
    // engine's Forms phase. Group objects live under "UI Form Instances" in the
    // persistent scene.
    explicit UIFormManager(EngineServices& engine);
    ~UIFormManager() override;

    // Called for each group's object when the group is made and when its depth changes
    // (the game gives it a sorting canvas there).
    using GroupHelper = std::function<void(GameObject& groupObject, int depth)>;
    void SetGroupHelper(GroupHelper helper);
    // The object the group objects hang under (made on first use).
    GameObject* Root();

    bool HasUIGroup(const std::string& name) const { return GetUIGroup(name) != nullptr; }
    UIGroup* GetUIGroup(const std::string& name) const;
    std::vector<UIGroup*> GetAllUIGroups() const;
    // False (and an error) when the name is empty or taken.
    bool AddUIGroup(const std::string& name, int depth = 0);
    void SetUIGroupDepth(const std::string& name, int depth);

    // Serial id of the opening form (> 0), or 0 when the request is refused (unknown
    // group, empty asset name), with an error in the log and a failure event.
    int OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName, int priority = 0,
                   bool pauseCoveredUIForm = false, UserData userData = {});

    bool IsLoadingUIForm(int serialId) const;
    bool IsLoadingUIForm(const std::string& assetName) const;
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(const std::string& assetName) const { return GetUIForm(assetName) != nullptr; }
    UIForm* GetUIForm(int serialId) const;
    UIForm* GetUIForm(const std::string& assetName) const;
    std::vector<UIForm*> GetUIForms(const std::string& assetName) const;
    std::vector<UIForm*> GetAllLoadedUIForms() const;
    std::vector<int> GetAllLoadingUIFormSerialIds() const;
    // A form that is open now (not closed, not destroyed).
    bool IsValidUIForm(const UIForm* form) const;

    // Closing a loading form drops it when it arrives; closing an unknown id logs a warning.
    void CloseUIForm(int serialId, UserData userData = {});
    void CloseUIForm(UIForm* form, UserData userData = {});
    void CloseAllLoadedUIForms(UserData userData = {});
    void CloseAllLoadingUIForms();
    // Brings an open form to the top of its group; OnRefocus.
    void RefocusUIForm(UIForm* form, UserData userData = {});

    // Instances waiting in the pool for an asset (tests, tools).
    int PooledCount(const std::string& assetName) const;
    int InstanceCount() const;

    // The forms step; the engine calls it in the Forms phase.
    void Update(float elapseSeconds, float realElapseSeconds);

private:
    struct Loading {
        int serialId;
        std::string assetName;
        std::string groupName;
        bool pauseCovered;
        UserData userData;
        double requestedAt;
    };
    friend class UIFormLogic;
    void OnLoaded(int serialId, bool ok, const std::string& bytes, const std::string& error);
    void Fail(const Loading& l, const std::string& message);
    void OpenInstance(UIForm* form, int serialId, UIGroup* group, bool pauseCovered, const UserData& userData,
                      float duration);
    void FormObjectDestroyed(UIForm* form);
    UIForm* TakeFromPool(const std::string& assetName);

    EngineServices& m_engine;
    GroupHelper m_groupHelper;
    Handle<GameObject, Empties::OnDestroy> m_root;
    std::vector<std::unique_ptr<UIGroup>> m_groups;
    std::vector<std::unique_ptr<UIForm>> m_records;  // every instance ever made
    std::vector<Loading> m_loading;
    std::vector<int> m_releaseOnLoad;                // closed while loading
    std::vector<UIForm*> m_recycleQueue;
    std::vector<UIForm*> m_pool;                     // closed, recycled, waiting
    int m_serial = 0;
    double m_clock = 0;  // real seconds, for Duration
    Lifetime m_life = std::make_shared<int>(0);  // last: ends first as the manager goes
};

} // namespace hs
