/*
 * Decides which addresses the desktop fetches, from the text alone and without a name lookup.
 * IsAllowed accepts https with a host, or what IsLoopbackHttp accepts, and otherwise puts the
 * reason in `why`.
 */
#include <algorithm>
#include <cctype>

#include "platform/services/HttpFetch.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The host of "scheme://[user@]host[:port]/...", as written.
std::string HostOf(const std::string& url) {
    const size_t start = url.find("://");
    if (start == std::string::npos) return {};
    std::string rest = url.substr(start + 3);
    // Cut before the search for '@', so that one in the path or query is not taken for the end of
    // a user name.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // A bracketed host has colons of its own, so it ends at ']': "me@[::1]:80/x" gives "[::1]".
    if (!rest.empty() && rest[0] == '[') return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
}

}  // namespace

bool HttpFetch::IsLoopbackHttp(const std::string& url) {
    if (Lower(url.substr(0, 7)) != "http://") return false;
    const std::string host = HostOf(url);
    // Compared as written, so the name "localhost" is refused.
    return host == "127.0.0.1" || host == "[::1]";
}

bool HttpFetch::IsAllowed(const std::string& url, std::string& why) {
    if (url.empty()) {
        why = "no address";
        return false;
    }
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7f) {
            why = "the address holds a blank or a control character";
            return false;
        }
    if (Lower(url.substr(0, 8)) == "https://" && !HostOf(url).empty()) return true;
    if (IsLoopbackHttp(url)) return true;
    why = "only https:// addresses are fetched";
    return false;
}
