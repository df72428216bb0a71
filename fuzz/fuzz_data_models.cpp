// Data models and settings assets of the game, by the "type" their files name.
#include "FuzzSupport.h"
#include "app/GameDataAssets.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto registry = Cobbleton::App::GameDataAssets();
    Fuzz::Refusable([&] { registry->Read(Fuzz::Text(data, size), "Fuzz", "models/Fuzz.json"); });
    return 0;
}
