#pragma once

namespace Kestrel::Feedback {

// Registers the package's components with the engine under the names scene files use:
// "FeedbackPlayer" and "FrameRateCounter". Harmless when called again.
void RegisterComponents();

}  // namespace Kestrel::Feedback
