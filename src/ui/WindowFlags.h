#pragma once

namespace Kestrel::Ui {

// Mirrors a window's active state on the entity of its window provider: exactly one of them once
// the provider has been initialised and its window's state set.
struct WindowOpenedFlag {};
struct WindowClosedFlag {};

}  // namespace Kestrel::Ui
