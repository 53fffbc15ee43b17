#include "platform/render/Shaders.h"

namespace Shaders {

std::string Versioned(const char* source) { return std::string("#version 330 core\n") + source; }

// Meshes are flat shaded: the three corners of a face share its normal, so
// lighting the corners lights every pixel of the face alike. Fog fades a
// vertex towards the sky colour right behind it (the same gradient the sky
// bands show). Copies of a mesh drawn in one instanced call bring their
// matrices as attributes.
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform bool uInstanced;
uniform mat4 uViewProj;
uniform int uShading;     // 0 lit; 1 the "background" gradient, unlit; 2 the vertex colour as it is
uniform float uFacing;    // 1, or -1 for the back faces of a double-sided mesh
uniform vec4 uTint;
uniform float uGlow;
uniform vec4 uBackColor0;  // "background": _Color0 at the mesh's lowest local y ...
uniform vec4 uBackColor1;  // ... to _Color1 at its highest
uniform vec2 uBackRange;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec2 uFog;         // start and end distance; no fog unless end > start
uniform vec4 uSkyColors[8];
uniform float uSkyTimes[8];
uniform int uSkyCount;
out vec4 vColor;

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

void main() {
    vec4 world = (uInstanced ? aModel : uModel) * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    if (uShading == 2) {
        vColor = aColor;
        return;
    }
    if (uShading == 1) {
        float k = clamp((aPosition.y - uBackRange.x) / max(uBackRange.y - uBackRange.x, 1e-5), 0.0, 1.0);
        vColor = mix(uBackColor0, uBackColor1, k);
        return;
    }
    vec3 n = normalize((uInstanced ? aNormalMatrix : uNormalMatrix) * aNormal) * uFacing;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 base = aColor.rgb * uTint.rgb;
    vec3 color = mix(base * (ambient + uLightColor * diffuse), base, uGlow);
    if (uFog.y > uFog.x) {
        float t = clamp(gl_Position.w > 0.0 ? gl_Position.y / gl_Position.w * 0.5 + 0.5 : 0.5, 0.0, 1.0);
        float f = clamp((distance(world.xyz, uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        color = mix(color, SkyAt(t), f * f);
    }
    vColor = vec4(color, aColor.a * uTint.a);
}
)";

const char* const LitFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Everything flat: particles, trails, speed lines and world sprites in world
// space, and the UI's pictures and glyphs in pixels (its matrix maps them to
// the screen, at the canvas's depth).
const char* const SpriteVertex = R"(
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

// Modes: 0 a picture, 1 glyphs (coverage in red), 2 a soft disc for
// particles and soft edges across ribbons, solid at the centre.
const char* const SpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
    if (uMode == 2) {
        float d = length(vUv * 2.0 - 1.0);
        fragColor = vec4(vColor.rgb, vColor.a * clamp((1.0 - d) * 3.0, 0.0, 1.0));
        return;
    }
    vec4 t = texture(uTexture, vUv);
    fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace Shaders
