#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/bytes/Guid.h"

namespace Cobbleton::Items {

// The id of a transfer: a random GUID kept as its 16 bytes, so that making, copying and comparing
// one allocates nothing. Saves and logs carry its 36-character text, made on demand.
class TransactionId {
public:
    // The text on the stack; View() names it without allocating.
    struct Text {
        std::array<char, 36> chars{};
        std::string_view View() const { return {chars.data(), chars.size()}; }
    };

    // All zeros: no transfer registers it.
    TransactionId() = default;
    explicit TransactionId(const Kestrel::Guid& guid) : guid(guid) {}
    static TransactionId New() { return TransactionId(Kestrel::Guid::NewGuid()); }

    Text ToText() const { return Text{guid.ToCharsD()}; }
    std::string ToString() const { return guid.ToStringD(); }

    friend bool operator==(const TransactionId&, const TransactionId&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TransactionId& id) { return out << id.ToText().View(); }

private:
    Kestrel::Guid guid;
};

}  // namespace Cobbleton::Items
