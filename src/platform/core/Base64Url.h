#pragma once
#include <string>
#include <string_view>

// Bytes as base64url (RFC 4648, the address-safe alphabet, no padding), so
// that a replay can travel in a page's address.
std::string Base64Url(std::string_view bytes);
