/*
 * Loads input action assets from JSON and connects their bindings to device controls while their
 * maps are enabled. FromJson lets InputActionReader fill an asset with maps, actions, bindings and
 * control schemes, then attaches it to the current runtime's input system. Enabling a map resolves
 * its bindings into resolved_ entries and hands the map to that system; disabling takes it back
 * and drops the entries. The binding mask and the device list sit on the asset and are read only
 * while resolving, so changing either one sends the enabled maps through a disable and enable
 * cycle.
 */
#include "platform/engine/input/InputActions.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/AsciiText.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/input/InputDevice.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

namespace {

// Visits the names of a semicolon-separated list in order and skips empty ones: "A;;B" gives A and
// B, and an empty list visits nothing. The views passed on point into the caller's text.
template <class F>
void ForEachGroup(std::string_view groups, F&& visit) {
    while (!groups.empty()) {
        const auto semicolon = groups.find(';');
        const std::string_view group = groups.substr(0, semicolon);
        if (!group.empty()) {
            visit(group);
        }
        if (semicolon == std::string_view::npos) {
            break;
        }
        groups.remove_prefix(semicolon + 1);
    }
}

}  // namespace

// Only groups is filled in, so Matches tests nothing else; an empty group yields a mask that lets
// every binding through.
InputBinding InputBinding::MaskByGroup(std::string_view group) {
    InputBinding mask;
    mask.groups = std::string(group);
    return mask;
}

// `group` is one name, not a list: it is compared whole, ignoring case, with each name in this
// binding's own list.
bool InputBinding::InGroup(std::string_view group) const {
    bool found = false;
    ForEachGroup(groups, [&](std::string_view own) { found = found || EqualsIgnoreCase(own, group); });
    return found;
}

// This object is the mask, and a field left empty places no condition. Text is compared without
// regard to case, except the id, which must be identical.
bool InputBinding::Matches(const InputBinding& binding) const {
    if (!path.empty() && !EqualsIgnoreCase(path, binding.path)) {
        return false;
    }
    if (!name.empty() && !EqualsIgnoreCase(name, binding.name)) {
        return false;
    }
    if (!id.empty() && id != binding.id) {
        return false;
    }
    if (!action.empty() && !EqualsIgnoreCase(action, binding.action)) {
        return false;
    }
    // One shared name is enough: a mask of "Pad;Touch" accepts a binding in "Keys;Touch". A
    // binding without groups fails a mask that has them.
    if (!groups.empty()) {
        bool shared = false;
        ForEachGroup(groups, [&](std::string_view group) { shared = shared || binding.InGroup(group); });
        if (!shared) {
            return false;
        }
    }
    return true;
}

// Walks the requirements in order, with orChain holding whether the current run of alternatives
// has found a device. For a gamepad followed by a joystick marked isOR, with only a joystick
// connected, the first entry clears satisfied and the second sets it again. A scheme without
// requirements is satisfied by any device list.
bool InputControlScheme::SupportsDevices(const std::vector<InputDevice*>& devices) const {
    bool satisfied = true;
    bool orChain = false;
    for (const auto& requirement : deviceRequirements) {
        std::string_view layout = requirement.controlPath;
        // A path such as "<Gamepad>" is reduced to the bare layout name for IsA; other text is
        // passed as it stands.
        if (layout.starts_with("<") && layout.ends_with(">")) {
            layout = layout.substr(1, layout.size() - 2);
        }
        const bool present = std::any_of(devices.begin(), devices.end(),
                                         [&](const InputDevice* device) { return device->IsA(layout); });
        if (requirement.isOR) {
            orChain = orChain || present;
            satisfied = satisfied || orChain;
            continue;
        }
        if (!requirement.isOptional && !present) {
            satisfied = false;
        }
        orChain = present;
    }
    return satisfied;
}

bool InputAction::Enabled() const {
    return phase_ != InputActionPhase::Disabled;
}

