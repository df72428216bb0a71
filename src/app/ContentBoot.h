#pragma once

#include <memory>

#include "core/addressables/AddressableSettings.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::Engine {
class Runtime;
}

namespace Cobbleton::App {

// The pack's demo scene, loaded beside the boot scene once the content is up (when the pack's build
// lists it).
inline constexpr const char* DemoSceneName = "Demo";

// Brings the content pack up at boot: its data files (the game's data-asset classes) and its object
// templates (through `runtime`'s template library) become loadable, the content system is
// initialised through the addressable client, and the pack's AddressableSettings are read; the
// result is them, for the client the rest of the game uses. Then the models label fills a models
// repository, which with the pack's catalog becomes the runtime's editor data (what scene fields
// name), and the demo scene is loaded additively when the build lists it. Any failure faults the task.
Kestrel::Task<std::shared_ptr<Kestrel::AddressableAssets::Settings::AddressableSettings>> BootContentAsync(
    std::shared_ptr<Kestrel::Content::IContentSystem> content, Kestrel::Engine::Runtime& runtime,
    Kestrel::CancellationToken token);

}  // namespace Cobbleton::App
