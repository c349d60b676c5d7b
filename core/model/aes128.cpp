/*
 * Runs AES-128 through OpenSSL's EVP interface, one 16-byte block at a time. Both public calls go
 * through Run, which parses the key text, sets up a fresh cipher context and passes each block
 * through the member `state`. Since `state`, `initialKey` and `byteCounter` are overwritten by
 * every call, one object must not serve two threads at once.
 */
#include "core/model/aes128.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

constexpr size_t kBlock = 16;

int KeyNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

}  // namespace

std::array<uint8_t, 16> TBTAES128::ParseKey(std::string_view f_key) {
    std::array<uint8_t, 16> key{};
    for (size_t i = 0; i < key.size(); ++i) {
        // A short key text is filled up with zeros on the right and characters after the 32nd are
        // ignored: "a" alone gives 0xA0 followed by fifteen zero bytes.
        const char hi = 2 * i < f_key.size() ? f_key[2 * i] : '0';
        const char lo = 2 * i + 1 < f_key.size() ? f_key[2 * i + 1] : '0';
        key[i] = static_cast<uint8_t>((KeyNibble(hi) << 4) | KeyNibble(lo));
    }
    return key;
}

bool TBTAES128::encrypt(std::string_view f_key, std::span<const uint8_t> f_buffer, std::span<uint8_t> f_out) {
    return Run(true, f_key, f_buffer, f_out);
}

bool TBTAES128::decrypt(std::string_view f_key, std::span<const uint8_t> f_buffer, std::span<uint8_t> f_out) {
    return Run(false, f_key, f_buffer, f_out);
}

bool TBTAES128::Run(bool encrypting, std::string_view f_key, std::span<const uint8_t> f_buffer,
                    std::span<uint8_t> f_out) {
    byteCounter = 0;
    initialKey = ParseKey(f_key);
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, initialKey.data(), nullptr,
                          encrypting ? 1 : 0) != 1) {
        return false;
    }
    // With padding on, decryption would hold back the latest block until a final call, so
    // `written` would be 0 and the check in the loop would fail.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // The shorter span decides: 40 bytes in and 32 out give two blocks. Fewer than 16 bytes give
    // none, and the call still succeeds.
    const size_t blocks = std::min(f_buffer.size(), f_out.size()) / kBlock;
    for (size_t b = 0; b < blocks; ++b) {
        // Through `state`, so the input and the output may be the same buffer.
        std::copy_n(f_buffer.begin() + static_cast<std::ptrdiff_t>(b * kBlock), kBlock, state.begin());
        std::array<uint8_t, kBlock> result{};
        int written = 0;
        if (EVP_CipherUpdate(ctx.get(), result.data(), &written, state.data(), static_cast<int>(kBlock)) != 1 ||
            written != static_cast<int>(kBlock)) {
            // Blocks finished earlier are already in the output by now; byteCounter says how many
            // bytes they take.
            return false;
        }
        state = result;
        std::copy(state.begin(), state.end(), f_out.begin() + static_cast<std::ptrdiff_t>(b * kBlock));
        byteCounter += kBlock;
    }
    return true;
}
