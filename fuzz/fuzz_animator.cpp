// Animator controllers (override controllers included) and animation clips.
#include "FuzzSupport.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimatorController.h"

using namespace Kestrel;

// Gives the same bytes to both loaders. Each has its own Refusable, so a refusal by the first does
// not keep the second from running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = Fuzz::Text(data, size);
    Fuzz::Refusable([&] { Engine::RuntimeAnimatorController::FromJson(text, "animators/Fuzz.json", "Fuzz"); });
    Fuzz::Refusable([&] { Engine::AnimationClip::FromJson(text, "clips/Fuzz.json", "Fuzz"); });
    return 0;
}
