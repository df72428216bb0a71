/*
 * Turns the text of composites and processors into working objects and holds the built-in ones.
 * InputNameAndParameters splits text such as "scale(factor=2)" into a name and numbers;
 * InputProcessorRegistry::Parse then creates one processor for each entry and hands it its
 * parameters. Composites are looked up by name through InputCompositeRegistry, which also gives
 * each part its number. When read, a composite asks the InputBindingCompositeContext for its parts
 * by those numbers and combines the answers into one value. Both registries are process-wide and
 * register their built-in types when first used.
 */
#include "platform/engine/input/InputComposites.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

#include "platform/base/AsciiText.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/input/InputDevice.h"

namespace Kestrel::Engine {

namespace {

// Returns a view into the same characters, so the result lives only as long as the text passed in.
// The casts are needed because isspace is undefined for negative char values, which non-ASCII
// bytes can be.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// `where` is only quoted in the error message. The words true and false are matched in lower case
// only.
double ParseNumber(std::string_view text, std::string_view where) {
    if (text == "true") {
        return 1;
    }
    if (text == "false") {
        return 0;
    }
    double value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1.5x" parses as 1.5 but stops before the x, so it throws.
    // Empty text throws too, since from_chars finds no number in it.
    if (error != std::errc() || ptr != text.data() + text.size()) {
        throw FormatException(fmt::format("\"{}\": \"{}\" is not a number or true/false", where, text));
    }
    return value;
}

// Sets the parameter of that name among `fields`; false when none has the name.
template <class T>
bool SetNamed(std::string_view name, double value,
              std::initializer_list<std::pair<std::string_view, T*>> fields) {
    // Parameter names are compared with case, unlike the names of composites and processors. The
    // value is cast to the field's type: for an int 1.9 becomes 1, for a bool anything but 0
    // becomes true.
    for (const auto& [fieldName, field] : fields) {
        if (name == fieldName) {
            *field = static_cast<T>(value);
            return true;
        }
    }
    return false;
}

// 2DVector: up, down, left, right; mode 0 (digital, normalized), 1 (digital), 2 (analog).
struct Vector2Composite final : InputBindingCompositeOf<Vector2> {
    // Part numbers, not values: they are filled in through the members declared below and passed
    // to the context to read each part.
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    int mode = 0;
    // The order of the Add calls fixes the numbers: up is 1, down 2, left 3, right 4.
    static void DeclareParts(InputCompositeParts<Vector2Composite>& parts) {
        parts.Add("up", &Vector2Composite::up)
            .Add("down", &Vector2Composite::down)
            .Add("left", &Vector2Composite::left)
            .Add("right", &Vector2Composite::right);
    }
    bool SetParameter(std::string_view name, double value) override {
        return SetNamed<int>(name, value, {{"mode", &mode}});
    }
    Vector2 ReadValueAs(const InputBindingCompositeContext& context) override {
        // Mode 2 takes the part's value as it is; any other mode turns it into 1 or 0 at the press
        // point. Opposite parts pressed together therefore cancel out in the digital modes.
        const auto read = [&](int part) {
            return mode == 2 ? context.ReadValue<float>(part)
                             : (context.ReadValueAsButton(part) ? 1.0f : 0.0f);
        };
        Vector2 v{read(right) - read(left), read(up) - read(down)};
        // Up and right together give (1, 1), with length about 1.41; normalizing makes it about
        // (0.71, 0.71), so diagonals are no stronger than straight directions. The length check
        // leaves the resting zero vector alone.
        if (mode == 0 && v.SqrMagnitude() > 0) {
            v = v.Normalized();
        }
        return v;
    }
};

// 1DAxis: negative, positive, in minValue..maxValue; both pressed cancel out.
struct AxisComposite final : InputBindingCompositeOf<float> {
    int negative = 0;
    int positive = 0;
    float minValue = -1;
    float maxValue = 1;
    static void DeclareParts(InputCompositeParts<AxisComposite>& parts) {
        parts.Add("negative", &AxisComposite::negative).Add("positive", &AxisComposite::positive);
    }
    bool SetParameter(std::string_view name, double value) override {
        return SetNamed<float>(name, value, {{"minValue", &minValue}, {"maxValue", &maxValue}});
    }
    float ReadValueAs(const InputBindingCompositeContext& context) override {
        const float low = context.EvaluateMagnitude(negative);
        const float high = context.EvaluateMagnitude(positive);
        // The resting value is the middle of the range, not necessarily 0: with minValue 0 and
        // maxValue 10 the axis rests at 5.
        const float mid = (maxValue + minValue) / 2;
        if (low > 0 && high > 0) {
            return mid;
        }
        // Moves from the middle towards the end in proportion to the part's magnitude. In the
        // range 0 to 10, negative at 0.5 gives 5 + (0 - 5) * 0.5 = 2.5. With neither part
        // actuated, high is 0 and the last line yields the middle.
        if (low > 0) {
            return mid + (minValue - mid) * low;
        }
        return mid + (maxValue - mid) * high;
    }
};

struct Invert final : InputProcessorOf<float> {
    float ProcessValue(float value, const InputControl*) override { return -value; }
};
// Both axes are inverted unless a parameter turns one off, as in "invertVector2(invertX=false)".
struct InvertVector2 final : InputProcessorOf<Vector2> {
    bool x = true;
    bool y = true;
    bool SetParameter(std::string_view name, double value) override {
        return SetNamed<bool>(name, value, {{"invertX", &x}, {"invertY", &y}});
    }
    Vector2 ProcessValue(Vector2 value, const InputControl*) override {
        return {x ? -value.x : value.x, y ? -value.y : value.y};
    }
};
struct Scale final : InputProcessorOf<float> {
    float factor = 1;
    bool SetParameter(std::string_view name, double value) override {
        return SetNamed<float>(name, value, {{"factor", &factor}});
    }
    float ProcessValue(float value, const InputControl*) override { return value * factor; }
};
struct ScaleVector2 final : InputProcessorOf<Vector2> {
    float x = 1;
    float y = 1;
    bool SetParameter(std::string_view name, double value) override {
        return SetNamed<float>(name, value, {{"x", &x}, {"y", &y}});
    }
    Vector2 ProcessValue(Vector2 value, const InputControl*) override { return {value.x * x, value.y * y}; }
};
struct Clamp final : InputProcessorOf<float> {
    float min = 0;
    float max = 0;
    bool SetParameter(std::string_view name, double value) override {
        return SetNamed<float>(name, value, {{"min", &min}, {"max", &max}});
    }
    float ProcessValue(float value, const InputControl*) override { return std::clamp(value, min, max); }
};
// Maps min..max to 0..1, or to -1..1 around `zero` when that lies above min. The result is not
// clamped, so input outside the range gives output outside it.
struct Normalize final : InputProcessorOf<float> {
    float min = 0;
    float max = 0;
    float zero = 0;
    bool SetParameter(std::string_view name, double value) override {
        return SetNamed<float>(name, value, {{"min", &min}, {"max", &max}, {"zero", &zero}});
    }
    float ProcessValue(float value, const InputControl*) override {
        // An empty range, which the defaults are, would divide by zero.
        if (max == min) {
            return 0;
        }
        // With min 0, max 1 and zero 0.5, an input of 0.75 gives 0.5 and 0.25 gives -0.5. When
        // zero is not above min it is ignored: min 0 and max 10 turn 5 into 0.5.
        if (zero > min) {
            return value >= zero ? (value - zero) / (max - zero) : -(zero - value) / (zero - min);
        }
        return (value - min) / (max - min);
    }
};
struct NormalizeVector2 final : InputProcessorOf<Vector2> {
    Vector2 ProcessValue(Vector2 value, const InputControl*) override { return value.Normalized(); }
};
// The scaling shared by the stick and axis deadzones. It expects a magnitude without sign; its
// callers put direction or sign back.
struct Deadzone {
    float min = 0.125f;
    float max = 0.925f;
    bool Set(std::string_view name, double value) {
        return SetNamed<float>(name, value, {{"min", &min}, {"max", &max}});
    }
    float Apply(float magnitude) const {
        if (magnitude < min) {
            return 0;
        }
        if (magnitude > max) {
            return 1;
        }
        // Rescales what lies between the limits so that output starts at 0 instead of jumping:
        // with the defaults, 0.525 gives 0.4 / 0.8 = 0.5.
        return (magnitude - min) / (max - min);
    }
};
struct StickDeadzone final : InputProcessorOf<Vector2> {
    Deadzone zone;
    bool SetParameter(std::string_view name, double value) override { return zone.Set(name, value); }
    Vector2 ProcessValue(Vector2 value, const InputControl*) override {
        const float magnitude = value.Magnitude();
        // Scales the length as a whole and keeps the direction, rather than treating x and y
        // apart. The check avoids dividing a centred stick by its zero length.
        return magnitude > 0 ? value / magnitude * zone.Apply(magnitude) : Vector2{};
    }
};
struct AxisDeadzone final : InputProcessorOf<float> {
    Deadzone zone;
    bool SetParameter(std::string_view name, double value) override { return zone.Set(name, value); }
    float ProcessValue(float value, const InputControl*) override {
        const float scaled = zone.Apply(std::fabs(value));
        return value < 0 ? -scaled : scaled;
    }
};

}  // namespace

bool InputBindingCompositeContext::ReadValueAsButton(int part) const {
    for (const auto& value : values_) {
        if (value.part == part && value.value.Magnitude() >= InputControl::PressPoint) {
            return true;
        }
    }
    return false;
}

float InputBindingCompositeContext::EvaluateMagnitude(int part) const {
    const PartValue* best = Largest(part);
    return best != nullptr ? best->value.Magnitude() : 0.0f;
}

const InputBindingCompositeContext::PartValue* InputBindingCompositeContext::Largest(int part) const {
    const PartValue* best = nullptr;
    for (const auto& value : values_) {
        // The strict comparison keeps the earliest control on a tie. The returned pointer refers
        // into the caller's vector of values.
        if (value.part == part && (best == nullptr || value.value.Magnitude() > best->value.Magnitude())) {
            best = &value;
        }
    }
    return best;
}

InputCompositeRegistry& InputCompositeRegistry::Global() {
    static InputCompositeRegistry registry;
    return registry;
}

InputCompositeRegistry::InputCompositeRegistry() {
    Register<Vector2Composite>("2DVector");
    Register<Vector2Composite>("Dpad");
    Register<AxisComposite>("1DAxis");
    Register<AxisComposite>("Axis");
}

const InputCompositeRegistry::Type* InputCompositeRegistry::Find(std::string_view name) const {
    // The keys keep the case they were registered with, so a hash lookup would miss other
    // spellings; the scan compares each one without case.
    for (const auto& [key, type] : types_) {
        if (EqualsIgnoreCase(key, name)) {
            return &type;
        }
    }
    return nullptr;
}

int InputCompositeRegistry::PartNumber(const Type& type, std::string_view part) {
    for (std::size_t i = 0; i < type.parts.size(); ++i) {
        if (EqualsIgnoreCase(type.parts[i].first, part)) {
            // Numbers start at 1 so that 0 can mean an unknown part.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

InputProcessorRegistry& InputProcessorRegistry::Global() {
    static InputProcessorRegistry registry;
    return registry;
}

InputProcessorRegistry::InputProcessorRegistry() {
    Register<Invert>("invert");
    Register<InvertVector2>("invertVector2");
    Register<Scale>("scale");
    Register<ScaleVector2>("scaleVector2");
    Register<Clamp>("clamp");
    Register<Normalize>("normalize");
    Register<NormalizeVector2>("normalizeVector2");
    Register<StickDeadzone>("stickDeadzone");
    Register<AxisDeadzone>("axisDeadzone");
}

std::unique_ptr<InputProcessor> InputProcessorRegistry::Create(std::string_view name) const {
    // Register stores its keys in lower case, so the name must be lowered the same way to be
    // found.
    const auto at = types_.find(ToLowerAscii(name));
    return at != types_.end() ? at->second() : nullptr;
}

// Processors come back in the order written, each a fresh instance with its own parameters. A
// parameter given twice keeps the last value. The first mistake throws, and nothing is returned.
std::vector<std::shared_ptr<InputProcessor>> InputProcessorRegistry::Parse(std::string_view list) const {
    std::vector<std::shared_ptr<InputProcessor>> result;
    for (const auto& item : InputNameAndParameters::ParseList(list)) {
        std::shared_ptr<InputProcessor> processor = Create(item.name);
        if (!processor) {
            throw FormatException(fmt::format("unknown processor \"{}\"", item.name));
        }
        for (const auto& [name, value] : item.parameters) {
            if (!processor->SetParameter(name, value)) {
                throw FormatException(
                    fmt::format("the processor \"{}\" has no parameter \"{}\"", item.name, name));
            }
        }
        result.push_back(std::move(processor));
    }
    return result;
}

InputNameAndParameters InputNameAndParameters::Parse(std::string_view text) {
    text = Trim(text);
    InputNameAndParameters result;
    const auto open = text.find('(');
    if (open == std::string_view::npos) {
        result.name = std::string(text);
        return result;
    }
    if (text.back() != ')') {
        throw FormatException(fmt::format("\"{}\": a parameter list is not closed", text));
    }
    result.name = std::string(Trim(text.substr(0, open)));
    // Takes what lies between the brackets. For "scale(factor=2)", open is 5 and the size 15, so 8
    // characters from position 6: "factor=2".
    std::string_view parameters = text.substr(open + 1, text.size() - open - 2);
    // An empty list, as in "scale()", is allowed, and so is a trailing comma. An empty item
    // between two commas has no equals sign and throws.
    while (!Trim(parameters).empty()) {
        const auto comma = parameters.find(',');
        const std::string_view item = Trim(parameters.substr(0, comma));
        const auto equals = item.find('=');
        if (equals == std::string_view::npos) {
            throw FormatException(fmt::format("\"{}\": a parameter is name=value", text));
        }
        result.parameters.emplace_back(std::string(Trim(item.substr(0, equals))),
                                       ParseNumber(Trim(item.substr(equals + 1)), text));
        // Needed to end the loop: npos + 1 wraps to 0, so nothing would be removed and the same
        // item would be read again forever.
        if (comma == std::string_view::npos) {
            break;
        }
        parameters.remove_prefix(comma + 1);
    }
    return result;
}

std::vector<InputNameAndParameters> InputNameAndParameters::ParseList(std::string_view text) {
    std::vector<InputNameAndParameters> result;
    int depth = 0;
    std::size_t start = 0;
    // Runs one step past the last character so that the final item, which no comma follows, is
    // also added. The bounds checks come first to keep text[i] from being read there.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '(') {
            ++depth;
        } else if (i < text.size() && text[i] == ')') {
            --depth;
        } else if (i == text.size() || (text[i] == ',' && depth == 0)) {
            const std::string_view item = Trim(text.substr(start, i - start));
            // Empty items are skipped, so empty text gives an empty list.
            if (!item.empty()) {
                result.push_back(Parse(item));
            }
            start = i + 1;
        }
    }
    return result;
}

}  // namespace Kestrel::Engine
