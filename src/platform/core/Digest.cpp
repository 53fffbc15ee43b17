/*
 * Hashes bytes and uses the hash to notice a damaged text: Sealed adds a last line with the digest
 * of the body, and Unseal finds that line and computes the digest again over what stands before
 * it.
 */
#include "platform/core/Digest.h"

// Passing an earlier result as the digest carries it on over more bytes.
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

// The body must be empty or end in a newline, or Unseal would not find the checksum at the start
// of a line.
std::string Digest::Sealed(std::string_view body) { return std::string(body) + "checksum " + Hex(Fnv64(body)) + "\n"; }

bool Digest::Unseal(std::string_view text, std::string_view& body, std::string& why) {
    std::string_view all = text;
    if (!all.empty() && all.back() == '\n') all.remove_suffix(1);
    const size_t lastStart = all.rfind('\n') == std::string_view::npos ? 0 : all.rfind('\n') + 1;
    std::string_view last = all.substr(lastStart);
    if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
    constexpr std::string_view Key = "checksum ";
    if (last.substr(0, Key.size()) != Key) {
        why = "it ends before its checksum line: cut short";
        return false;
    }
    if (last.substr(Key.size()) != Hex(Fnv64(text.substr(0, lastStart)))) {
        why = "its checksum does not match what it holds: damaged or edited";
        return false;
    }
    body = text.substr(0, lastStart);
    return true;
}