// Enabling works on whole maps, so this also enables the action's siblings, and Disable likewise
// stops them.
void InputAction::Enable() {
    map_->Enable();
}

void InputAction::Disable() {
    map_->Disable();
}

// Compares a stored frame number with the system's current one, so nothing has to reset the answer
// when the frame moves on. Without an asset or a system there is no frame to compare, and the
// answer is false.
bool InputAction::Triggered() const {
    const auto* system = map_->asset_ != nullptr ? map_->asset_->System() : nullptr;
    return system != nullptr && performedFrame_ == system->Frame();
}

bool InputAction::WasPressedThisFrame() const {
    const auto* system = map_->asset_ != nullptr ? map_->asset_->System() : nullptr;
    return system != nullptr && pressedFrame_ == system->Frame();
}

bool InputAction::WasReleasedThisFrame() const {
    const auto* system = map_->asset_ != nullptr ? map_->asset_->System() : nullptr;
    return system != nullptr && releasedFrame_ == system->Frame();
}

// The pointers lead into the map's binding list and hold only while that list is unchanged. A
// binding may refer to its action by name, ignoring case, or by exact id; parts of composites are
// not filtered out.
std::vector<const InputBinding*> InputAction::Bindings() const {
    std::vector<const InputBinding*> result;
    for (const auto& binding : map_->bindings_) {
        if (EqualsIgnoreCase(binding.action, name_) || binding.action == id_) {
            result.push_back(&binding);
        }
    }
    return result;
}

namespace {

// The first of the entries found by name or by id, as a walk in order would find it.
template <class ByName, class ById>
std::size_t FirstMatch(const ByName& byName, const ById& byId, std::string_view nameOrId) {
    // SIZE_MAX stands for no match and, being the largest value, lets std::min pick the real hit.
    // Found by name at 4 and by id at 2, the result is 2.
    std::size_t first = SIZE_MAX;
    if (const auto at = byName.find(nameOrId); at != byName.end()) {
        first = at->second;
    }
    if (const auto at = byId.find(nameOrId); at != byId.end()) {
        first = std::min(first, at->second);
    }
    return first;
}

}  // namespace

// The index is the size before the push, so the lookups have to be filled first. A repeated key
// goes on leading to the earliest action, because emplace does not replace an entry. Empty ids
// stay out of the lookup, so an empty search text cannot hit one.
void InputActionMap::AddAction(std::unique_ptr<InputAction> action) {
    actionsByName_.emplace(action->name_, actions_.size());
    if (!action->id_.empty()) {
        actionsById_.emplace(action->id_, actions_.size());
    }
    actions_.push_back(std::move(action));
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    if (const std::size_t at = FirstMatch(actionsByName_, actionsById_, nameOrId); at != SIZE_MAX) {
        return actions_[at].get();
    }
    if (throwIfNotFound) {
        throw ArgumentException(fmt::format("No action '{}' in map '{}'", nameOrId, name_));
    }
    return nullptr;
}

