#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/records/ConditionState.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::World {

// A signal with the amount received; the sprite is loaded for hint balloons and never saved.
struct Signal {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string id;
    int value = 0;
    std::shared_ptr<Kestrel::Engine::Sprite> hintSprite;
};

// Saved state of a signal condition: the signals received so far.
class SignalConditionState : public ConditionState {
public:
    static constexpr std::string_view TypeName = "signal";

    SignalConditionState();
    explicit SignalConditionState(std::vector<Signal> receivedSignals);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Signal> received;
};

}  // namespace Cobbleton::World
