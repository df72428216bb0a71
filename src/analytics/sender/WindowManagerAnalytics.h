#pragma once

#include <memory>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "platform/engine/objects/Component.h"

namespace Cobbleton::Analytics {

// Reports the windows still open when the application quits.
class WindowManagerAnalytics final : public Kestrel::Engine::Component {
public:
    void Construct(std::shared_ptr<IAnalyticEventsSender> analyticEventsSender);
    void OnApplicationQuit() override;

private:
    std::shared_ptr<IAnalyticEventsSender> analyticEventsSender_;
};

// Registers "WindowManagerAnalytics" for scene files. Once at start-up, before any scene loads.
void RegisterAnalyticsComponents();

}  // namespace Cobbleton::Analytics
