#pragma once

#include <string>
#include <vector>

#include "platform/engine/localization/LocalizedString.h"

namespace Cobbleton::Quest {

// A short message popping up over the screen (least form).
class IPopupMessage {
public:
    virtual ~IPopupMessage() = default;
    virtual void Show(const Kestrel::Engine::LocalizedString& message) = 0;
};

// Stand-in until the popup is built: keeps each message it was given.
class KeptPopupMessages final : public IPopupMessage {
public:
    void Show(const Kestrel::Engine::LocalizedString& message) override { shown.push_back(message); }
    std::vector<Kestrel::Engine::LocalizedString> shown;
};

}  // namespace Cobbleton::Quest
