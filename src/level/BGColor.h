#pragma once
#include <string_view>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

// Writes a two-colour background into the material of its object's sprite or
// UI image ("_Color0", "_Color1"), and blends it to a new pair over time.
class BGColor : public Component {
public:
    BGColor();
    // Copied field by field (TypeRegistry::CopyFields): made anew, the copy becomes the instance.
    BGColor(const BGColor&) = delete;
    ~BGColor() override;

    static BGColor* Instance() { return _instance; }

    void Init() {}
    void SetColor(const Color& c1, const Color& c2);
    // time 0 sets the pair at once; otherwise a blend of that many seconds starts.
    void ChangeColor(const Color& c1, const Color& c2, float time);
    void RandColor();
    Color GetC1(int id) const;
    Color GetC2(int id) const;
    // "#RRGGBB", "0xRRGGBBAA" and the like. Text that is not hexadecimal or
    // too short gives opaque black and a debug line.
    static Color HexToColor(std::string_view hex);

    // The pair shown when no blend runs.
    const Color& c1() const { return _c1; }
    const Color& c2() const { return _c2; }

    void OnCreate() override;
    void OnUpdate() override;

    static void RegisterType();

private:
    static BGColor* _instance;

    MaterialHandle _mat;
    Color _c1{0.0f, 0.0f, 0.0f, 1.0f};
    Color _c2{0.0f, 0.0f, 0.0f, 1.0f};
    Color _cNew1{0.0f, 0.0f, 0.0f, 1.0f};
    Color _cNew2{0.0f, 0.0f, 0.0f, 1.0f};
    float _timeUpdate = 0.0f;
    float _lengthTime = 0.0f;
};
