#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Kestrel::Console {

// The kinds of argument the console can parse from a command line.
enum class ArgumentKind { Bool, Int, Float, String };

std::string_view ToString(ArgumentKind kind);

using Argument = std::variant<bool, int, float, std::string>;

// A callable the console can run: the method's name, its parameter kinds in order, and the call
// that receives arguments already parsed to those kinds.
struct ConsoleMethod {
    std::string methodName;
    std::vector<ArgumentKind> parameters;
    std::function<void(std::span<const Argument>)> invoke;
};

namespace Detail {

template <class T>
struct KindOf;
template <>
struct KindOf<bool> {
    static constexpr ArgumentKind value = ArgumentKind::Bool;
};
template <>
struct KindOf<int> {
    static constexpr ArgumentKind value = ArgumentKind::Int;
};
template <>
struct KindOf<float> {
    static constexpr ArgumentKind value = ArgumentKind::Float;
};
template <>
struct KindOf<std::string> {
    static constexpr ArgumentKind value = ArgumentKind::String;
};

template <class T>
using Plain = std::remove_cvref_t<T>;

template <class... A, std::size_t... I, class F>
void CallWith(F& call, [[maybe_unused]] std::span<const Argument> arguments, std::index_sequence<I...>) {
    call(std::get<Plain<A>>(arguments[I])...);
}

}  // namespace Detail

// Builds a console method from a member function of `object`; the parameter kinds come from the
// function's signature (bool, int, float, std::string, by value or const reference). The object
// must outlive every registration of the method.
template <class T, class R, class... A>
ConsoleMethod MakeMethod(std::string methodName, T& object, R (T::*method)(A...)) {
    ConsoleMethod result;
    result.methodName = std::move(methodName);
    result.parameters = {Detail::KindOf<Detail::Plain<A>>::value...};
    result.invoke = [&object, method](std::span<const Argument> arguments) {
        auto call = [&object, method](auto&&... values) { (object.*method)(values...); };
        Detail::CallWith<A...>(call, arguments, std::index_sequence_for<A...>{});
    };
    return result;
}

// Builds a console method from a free callable with the given parameter types.
template <class... A, class F>
ConsoleMethod MakeMethod(std::string methodName, F function) {
    ConsoleMethod result;
    result.methodName = std::move(methodName);
    result.parameters = {Detail::KindOf<Detail::Plain<A>>::value...};
    result.invoke = [function = std::move(function)](std::span<const Argument> arguments) mutable {
        Detail::CallWith<A...>(function, arguments, std::index_sequence_for<A...>{});
    };
    return result;
}

// An object whose public methods the console can call by name.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // The method of that name, or an empty `invoke` when there is none.
    virtual ConsoleMethod FindMethod(std::string_view methodName) = 0;
};

}  // namespace Kestrel::Console