// Rebuilds resolved_ with one entry per plain binding or composite, a composite's parts being kept
// inside its entry. Without an input system the list is left empty. An entry is made even when its
// path finds no control.
void InputActionMap::Resolve() {
    resolved_.clear();
    InputSystem* system = asset_ != nullptr ? asset_->system_ : nullptr;
    if (system == nullptr) {
        return;
    }
    const auto& mask = asset_->bindingMask_;
    const std::vector<InputDevice*>* among = asset_->devices_ ? &*asset_->devices_ : nullptr;
    // Without a mask every binding takes part. A composite itself is not tested, only its parts,
    // so its entry stays even if the mask leaves out all of them.
    const auto included = [&](const InputBinding& binding) { return !mask || mask->Matches(binding); };
    std::vector<InputControl*> found;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const InputBinding& binding = bindings_[i];
        if (binding.isPartOfComposite) {
            continue;  // taken with its composite
        }
        InputAction* action = FindAction(binding.action);
        if (action == nullptr) {
            continue;
        }
        Resolved entry;
        entry.binding = static_cast<int>(i);
        entry.action = action;
        entry.processors = InputProcessorRegistry::Global().Parse(binding.processors);
        if (binding.isComposite) {
            const auto item = InputNameAndParameters::Parse(binding.path);
            // Find returns null for an unknown name. The reader rejects such bindings at load,
            // which is what allows the result to be used unchecked here.
            const auto* type = InputCompositeRegistry::Global().Find(item.name);
            entry.composite = type->create();
            for (const auto& [parameter, value] : item.parameters) {
                entry.composite->SetParameter(parameter, value);
            }
            // Parts are numbered from 1 because PartNumber gives 0 for a name it does not know;
            // four parts get the numbers 1 to 4.
            for (std::size_t p = 0; p < type->parts.size(); ++p) {
                type->parts[p].second(*entry.composite, static_cast<int>(p) + 1);
            }
            // Parts belong to the composite directly before them, so the run ends at the first
            // binding that is not a part. With the composite at 3 and parts at 4 and 5, the loop
            // stops at 6.
            for (std::size_t j = i + 1; j < bindings_.size() && bindings_[j].isPartOfComposite; ++j) {
                const InputBinding& partBinding = bindings_[j];
                if (!included(partBinding)) {
                    continue;
                }
                Resolved::Part part;
                part.number = InputCompositeRegistry::PartNumber(*type, partBinding.name);
                part.binding = static_cast<int>(j);
                part.processors = InputProcessorRegistry::Global().Parse(partBinding.processors);
                system->FindControls(partBinding.path, found, among);
                part.controls = found;
                entry.parts.push_back(std::move(part));
            }
        } else {
            if (!included(binding)) {
                continue;
            }
            system->FindControls(binding.path, found, among);
            entry.controls = found;
        }
        resolved_.push_back(std::move(entry));
    }
}

// Does nothing when already enabled. The bindings are resolved before the map is handed to the
// system, so it does not see entries left from earlier settings. Without a system the map still
// counts as enabled but has no controls.
void InputActionMap::Enable() {
    if (enabled_) {
        return;
    }
    InputSystem* system = asset_ != nullptr ? asset_->system_ : nullptr;
    enabled_ = true;
    for (const auto& action : actions_) {
        action->phase_ = InputActionPhase::Waiting;
        action->value_ = InputValue();
        action->activeControl_ = nullptr;
    }
    Resolve();
    if (system != nullptr) {
        system->AddMap(*this);
        system->CheckInitialState(*this);
    }
}

void InputActionMap::Disable() {
    Disable(true);
}

// Takes the map away from the system before touching its actions. With `notify`, an action that is
// Started or Performed gets a Canceled callback before it is reset; one that is only Waiting ends
// silently.
void InputActionMap::Disable(bool notify) {
    if (!enabled_) {
        return;
    }
    enabled_ = false;
    InputSystem* system = asset_ != nullptr ? asset_->system_ : nullptr;
    if (system != nullptr) {
        system->RemoveMap(*this);
    }
    for (const auto& action : actions_) {
        const bool active =
            action->phase_ == InputActionPhase::Started || action->phase_ == InputActionPhase::Performed;
        if (active && notify) {
            action->phase_ = InputActionPhase::Canceled;
            // The context points at the action's own value, so the value and the control are
            // cleared only after the callbacks have run. The time is 0 without a system.
            InputActionCallbackContext context{action.get(),
                                               action->activeControl_,
                                               InputActionPhase::Canceled,
                                               system != nullptr ? system->CurrentTime() : 0,
                                               action->startTime_,
                                               &action->value_};
            action->canceled_.Raise(context);
        }
        action->phase_ = InputActionPhase::Disabled;
        action->value_ = InputValue();
        action->activeControl_ = nullptr;
    }
    resolved_.clear();
}

