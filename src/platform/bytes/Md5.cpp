/*
 * Computes MD5 digests with an OpenSSL context that is fed by Update and read by Finish. The
 * context is started on construction and again after each Finish, so one hasher can serve several
 * digests in turn. OpenSSL failures surface as InvalidOperationException.
 */
#include "platform/bytes/Md5.h"

#include <openssl/evp.h>

#include "platform/base/Exceptions.h"

namespace Kestrel {

// Owns the context. If the Md5 constructor throws, the already built state_ still frees it, and
// freeing a null context does nothing.
struct Md5::State {
    EVP_MD_CTX* context = nullptr;
    ~State() { EVP_MD_CTX_free(context); }
};

namespace {
void Begin(EVP_MD_CTX* context) {
    if (EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1) {
        throw InvalidOperationException("MD5: cannot start the digest");
    }
}
}  // namespace

Md5::Md5() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    if (state_->context == nullptr) {
        throw InvalidOperationException("MD5: cannot allocate the digest");
    }
    Begin(state_->context);
}

Md5::~Md5() = default;
// A moved-from hasher has no State left: only assign to it or destroy it.
Md5::Md5(Md5&&) noexcept = default;
Md5& Md5::operator=(Md5&&) noexcept = default;

void Md5::Update(ByteSpan data) {
    // An empty span may hold a null pointer, so it is not passed on; it would not change the
    // digest anyway.
    if (!data.empty() && EVP_DigestUpdate(state_->context, data.data(), data.size()) != 1) {
        throw InvalidOperationException("MD5: digest update failed");
    }
}

Md5Digest Md5::Finish() {
    Md5Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &length) != 1 || length != digest.size()) {
        throw InvalidOperationException("MD5: digest failed");
    }
    // A finalized context takes no more data until it is initialized again.
    Begin(state_->context);
    return digest;
}

Md5Digest Md5::Hash(ByteSpan data) {
    Md5 hasher;
    hasher.Update(data);
    return hasher.Finish();
}

std::string Md5::HexOf(ByteSpan data) {
    const Md5Digest digest = Hash(data);
    return ToHexLower(digest);
}

std::string ToHexLower(ByteSpan bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // The high half goes first, so 0x0A becomes "0a".
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0x0F]);
    }
    return text;
}

}  // namespace Kestrel
