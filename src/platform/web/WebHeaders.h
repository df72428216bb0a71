#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrel::Engine {

// HTTP header fields in the order they were set; names are compared without regard to case.
class WebHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces the value of a field of that name, or appends the field.
    void Set(std::string_view name, std::string_view value);
    // A field met again (as in an answer) gets its values joined with ", ".
    void Append(std::string_view name, std::string_view value);
    bool Remove(std::string_view name);
    void Clear() { fields_.clear(); }

    std::optional<std::string_view> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    const std::vector<Field>& Fields() const { return fields_; }
    std::size_t Size() const { return fields_.size(); }
    bool Empty() const { return fields_.empty(); }

    static bool NamesEqual(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

}  // namespace Kestrel::Engine
