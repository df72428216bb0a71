/*
 * Saves the signals a condition has received, each as an id and an amount, after the base's
 * "type". Reading follows the same keys in the same order.
 */
#include "world/records/SignalConditionState.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::World {

void Signal::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("id", id);
    writer("value", value);
    // "hintSprite" is a loaded asset: a saved signal never has one, so nothing is written.
}

// Leaves hintSprite untouched, so a newly created signal still has a null sprite after loading.
void Signal::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("value", value);
}

SignalConditionState::SignalConditionState() : ConditionState(std::string(TypeName)) {}

// Takes the list by value and moves it in, so a caller that passes a temporary pays for no copy of
// the signals.
SignalConditionState::SignalConditionState(std::vector<Signal> receivedSignals)
    : ConditionState(std::string(TypeName)), received(std::move(receivedSignals)) {}

void SignalConditionState::WriteJson(Kestrel::Json::Writer& writer) const {
    ConditionState::WriteJson(writer);
    writer("received", received);
}

void SignalConditionState::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionState::ReadJson(reader);
    reader("received", received);
}

}  // namespace Cobbleton::World
