#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/EventSystem.h"
#include "stages/CurrentStageProvider.h"
#include "ui/IWindowAddition.h"
#include "ui/routing/FocusHighlight.h"
#include "ui/routing/IEntityHolder.h"
#include "ui/routing/IRouterManager.h"

namespace Kestrel::Ui {
class BaseWindow;
}

namespace Cobbleton::Home {
class CarriageWindow;
}

namespace Cobbleton::Ui {

// A tappable element a route can lead to: registered under its name while its window is active
// and it is enabled; highlights itself and waits for the tap. Field: "Name".
class BaseRouter : public Kestrel::Engine::Component,
                   public Kestrel::Ui::IWindowAddition,
                   public Kestrel::Engine::IPointerClickHandler {
public:
    template <class Self>
    static void DeclareFields(Kestrel::Engine::FieldList<Self>& fields) {
        fields.Add("Name", &BaseRouter::name_);
    }

    // Without a focus highlight the router leads without one; off a stage the home look is not used.
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<IRouterManager>, Kestrel::Di::Optional<Stages::CurrentStageProvider>,
                            Kestrel::Di::Optional<IFocusHighlight>>;
    void Construct(std::shared_ptr<IRouterManager> routerManager,
                   std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider,
                   std::shared_ptr<IFocusHighlight> focusHighlight);

    virtual Kestrel::Task<void> Process(Kestrel::CancellationToken token);
    virtual void Hide();
    // The routing name (the component's own Name() is its object's).
    const std::string& RouterName() const { return name_; }
    // What the router manager holds of it.
    IRouter& AsRouter() { return target_; }
    void SetActive(bool isActive) override;
    void SetId(std::string id);
    void OnPointerClick(Kestrel::Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual Kestrel::Task<void> Highlight(Kestrel::CancellationToken token);
    virtual Kestrel::Task<void> ProcessInternal(Kestrel::CancellationToken token);
    void Register();
    void Unregister();

    std::shared_ptr<IRouterManager> routerManager_;
    std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider_;
    std::shared_ptr<IFocusHighlight> focusHighlight_;
    IFocusTarget* highlightTarget_ = nullptr;
    std::optional<Kestrel::CompletionSource<void>> clickPromise_;
    FocusVisual homeVisual_;

private:
    class Target final : public IRouter {
    public:
        explicit Target(BaseRouter& owner) : owner_(owner) {}
        std::string Name() const override { return owner_.name_; }
        const IEntityHolder* EntityHolder() const override { return dynamic_cast<const IEntityHolder*>(&owner_); }
        Kestrel::Task<void> Process(Kestrel::CancellationToken token) override { return owner_.Process(token); }
        void Hide() override { owner_.Hide(); }

    private:
        BaseRouter& owner_;
    };

    std::string name_;
    Target target_{*this};
};

// Done once its window is the top page: the tap opened it.
class WindowRouter : public BaseRouter {
protected:
    Kestrel::Task<void> ProcessInternal(Kestrel::CancellationToken token) override;
};

// The router of a carriage: before it highlights, the home view turns to its carriage.
class CarriageWindowRouter final : public WindowRouter, public IEntityHolder {
public:
    Kestrel::Ecs::Entity Entity() const override { return entity_; }
    void SetEntity(Kestrel::Ecs::Entity entity) { entity_ = entity; }

protected:
    Kestrel::Task<void> Highlight(Kestrel::CancellationToken token) override;

private:
    Kestrel::Ecs::Entity entity_;
};

// Its tap ends the running temporary route.
class TransitionRouter final : public BaseRouter {
public:
    void OnPointerClick(Kestrel::Engine::PointerEventData& eventData) override;
};

// A build card in a scrolled list: the highlight moves into the card's list and shows the home look
// on the card's focus target, which the router requires.
class CarriageBuildCardRouter final : public BaseRouter {
protected:
    void Awake() override;
    Kestrel::Task<void> Highlight(Kestrel::CancellationToken token) override;
};

// The stage's bottom page ("Name": "Home" or "Exploration"), on the stack for the scene's life.
class RootPage final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<RootPage>& fields);
    void Construct(std::shared_ptr<IRouterManager> routerManager);
    const std::string& PageName() const { return name_; }
    IPage& AsPage() { return page_; }

private:
    void Awake() override;
    void OnDestroy() override;

    class Page final : public IPage {
    public:
        explicit Page(RootPage& owner) : owner_(owner) {}
        std::string Name() const override { return owner_.name_; }
        // The root page is never left.
        Kestrel::Task<void> Exit(Kestrel::CancellationToken) override { co_return; }

    private:
        RootPage& owner_;
    };

    std::shared_ptr<IRouterManager> routerManager_;
    std::string name_;
    bool stacked_ = false;
    Page page_{*this};
};

// The page of a routing window, on the stack while the window is active.
class WindowPage : public Kestrel::Engine::Component, public Kestrel::Ui::IWindowAddition {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<WindowPage>& fields);
    void Construct(std::shared_ptr<IRouterManager> routerManager);
    const std::string& PageName() const { return name_; }
    IPage& AsPage() { return page_; }
    void SetActive(bool isActive) override;
    void Rename(std::string name);
    Kestrel::Task<void> Exit(Kestrel::CancellationToken token);

protected:
    void Awake() override;

private:
    std::shared_ptr<IRouterManager> routerManager_;
    class Page final : public IPage {
    public:
        explicit Page(WindowPage& owner) : owner_(owner) {}
        std::string Name() const override { return owner_.name_; }
        const IEntityHolder* EntityHolder() const override { return dynamic_cast<const IEntityHolder*>(&owner_); }
        Kestrel::Task<void> Exit(Kestrel::CancellationToken token) override { return owner_.Exit(token); }

    private:
        WindowPage& owner_;
    };

    Kestrel::Engine::Ref<Kestrel::Ui::BaseWindow> window_;
    std::string name_;
    bool justCreated_ = true;
    Page page_{*this};
};

// The page of a carriage window: it stands for the carriage the window shows.
class CarriageWindowPage final : public WindowPage, public IEntityHolder {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<CarriageWindowPage>& fields) { fields.Include<WindowPage>(); }
    Kestrel::Ecs::Entity Entity() const override;

protected:
    void Awake() override;

private:
    Kestrel::Engine::Ref<Home::CarriageWindow> carriageWindow_;
};

}  // namespace Cobbleton::Ui
