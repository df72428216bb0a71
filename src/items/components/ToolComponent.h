#pragma once

namespace Cobbleton::Items {

// The kind of work a tool does.
enum class ToolPerformType { None = 0, Gather = 1, Mine = 2, Chop = 3, Dig = 4 };

// The values of a tool's current level: its kind, its yield multiplier and work cycles per second.
struct ToolComponent {
    ToolPerformType performType = ToolPerformType::None;
    float multiplier = 1;
    float performSpeed = 0;
};

}  // namespace Cobbleton::Items
