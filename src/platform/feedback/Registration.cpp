/*
 * Binds both component types to fixed strings in the global registry; scene data depends on the
 * strings, so they must outlive any class rename.
 */
#include "platform/feedback/Registration.h"

#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/feedback/FrameRateCounter.h"

namespace Kestrel::Feedback {

void RegisterComponents() {
    auto& registry = Engine::ComponentRegistry::Global();
    registry.Register<FeedbackPlayer>("FeedbackPlayer");
    registry.Register<FrameRateCounter>("FrameRateCounter");
}

}  // namespace Kestrel::Feedback