InputActionAsset::~InputActionAsset() {
    // The system lets go of every map of the asset in one pass; one map at a time is quadratic.
    if (system_ != nullptr) {
        system_->RemoveAsset(*this);
        system_ = nullptr;
    }
    // With system_ cleared, Disable skips RemoveMap, and passing false keeps callbacks from
    // running while the asset is being destroyed.
    for (const auto& map : maps_) {
        map->Disable(false);
    }
}

// Ignores case; the first of several equal names wins, and -1 means none.
int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < schemes_.size(); ++i) {
        if (EqualsIgnoreCase(schemes_[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Follows the same rule as AddAction: position taken before the push, first holder of a name or id
// kept.
void InputActionAsset::AddMap(std::unique_ptr<InputActionMap> map) {
    mapsByName_.emplace(map->name_, maps_.size());
    if (!map->id_.empty()) {
        mapsById_.emplace(map->id_, maps_.size());
    }
    maps_.push_back(std::move(map));
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    if (const std::size_t at = FirstMatch(mapsByName_, mapsById_, nameOrId); at != SIZE_MAX) {
        return maps_[at].get();
    }
    if (throwIfNotFound) {
        throw ArgumentException(fmt::format("Cannot find action map '{}' in '{}'", nameOrId, name_));
    }
    return nullptr;
}

// A path is split at its first slash, so "Player/Jump" looks for Jump in the map Player only.
// Without a slash the maps are searched in the order they were added, so a name shared by two maps
// leads to the earlier one.
InputAction* InputActionAsset::FindAction(std::string_view path, bool throwIfNotFound) const {
    if (const auto slash = path.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(path.substr(0, slash))) {
            if (InputAction* action = map->FindAction(path.substr(slash + 1))) {
                return action;
            }
        }
    } else {
        for (const auto& map : maps_) {
            if (InputAction* action = map->FindAction(path)) {
                return action;
            }
        }
    }
    if (throwIfNotFound) {
        throw ArgumentException(fmt::format("No action '{}' in '{}'", path, name_));
    }
    return nullptr;
}

// Compares map addresses, so an action of the same name in another asset does not count.
bool InputActionAsset::Contains(const InputAction& action) const {
    return std::any_of(maps_.begin(), maps_.end(),
                       [&](const auto& map) { return map.get() == &action.ActionMap(); });
}

// The index counts bindings across all maps, composites and parts included: if the first map has 3
// and the match is second in the next map, the result is 4. When nothing matches, the result is -1
// and `action` is null.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    int index = 0;
    for (const auto& map : maps_) {
        for (const auto& binding : map->bindings_) {
            if (mask.Matches(binding)) {
                action = map->FindAction(binding.action);
                return index;
            }
            ++index;
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (const auto& map : maps_) {
        map->Enable();
    }
}

void InputActionAsset::Disable() {
    for (const auto& map : maps_) {
        map->Disable();
    }
}

// The test for maps is needed because all_of is true on an empty range; an asset without maps
// counts as not enabled.
bool InputActionAsset::Enabled() const {
    return !maps_.empty() &&
           std::all_of(maps_.begin(), maps_.end(), [](const auto& map) { return map->Enabled(); });
}

// An enabled map has to go through a full cycle to resolve again, and actions in progress are
// canceled with callbacks on the way. Disabled maps are left alone and pick up the settings at
// their next Enable.
void InputActionAsset::Rebind() {
    for (const auto& map : maps_) {
        if (map->enabled_) {
            map->Disable();
            map->Enable();
        }
    }
}

// The mask must be stored before Rebind, because Resolve reads it from the asset.
void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    bindingMask_ = std::move(mask);
    Rebind();
}

// No value and an empty list differ: the first makes Resolve pass a null device list to
// FindControls, the second a list with nothing in it.
void InputActionAsset::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    devices_ = std::move(devices);
    Rebind();
}

// Reads the engine's input actions JSON.
class InputActionReader {
public:
    // Maps are added one by one, so ReadMap can check each new name against those before it. A
    // name in the JSON replaces the one given to FromJson.
    static void Read(InputActionAsset& asset, const FieldValue& root) {
        root.ExpectOnly({"name", "maps", "controlSchemes", "version"});
        if (root.Has("name")) {
            asset.name_ = root["name"].AsString();
        }
        if (root.Has("maps")) {
            const FieldValue maps = root["maps"];
            for (std::size_t i = 0; i < maps.Size(); ++i) {
                asset.AddMap(ReadMap(asset, maps[i]));
            }
        }
        if (root.Has("controlSchemes")) {
            const FieldValue schemes = root["controlSchemes"];
            for (std::size_t i = 0; i < schemes.Size(); ++i) {
                const FieldValue item = schemes[i];
                item.ExpectOnly({"name", "bindingGroup", "devices"});
                InputControlScheme scheme;
                scheme.name = item["name"].AsString();
                // A scheme that gives no binding group uses its own name as the group.
                scheme.bindingGroup =
                    item.Has("bindingGroup") ? item["bindingGroup"].AsString() : scheme.name;
                if (item.Has("devices")) {
                    const FieldValue devices = item["devices"];
                    for (std::size_t d = 0; d < devices.Size(); ++d) {
                        const FieldValue device = devices[d];
                        device.ExpectOnly({"devicePath", "isOptional", "isOR"});
                        InputControlScheme::DeviceRequirement requirement;
                        requirement.controlPath = device["devicePath"].AsString();
                        if (device.Has("isOptional")) {
                            requirement.isOptional = device["isOptional"].AsBool();
                        }
                        if (device.Has("isOR")) {
                            requirement.isOR = device["isOR"].AsBool();
                        }
                        scheme.deviceRequirements.push_back(std::move(requirement));
                    }
                }
                asset.schemes_.push_back(std::move(scheme));
            }
        }
    }

private:
    // Treats a missing key and an explicit null alike, both as empty text.
    static std::string Text(const FieldValue& value, std::string_view key) {
        return value.Has(key) && !value[key].IsNull() ? value[key].AsString() : std::string();
    }

    // Builds one map, which the caller then adds to the asset. Actions are read before bindings
    // because each binding's action is looked up in the map.
    static std::unique_ptr<InputActionMap> ReadMap(InputActionAsset& asset, const FieldValue& value) {
        value.ExpectOnly({"name", "id", "actions", "bindings"});
        auto map = std::make_unique<InputActionMap>();
        map->asset_ = &asset;
        map->name_ = value["name"].AsString();
        map->id_ = Text(value, "id");
        if (asset.FindActionMap(map->name_) != nullptr) {
            value["name"].Fail(fmt::format("a second map named \"{}\"", map->name_));
        }
        if (value.Has("actions")) {
            const FieldValue actions = value["actions"];
            for (std::size_t i = 0; i < actions.Size(); ++i) {
                const FieldValue item = actions[i];
                item.ExpectOnly({"name", "type", "id", "expectedControlType", "processors", "interactions",
                                 "initialStateCheck"});
                auto action = std::make_unique<InputAction>();
                // This pointer stays valid after the map is returned, because moving the
                // unique_ptr does not move the map itself.
                action->map_ = map.get();
                action->name_ = item["name"].AsString();
                if (map->FindAction(action->name_) != nullptr) {
                    item["name"].Fail(fmt::format("a second action named \"{}\"", action->name_));
                }
                action->id_ = Text(item, "id");
                const std::string type = item.Has("type") ? item["type"].AsString() : "Value";
                if (type == "Value") {
                    action->type_ = InputActionType::Value;
                } else if (type == "Button") {
                    action->type_ = InputActionType::Button;
                } else if (type == "PassThrough") {
                    action->type_ = InputActionType::PassThrough;
                } else {
                    item["type"].Fail(fmt::format("unknown action type \"{}\"", type));
                }
                action->expectedControlType_ = Text(item, "expectedControlType");
                action->processors_ = Text(item, "processors");
                action->interactions_ = Text(item, "interactions");
                if (item.Has("initialStateCheck")) {
                    action->initialStateCheck_ = item["initialStateCheck"].AsBool();
                }
                // Bad processor text is reported against its JSON field during loading. The parsed
                // list is kept on the action, whereas a binding's list is only checked here and
                // parsed again in Resolve.
                try {
                    action->actionProcessors_ = InputProcessorRegistry::Global().Parse(action->processors_);
                } catch (const FormatException& error) {
                    item["processors"].Fail(error.what());
                }
                map->AddAction(std::move(action));
            }
        }
        if (value.Has("bindings")) {
            const FieldValue bindings = value["bindings"];
            // The composite that following parts belong to. It carries over from one binding to
            // the next and is cleared by a plain binding, so a part that comes after a plain one
            // is an error.
            const InputCompositeRegistry::Type* composite = nullptr;
            for (std::size_t i = 0; i < bindings.Size(); ++i) {
                const FieldValue item = bindings[i];
                item.ExpectOnly({"name", "id", "path", "interactions", "processors", "groups", "action",
                                 "isComposite", "isPartOfComposite"});
                InputBinding binding;
                binding.name = Text(item, "name");
                binding.id = Text(item, "id");
                binding.path = Text(item, "path");
                binding.interactions = Text(item, "interactions");
                binding.processors = Text(item, "processors");
                binding.groups = Text(item, "groups");
                binding.action = Text(item, "action");
                if (item.Has("isComposite")) {
                    binding.isComposite = item["isComposite"].AsBool();
                }
                if (item.Has("isPartOfComposite")) {
                    binding.isPartOfComposite = item["isPartOfComposite"].AsBool();
                }
                // Applies to parts as well, even though Resolve takes the action from their
                // composite.
                if (map->FindAction(binding.action) == nullptr) {
                    item["action"].Fail(
                        fmt::format("no action \"{}\" in map \"{}\"", binding.action, map->name_));
                }
                try {
                    InputProcessorRegistry::Global().Parse(binding.processors);
                    if (binding.isComposite) {
                        const auto parsed = InputNameAndParameters::Parse(binding.path);
                        composite = InputCompositeRegistry::Global().Find(parsed.name);
                        if (composite == nullptr) {
                            throw FormatException(fmt::format("unknown composite \"{}\"", parsed.name));
                        }
                        // A throwaway object on which the parameters are tried, so that an unknown
                        // one fails at load; Resolve sets them again without looking at the
                        // result.
                        auto probe = composite->create();
                        for (const auto& [parameter, number] : parsed.parameters) {
                            if (!probe->SetParameter(parameter, number)) {
                                throw FormatException(fmt::format(
                                    "the composite \"{}\" has no parameter \"{}\"", parsed.name, parameter));
                            }
                        }
                    } else if (binding.isPartOfComposite) {
                        if (composite == nullptr) {
                            throw FormatException("a part of a composite follows no composite");
                        }
                        if (InputCompositeRegistry::PartNumber(*composite, binding.name) == 0) {
                            throw FormatException(fmt::format("the composite \"{}\" has no part \"{}\"",
                                                              composite->name, binding.name));
                        }
                    } else {
                        composite = nullptr;
                    }
                } catch (const FormatException& error) {
                    item.Fail(error.what());
                }
                map->bindings_.push_back(std::move(binding));
            }
        }
        return map;
    }
};

std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view source,
                                                             std::string_view name) {
    std::shared_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name_ = std::string(name);
    ReadAssetJson(text, source, [&](const FieldValue& root) { InputActionReader::Read(*asset, root); });
    // The system is attached only after reading has succeeded, so an asset whose JSON throws is
    // destroyed before the system has heard of it. Without a current runtime the asset stays
    // detached, and enabling its maps resolves no controls.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        asset->system_ = &runtime->GetInput();
        asset->system_->AddAsset(*asset);
    }
    return asset;
}

}  // namespace Kestrel::Engine
