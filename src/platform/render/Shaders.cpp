#include "platform/render/Shaders.h"

#include <string>

namespace Shaders {

// The sky gradient, shared by the sky and the fog so that far things fade
// into the sky right behind them.
static const char* const SkyFunction = R"(#version 330 core
uniform vec4 uSkyColors[8];
uniform float uSkyTimes[8];
uniform int uSkyCount;
uniform float uViewportHeight;
vec3 SkyAt(float t) {
    if (uSkyCount <= 0) return vec3(0.55, 0.7, 0.9);
    if (t <= uSkyTimes[0]) return uSkyColors[0].rgb;
    for (int i = 1; i < uSkyCount; ++i) {
        if (t <= uSkyTimes[i]) {
            float span = uSkyTimes[i] - uSkyTimes[i - 1];
            float k = span > 0.0 ? (t - uSkyTimes[i - 1]) / span : 1.0;
            return mix(uSkyColors[i - 1].rgb, uSkyColors[i].rgb, k);
        }
    }
    return uSkyColors[uSkyCount - 1].rgb;
}
)";

static const char* const LitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFog;
out vec3 vNormal;
out vec4 vColor;
out float vLocalY;
out vec4 vFog;  // the sky colour behind the vertex, and how much of it
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vLocalY = aPosition.y;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * world;
    vFog = vec4(0.0);
    if (uFog.y > uFog.x) {
        // Per vertex: a software renderer pays for every pixel's gradient lookup.
        float t = clamp(gl_Position.w > 0.0 ? gl_Position.y / gl_Position.w * 0.5 + 0.5 : 0.5, 0.0, 1.0);
        float f = clamp((distance(world.xyz, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        vFog = vec4(SkyAt(t), f * f);
    }
}
)";

const char* const LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vLocalY;
in vec4 vFog;
uniform vec4 uTint;
uniform float uGlow;
uniform int uBackground;       // the "background" shader: _Color0 at the bottom to _Color1 at the top, unlit
uniform vec4 uBackColor0;
uniform vec4 uBackColor1;
uniform vec2 uBackRange;       // the mesh's lowest and highest local y
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 fragColor;
void main() {
    if (uBackground != 0) {
        float k = clamp((vLocalY - uBackRange.x) / max(uBackRange.y - uBackRange.x, 1e-5), 0.0, 1.0);
        fragColor = mix(uBackColor0, uBackColor1, k);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 base = vColor.rgb * uTint.rgb;
    vec3 color = mix(base * (ambient + uLightColor * diffuse), base, uGlow);
    fragColor = vec4(mix(color, vFog.rgb, vFog.a), vColor.a * uTint.a);
}
)";

const char* const SkyVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

static const char* const SkyBody = R"(
out vec4 fragColor;
void main() { fragColor = vec4(SkyAt(gl_FragCoord.y / uViewportHeight), 1.0); }
)";

const char* const FxVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const FxFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured != 0) {
        c *= texture(uTexture, vUv);
    } else {
        // A soft disc for particles, soft edges across ribbons; solid at the centre.
        float d = length(vUv * 2.0 - 1.0);
        c.a *= clamp((1.0 - d) * 3.0, 0.0, 1.0);
    }
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

const char* const UiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uDepth;  // where a camera-drawn canvas lies in the depth range
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, uDepth, 1.0);
}
)";

const char* const UiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 picture, 1 glyphs (coverage in red)
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

std::string LitVertex() { return std::string(SkyFunction) + LitVertexBody; }
std::string SkyFragment() { return std::string(SkyFunction) + SkyBody; }

}  // namespace Shaders
