#include "platform/core/Digest.h"

uint64_t Digest::Fnv64(std::string_view bytes, uint64_t digest) {
    for (const char c : bytes) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 1099511628211ull;
    }
    return digest;
}

std::string Digest::Hex(uint64_t digest) {
    static const char* const Digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, digest >>= 4) s[static_cast<size_t>(i)] = Digits[digest & 15];
    return s;
}
