// The player's event script.
#include <cmath>

#include "FuzzSupport.h"
#include "platform/engine/InputScript.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Refusable([&] {
        const auto script = Engine::InputScript::Parse(Fuzz::Text(data, size), "fuzz.script");
        // Starting from zero also rules out a negative first time. Times 0.5, 0.5, 2 pass because
        // equal neighbours are allowed; 2 followed by 1 fails.
        double last = 0;
        for (const auto& entry : script.Entries()) {
            Fuzz::Check(std::isfinite(entry.time) && entry.time >= last, "times are finite and do not decrease");
            last = entry.time;
        }
    });
    return 0;
}
