#pragma once

namespace Cobbleton::Content {

// On an entity while a comic plays.
struct ComicsComponent {};

}  // namespace Cobbleton::Content
