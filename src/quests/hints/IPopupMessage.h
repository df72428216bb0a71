#pragma once

#include <vector>

#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Cobbleton::Quest {

// One short floating text on the UI; a new text replaces the one showing.
class IPopupMessage {
public:
    virtual ~IPopupMessage() = default;
    // At the centre of the popup's container.
    virtual void ShowText(const Kestrel::Engine::LocalizedString& message) = 0;
    virtual void ShowText(const Kestrel::Engine::LocalizedString& message, Kestrel::Engine::Vector2 screenPosition) = 0;
    virtual void ShowText(const Kestrel::Engine::LocalizedString& message, Kestrel::Engine::Vector3 worldPosition) = 0;
    virtual void Hide() = 0;
};

// Stand-in for a scene without a popup (and a test double): keeps each message it was given.
class KeptPopupMessages final : public IPopupMessage {
public:
    void ShowText(const Kestrel::Engine::LocalizedString& message) override { shown.push_back(message); }
    void ShowText(const Kestrel::Engine::LocalizedString& message, Kestrel::Engine::Vector2) override {
        shown.push_back(message);
    }
    void ShowText(const Kestrel::Engine::LocalizedString& message, Kestrel::Engine::Vector3) override {
        shown.push_back(message);
    }
    void Hide() override { ++hidden; }

    std::vector<Kestrel::Engine::LocalizedString> shown;
    int hidden = 0;
};

}  // namespace Cobbleton::Quest
