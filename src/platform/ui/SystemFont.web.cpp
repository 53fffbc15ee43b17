// The UI font of the browser. Fontconfig does not exist there, so the page's
// data file carries DejaVu Sans Bold (from fonts-dejavu-core) and it answers
// every pattern.
#include <filesystem>

#include "platform/ui/Font.h"

std::string Font::FindSystemFont(const std::string& /*pattern*/) {
    const char* const packed = "/fonts/DejaVuSans-Bold.ttf";
    std::error_code ec;
    return std::filesystem::exists(packed, ec) ? packed : std::string();
}
