#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/di/TypeId.h"

namespace Kestrel::Di::Detail {

// String literals given as arguments stand for std::string parameters.
template <class A>
using ArgumentType =
    std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> || std::is_same_v<std::decay_t<A>, char*>,
                       std::string, std::decay_t<A>>;

// Extra constructor (or Construct) arguments: each fills the first parameter of exactly its type.
class Arguments {
public:
    template <class... Args>
    static Arguments Make(Args&&... args) {
        Arguments result;
        result.args_.reserve(sizeof...(Args));
        (result.Add<ArgumentType<Args>>(std::forward<Args>(args)), ...);
        return result;
    }

    template <class T, class A>
    void Add(A&& value) {
        args_.push_back(Entry{TypeOf<T>(), std::make_shared<T>(std::forward<A>(value)), false});
    }

    // The first unused argument of exactly this type, marked used; null when there is none.
    void* Take(TypeId type) {
        for (auto& entry : args_) {
            if (!entry.used && entry.type == type) {
                entry.used = true;
                return entry.value.get();
            }
        }
        return nullptr;
    }

    bool Empty() const { return args_.empty(); }
    // Throws when an argument was not taken by any parameter of `target` (a wrong type, usually).
    void CheckAllUsed(TypeId target) const;

private:
    struct Entry {
        TypeId type;
        std::shared_ptr<void> value;
        bool used;
    };
    std::vector<Entry> args_;
};

}  // namespace Kestrel::Di::Detail
