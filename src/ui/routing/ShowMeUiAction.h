#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/objects/Ref.h"
#include "ui/routing/FocusHighlight.h"
#include "ui/routing/IRouterManager.h"

namespace Cobbleton::Ui {

// A show-me button's fixed address ("address": names, "isRelative"); the UI calls "ShowHint".
// An absolute address needs at least one name: without one the action has no address, and
// ShowHint reports the empty address.
class ShowMeUiAction final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ShowMeUiAction>& fields);
    void Construct(std::shared_ptr<IRouterManager> routerManager);
    // The session's token, once start-up binds it; until then routes end with the stage.
    void SetSessionToken(Kestrel::CancellationToken token) { sessionToken_ = std::move(token); }

    void ShowHint();
    const std::optional<RouterData>& Address() const { return addressRouter_; }

    std::vector<std::string> address;
    bool isRelative = false;

private:
    void Awake() override;

    std::shared_ptr<IRouterManager> routerManager_;
    Kestrel::CancellationToken sessionToken_;
    std::optional<RouterData> addressRouter_;
};

// The stage's show-me routing: the router manager with the matcher kinds, over the hint settings
// and the popup message (stand-ins where the hints are not bound).
// The scene's focus highlight ("focusHighlight") drives the highlight service when it is set.
class RouterInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<RouterInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& c) override;

    Kestrel::Engine::Ref<FocusHighlight> focusHighlight;
};

// Registers the routing's scene components and installer by name.
void RegisterRoutingComponents();

}  // namespace Cobbleton::Ui
