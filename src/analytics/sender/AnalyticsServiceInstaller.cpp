/*
 * Registers the sender with the container as a single instance, so gameplay code and window
 * managers reach one object and share its state.
 */
#include "analytics/sender/AnalyticsServiceInstaller.h"

#include "analytics/sender/AnalyticEventsSender.h"
#include "platform/di/Container.h"

namespace Cobbleton::Analytics {

void AnalyticsServiceInstaller::InstallBindings(Kestrel::Di::Container& c) {
    c.BindInterfacesAndSelfTo<AnalyticEventsSender, IAnalyticEventsSender, Kestrel::Ui::IWindowManagerObserver,
                              Kestrel::Di::IDisposable>()
        .AsSingle();
}

}  // namespace Cobbleton::Analytics
