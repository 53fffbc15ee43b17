#pragma once
#include <string>

// Opens a page outside the game (the store page, the maker's social page) in
// the system's browser or app. Only https:// addresses go out; anything else
// writes a debug line and opens nothing. A run without a window (headless,
// tests) writes the line "open page: <address>" and opens nothing.
class PageOpener {
public:
    // True when the page was handed to the system (or, without a window, would have been).
    static bool Open(const std::string& url);
    static bool IsSafe(const std::string& url);
    // Set by the windowed run: pages go to the system.
    static void UseSystem(bool system);
};
