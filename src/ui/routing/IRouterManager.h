#pragma once

#include <optional>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "ui/routing/RouterData.h"

namespace Cobbleton::Ui {

class IEntityHolder;

class IMatchTarget {
public:
    virtual ~IMatchTarget() = default;
    virtual std::string Name() const = 0;
    // The entity the target stands for, when it stands for one.
    virtual const IEntityHolder* EntityHolder() const { return nullptr; }
};

// A tappable UI element a route can lead to.
class IRouter : public IMatchTarget {
public:
    // Highlights the router, then waits for the player's tap.
    virtual Kestrel::Task<void> Process(Kestrel::CancellationToken token) = 0;
    // Hides its highlight at once.
    virtual void Hide() = 0;
};

// The root page of a stage or the page of an open window.
class IPage : public IMatchTarget {
public:
    // Leaves the page, closing its window.
    virtual Kestrel::Task<void> Exit(Kestrel::CancellationToken token) = 0;
};

class IMatcher {
public:
    virtual ~IMatcher() = default;
    virtual bool IsMatch(const IMatchTarget& target) const = 0;
};

class IRouterManager {
public:
    virtual ~IRouterManager() = default;
    // No address (nullopt) logs an error and does nothing but end the running routes.
    virtual Kestrel::Task<void> RouteTo(std::optional<RouterData> routerData, Kestrel::CancellationToken token) = 0;
    // Ends the running temporary route; a permanent one runs on.
    virtual void Cancel() = 0;
    virtual void RemoveRouter(IRouter& router) = 0;
    virtual void AddRouter(IRouter& router) = 0;
    virtual void StackPage(IPage& page) = 0;
    virtual void PopPage(IPage& page) = 0;
    virtual void RenameTopPage(IPage& targetPage) = 0;
    virtual std::string CurrentPageName() const = 0;
};

}  // namespace Cobbleton::Ui
