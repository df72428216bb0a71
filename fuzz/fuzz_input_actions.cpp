// Input-action assets.
#include "FuzzSupport.h"
#include "platform/engine/input/InputActions.h"

using namespace Kestrel;

// The parsed asset is dropped: the run is about how parsing ends, not its result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Refusable([&] { Engine::InputActionAsset::FromJson(Fuzz::Text(data, size), "input/Fuzz.json", "Fuzz"); });
    return 0;
}
