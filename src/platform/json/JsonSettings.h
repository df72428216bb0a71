#pragma once

namespace Kestrel::Json {

enum class NullValueHandling {
    // Null members are written, and a null read into a member sets it to none.
    Include,
    // Null members are left out when writing, and a null member is skipped when reading.
    Ignore,
};

enum class Formatting {
    None,      // compact: no whitespace at all
    Indented,  // two spaces per level, one member per line, a blank after each colon
};

// How records are written and read. Enumerations are always written as their numbers, object and
// list members are replaced (never merged) on reading, and any read error fails the read.
struct JsonSettings {
    NullValueHandling nullValueHandling = NullValueHandling::Include;
    Formatting formatting = Formatting::None;

    // The same settings with another layout.
    JsonSettings With(Formatting layout) const { return JsonSettings{nullValueHandling, layout}; }
    bool IgnoresNulls() const { return nullValueHandling == NullValueHandling::Ignore; }
};

// The save's settings: chunks and snapshots. Nulls left out, indented.
inline constexpr JsonSettings StorageSettings{NullValueHandling::Ignore, Formatting::Indented};

// The writer's defaults: single-record files and network bodies. Nulls written, compact.
inline constexpr JsonSettings DefaultSettings{NullValueHandling::Include, Formatting::None};

}  // namespace Kestrel::Json
