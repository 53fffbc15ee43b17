#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A 64-bit FNV-1a digest of bytes: the same on every machine, to tell
// damaged or other data apart. It is no seal: anyone can compute it.
class Digest {
public:
    static constexpr uint64_t Start = 14695981039346656037ull;
    static uint64_t Fnv64(std::string_view bytes, uint64_t digest = Start);
    // 16 lower-case hexadecimal digits.
    static std::string Hex(uint64_t digest);

    // A text sealed by a last line "checksum <digest of every byte above it>".
    static std::string Sealed(std::string_view body);
    // The body of a sealed text; false with why ("cut short" when it ends
    // before its checksum line, else "does not match") when it is not one.
    static bool Unseal(std::string_view text, std::string_view& body, std::string& why);
};
