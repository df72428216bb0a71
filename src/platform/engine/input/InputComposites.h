#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/AsciiText.h"
#include "platform/engine/input/InputValue.h"

namespace Kestrel::Engine {

class InputControl;

// What a composite reads its parts through: per part number, the values of the controls bound to it
// (after each part binding's processors).
class InputBindingCompositeContext {
public:
    struct PartValue {
        int part = 0;
        InputValue value;
        const InputControl* control = nullptr;
    };

    explicit InputBindingCompositeContext(const std::vector<PartValue>& values) : values_(values) {}

    // The value of the part's control with the largest magnitude (the first on ties); the type's
    // default when nothing is bound to the part.
    template <class T>
    T ReadValue(int part) const {
        const PartValue* best = Largest(part);
        return best != nullptr ? best->value.Read<T>() : T{};
    }
    // Whether any of the part's controls is actuated past the press point (0.5).
    bool ReadValueAsButton(int part) const;
    float EvaluateMagnitude(int part) const;

private:
    const PartValue* Largest(int part) const;
    const std::vector<PartValue>& values_;
};

// A binding made of parts ("2DVector" of up, down, left and right). Subclasses declare their parts as
// int members, which get the parts' numbers (1 for the first declared):
//     struct PointerInputComposite final : InputBindingCompositeOf<PointerInput> {
//         int pointerId = 0; int isContact = 0; ...
//         static void DeclareParts(InputCompositeParts<PointerInputComposite>& parts) {
//             parts.Add("pointerId", &PointerInputComposite::pointerId).Add("isContact", ...);
//         }
//         PointerInput ReadValueAs(const InputBindingCompositeContext& context) override;
//     };
// and are registered by name before an asset that uses them is read:
//     InputCompositeRegistry::Global().Register<PointerInputComposite>("PointerInput");
class InputBindingComposite {
public:
    virtual ~InputBindingComposite() = default;
    virtual InputValue ReadValue(const InputBindingCompositeContext& context) = 0;
    virtual float EvaluateMagnitude(const InputBindingCompositeContext& context) {
        return ReadValue(context).Magnitude();
    }
    // A parameter written after the composite's name ("2DVector(mode=1)"); false for an unknown one.
    virtual bool SetParameter(std::string_view name, double value) {
        (void)name;
        (void)value;
        return false;
    }
};

template <class TValue>
class InputBindingCompositeOf : public InputBindingComposite {
public:
    virtual TValue ReadValueAs(const InputBindingCompositeContext& context) = 0;
    InputValue ReadValue(const InputBindingCompositeContext& context) final {
        return InputValue(ReadValueAs(context));
    }
};

template <class T>
class InputCompositeParts {
public:
    explicit InputCompositeParts(
        std::vector<std::pair<std::string, std::function<void(InputBindingComposite&, int)>>>& parts)
        : parts_(parts) {}
    InputCompositeParts& Add(std::string name, int T::*member) {
        parts_.emplace_back(std::move(name), [member](InputBindingComposite& composite, int number) {
            static_cast<T&>(composite).*member = number;
        });
        return *this;
    }

private:
    std::vector<std::pair<std::string, std::function<void(InputBindingComposite&, int)>>>& parts_;
};

class InputCompositeRegistry {
public:
    struct Type {
        std::string name;
        std::function<std::unique_ptr<InputBindingComposite>()> create;
        std::vector<std::pair<std::string, std::function<void(InputBindingComposite&, int)>>> parts;
    };

    static InputCompositeRegistry& Global();

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<InputBindingComposite, T>,
                      "a composite derives from InputBindingComposite");
        Type type;
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        InputCompositeParts<T> parts(type.parts);
        T::DeclareParts(parts);
        types_.insert_or_assign(std::move(name), std::move(type));
    }
    // Names are matched without regard to case, as the engine does.
    const Type* Find(std::string_view name) const;
    // The part's number, 0 for a name the composite does not have.
    static int PartNumber(const Type& type, std::string_view part);

private:
    InputCompositeRegistry();
    std::unordered_map<std::string, Type> types_;
};

// Changes a value on its way from a control (or binding, or action) to whoever reads it.
class InputProcessor {
public:
    virtual ~InputProcessor() = default;
    virtual void Process(InputValue& value, const InputControl* control) = 0;
    virtual bool SetParameter(std::string_view name, double value) {
        (void)name;
        (void)value;
        return false;
    }
};

template <class T>
class InputProcessorOf : public InputProcessor {
public:
    virtual T ProcessValue(T value, const InputControl* control) = 0;
    void Process(InputValue& value, const InputControl* control) final {
        if (value.Is<T>() || value.Empty()) {
            value.Set(ProcessValue(value.Read<T>(), control));
        }
    }
};

// Processors by name (case-insensitive): the engine's invert, invertVector2(invertX, invertY),
// scale(factor), scaleVector2(x, y), clamp(min, max), normalize(min, max, zero), normalizeVector2,
// stickDeadzone(min, max), axisDeadzone(min, max), and the game's:
//     InputProcessorRegistry::Global().Register<ScreenNormalizationProcessor>("ScreenNormalization");
class InputProcessorRegistry {
public:
    static InputProcessorRegistry& Global();

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<InputProcessor, T>, "a processor derives from InputProcessor");
        types_.insert_or_assign(ToLowerAscii(name), [] { return std::make_unique<T>(); });
    }
    std::unique_ptr<InputProcessor> Create(std::string_view name) const;

    // "name(param=1,other=true),name2": throws FormatException for an unknown name or parameter.
    std::vector<std::shared_ptr<InputProcessor>> Parse(std::string_view list) const;

private:
    InputProcessorRegistry();
    std::unordered_map<std::string, std::function<std::unique_ptr<InputProcessor>()>> types_;
};

// "name(a=1,b=true)" split into its name and parameters; throws FormatException on bad text.
struct InputNameAndParameters {
    std::string name;
    std::vector<std::pair<std::string, double>> parameters;
    static InputNameAndParameters Parse(std::string_view text);
    static std::vector<InputNameAndParameters> ParseList(std::string_view text);
};

}  // namespace Kestrel::Engine
