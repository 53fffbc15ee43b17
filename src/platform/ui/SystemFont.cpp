// The UI font of the desktop: whatever fontconfig matches.
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include "platform/ui/Font.h"

std::string Font::FindSystemFont(const std::string& pattern) {
    // Debian's file of the font the game asks for: fontconfig reads its whole
    // set-up (a few milliseconds of the start) only when that file is not there.
    constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (pattern == "DejaVu Sans:style=Bold" && ::access(kDejaVuBold, R_OK) == 0) return kDejaVuBold;
    std::string found;
    if (!FcInit()) return found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) {
        FcFini();
        return found;
    }
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) found = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    FcFini();  // the font is looked up once; let fontconfig free its caches
    return found;
}
