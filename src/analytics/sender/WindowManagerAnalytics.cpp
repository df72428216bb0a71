/*
 * When the application quits, hands the ApplicationQuit trigger to the injected events sender so
 * that it reports the windows' closing.
 */
#include "analytics/sender/WindowManagerAnalytics.h"

#include "platform/engine/injection/RegisterComponent.h"

namespace Cobbleton::Analytics {

void WindowManagerAnalytics::Construct(std::shared_ptr<IAnalyticEventsSender> analyticEventsSender) {
    analyticEventsSender_ = std::move(analyticEventsSender);
}

void WindowManagerAnalytics::OnApplicationQuit() {
    // Quitting can come before Construct has run or before the sender is initialized; nothing is
    // reported then.
    if (analyticEventsSender_ && analyticEventsSender_->IsInitialized()) {
        analyticEventsSender_->SendAllWindowClose(Kestrel::Ui::WindowTrigger::ApplicationQuit);
    }
}

void RegisterAnalyticsComponents() {
    Kestrel::Engine::RegisterComponent<WindowManagerAnalytics>("WindowManagerAnalytics");
}

}  // namespace Cobbleton::Analytics
