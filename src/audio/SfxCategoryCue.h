#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Audio {

// Plays the cue of a sound category, named by the category asset's name. This least form keeps the
// categories asked for, in order, until the audio module plays them.
class SfxCategoryCue final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<SfxCategoryCue>&) {}

    void Play_SFX(std::string_view category) { played.emplace_back(category); }

    std::vector<std::string> played;
};

}  // namespace Cobbleton::Audio
