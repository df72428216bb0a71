#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bytes/Bytes.h"

namespace Kestrel {

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 through OpenSSL's EVP digests: for content checks and protocol tokens, never for secrets.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(Md5&&) noexcept;
    Md5& operator=(Md5&&) noexcept;

    void Update(ByteSpan data);
    // Ends the digest; the hasher starts afresh afterwards.
    Md5Digest Finish();

    static Md5Digest Hash(ByteSpan data);
    // 32 lower-case hexadecimal digits.
    static std::string HexOf(ByteSpan data);

private:
    struct State;
    std::unique_ptr<State> state_;
};

std::string ToHexLower(ByteSpan bytes);

}  // namespace Kestrel
