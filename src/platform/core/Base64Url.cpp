/*
 * Turns bytes into text six bits at a time, carrying the leftover bits over to the next byte.
 */
#include "platform/core/Base64Url.h"
#include <cstdint>

std::string Base64Url(std::string_view bytes) {
    static const char* const Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += Alphabet[(bits >> held) & 63];
        }
    }
    // Leftover bits are filled with zeros on the right: the single byte 0xFF gives "_w".
    if (held > 0) out += Alphabet[(bits << (6 - held)) & 63];
    return out;
}
