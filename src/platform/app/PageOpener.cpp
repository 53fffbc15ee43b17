/*
 * Checks the form of a web address, logs the attempt and, when g_system is set, passes the address
 * to SDL. The flag starts false, so until UseSystem(true) an accepted address is only logged.
 */
#include "platform/app/PageOpener.h"

#include <cctype>

#include <SDL.h>

#include "platform/app/DebugLog.h"

namespace {
bool g_system = false;
}

bool PageOpener::IsSafe(const std::string& url) {
    static const std::string scheme = "https://";
    // Ensures that there is a character after the scheme for the last test to read.
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    // No spaces or control characters: the address goes to another program.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return url[scheme.size()] != '/';
}

bool PageOpener::Open(const std::string& url) {
    if (!IsSafe(url)) {
        DebugLog::Write("open page refused, not an https:// address: \"" + url + "\"");
        return false;
    }
    DebugLog::Write("open page: " + url);
    if (!g_system) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        DebugLog::Write(std::string("open page failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

void PageOpener::UseSystem(bool system) { g_system = system; }
