/*
 * Drives the two colours of a background material. _c1 and _c2 hold the pair a blend starts from,
 * _cNew1 and _cNew2 the pair it heads for, and _timeUpdate counts the seconds left. ChangeColor
 * and RandColor start a blend, OnUpdate carries it on and makes the new pair the old one at the
 * end. HexToColor stands apart and only parses text.
 */
#include "level/BGColor.h"

#include <string>

#include "platform/app/DebugLog.h"
#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/math/MathUtil.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"

BGColor* BGColor::_instance = nullptr;

static const Color Red(1.0f, 0.0f, 0.0f, 1.0f);
static const Color Black(0.0f, 0.0f, 0.0f, 1.0f);

BGColor::BGColor() { _instance = this; }

BGColor::~BGColor() {
    // A later BGColor may have taken over the instance; destroying an older one must not clear it.
    if (_instance == this) _instance = nullptr;
}

void BGColor::OnCreate() {
    Node* n = GetNode();
    // The sprite's material wins when the node has both; with neither, _mat stays unset and
    // SetColor does nothing.
    if (auto* sprite = n->GetComponent<SpriteRenderer>())
        _mat = sprite->m_material;
    else if (auto* image = n->GetComponent<Image>())
        _mat = image->m_material;
    ChangeColor(Red, Black, 0.0f);
}

void BGColor::SetColor(const Color& c1, const Color& c2) {
    if (!_mat) return;
    _mat->SetColor("_Color0", c1);
    _mat->SetColor("_Color1", c2);
}

void BGColor::ChangeColor(const Color& c1, const Color& c2, float time) {
    _cNew1 = c1;
    _cNew2 = c2;
    if (time == 0.0f) {
        // Old and new pair become equal, so a blend still counting down goes on writing this same
        // colour.
        _c1 = c1;
        _c2 = c2;
        SetColor(c1, c2);
        return;
    }
    _timeUpdate = _lengthTime = time;
}

void BGColor::RandColor() {
    const int id = Random::Range(0, 999);
    _cNew1 = GetC1(id);
    _cNew2 = GetC2(id);
    _timeUpdate = _lengthTime = 2.0f;
}

Color BGColor::GetC1(int) const { return Red; }

Color BGColor::GetC2(int) const { return Black; }

void BGColor::OnUpdate() {
    if (_timeUpdate <= 0.0f) return;
    // k runs from 1 (old pair) down to 0.
    const float k = _lengthTime == 0.0f ? 0.0f : Math::Clamp01(_timeUpdate / _lengthTime);
    // Half a second into a 2 s blend k is 1.5 / 2 = 0.75, so the colour is a quarter of the way to
    // the new pair.
    SetColor(Math::Lerp(_c1, _cNew1, 1.0f - k), Math::Lerp(_c2, _cNew2, 1.0f - k));
    _timeUpdate -= Engine::Get().GetClock().DeltaTime();
    if (_timeUpdate <= 0.0f) {
        _c1 = _cNew1;
        _c2 = _cNew2;
    }
}

static int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The byte written by two hex digits at `at`, or -1.
static int HexByte(const std::string& s, size_t at) {
    const int hi = HexDigit(s[at]);
    const int lo = HexDigit(s[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Copies the stretches between the matches. part must not be empty, or from would never advance.
static std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, from)) {
        out.append(text.substr(from, at - from));
        from = at + part.size();
    }
    out.append(text.substr(from));
    return out;
}

Color BGColor::HexToColor(std::string_view hex) {
    const std::string digits = RemoveAll(RemoveAll(hex, "0x"), "#");
    int r = -1, g = -1, b = -1, a = 255;
    if (digits.size() >= 6) {
        r = HexByte(digits, 0);
        g = HexByte(digits, 2);
        b = HexByte(digits, 4);
        // Only exactly eight digits carry an alpha; otherwise it stays 255, opaque.
        if (digits.size() == 8) a = HexByte(digits, 6);
    }
    if (r < 0 || g < 0 || b < 0 || a < 0) {
        DebugLog::Write("BGColor: \"" + std::string(hex) + "\" is not a hexadecimal colour");
        return Black;
    }
    // "#FF8000" gives 255, 128, 0, 255 and so about (1, 0.5, 0, 1).
    return Color(r, g, b, a) / 255.0f;
}

void BGColor::RegisterType() { TypeRegistry::Instance().Register<BGColor>("BGColor"); }
