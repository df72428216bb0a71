#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Kestrel::Engine {

class Collider;
class Component;
class GameObject;
class Object;
class Runtime;

// Calls the components' callbacks as the engine does (see Component) and destroys objects at the end
// of the frame. One per runtime. The per-frame passes allocate nothing once their lists have grown.
class Lifecycle {
public:
    explicit Lifecycle(Runtime& runtime);
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Brings every component of the object's hierarchy in line with where and how active it is:
    // recomputes the hierarchy's scene and active flags top down, then runs Awake, OnEnable and
    // OnDisable where they are due, parent first.
    void RefreshHierarchy(GameObject& top);
    void OnComponentAdded(Component& component);
    void SetEnabled(Component& component, bool enabled);

    void QueueDestroy(Object& object);
    void DestroyNow(Object& object);
    // Destroys a prototype tree or a tree that never entered a scene: no callbacks.
    void Discard(GameObject& top);

    // Frame passes.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroyQueue();
    // Frees what was destroyed; never while callbacks of the frame may still hold raw pointers.
    void FlushGraveyard();

    void BroadcastFocus(bool hasFocus);
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void SendTrigger(int kind, GameObject& target, Collider& other);

    // A component drops a callback it does not override.
    void DropMessage(Component& component, std::uint32_t message);

    std::size_t PendingDestroyCount() const { return destroyQueue_.size(); }

private:
    struct CallList {
        std::vector<Component*> items;
        std::int32_t Component::*index = nullptr;
        int iterating = 0;
        bool dirty = false;

        void Add(Component& component);
        void Remove(Component& component);
        void Compact();
    };

    static std::uint32_t ApplicationMask();
    void Activate(Component& component);
    void EnsureAwake(Component& component);
    void Refresh(Component& component);
    void Propagate(GameObject& top);
    void Finalize(GameObject& top);
    static void NotifyDestroying(Object& object) noexcept;
    void RunStarts();
    void RunList(CallList& list, void (Component::*callback)());
    void Broadcast(bool (*send)(Component&, bool), bool value);
    std::vector<std::shared_ptr<Component>>& ScratchComponents();
    void ReleaseScratch();
    void CollectComponents(GameObject& top, std::vector<std::shared_ptr<Component>>& out);

    Runtime& runtime_;
    CallList fixed_;
    CallList update_;
    CallList late_;
    CallList starts_;
    CallList application_;
    std::vector<std::shared_ptr<Object>> destroyQueue_;
    std::vector<std::shared_ptr<Object>> destroying_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    std::vector<std::shared_ptr<Object>> releasing_;
    bool flushing_ = false;
    std::deque<std::vector<std::shared_ptr<Component>>> scratch_;
    std::size_t scratchDepth_ = 0;
};

}  // namespace Kestrel::Engine
