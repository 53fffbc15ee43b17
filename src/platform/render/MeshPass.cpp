/*
 * Draws a camera's enabled meshes and its sky through a single shader program. After Init has
 * succeeded once, Begin starts each frame: it culls, sorts the survivors into opaque and blended
 * lists, sends the frame's uniforms and batches equal opaque items for instancing. DrawSky,
 * DrawOpaque and DrawBlended then work from what Begin stored, so they can't run before it. The
 * batches point into the opaque list, which must stay untouched until they are drawn. The draws
 * share a record of uniform values already sent, and any code that sets one of those uniforms must
 * update the record too.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>


#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/ViewVolume.h"
#include "platform/scene/Node.h"

namespace {

constexpr int MaxSkyKeys = 8;  // as many as the shader's fog takes
constexpr int ShadingLit = 0, ShadingBackground = 1, ShadingVertexColor = 2;
// Behind every mesh (the sky is drawn first, without the depth test).
constexpr float SkyDepth = 1.0f - 1.0f / 524288.0f;
// A mesh whose bounds cover less than this many pixels across is not drawn.
constexpr float SmallestPixels = 0.5f;

// The sky is looked for on the camera's own node. A disabled one comes back as null, so callers
// have a single case to test.
const SkyRenderer* SkyOf(const Camera& camera) {
    const SkyRenderer* sky = camera.GetNode()->GetComponent<SkyRenderer>();
    return sky && sky->IsEnabled() ? sky : nullptr;
}

// The sky's colour at t (0 bottom, 1 top) from its first keys, as the shader's fog has it.
glm::vec3 SkyAt(const SkyRenderer* sky, float t) {
    // Without a sky or keys the whole screen gets this one colour.
    if (!sky || sky->m_gradient.keys.empty()) return {0.55f, 0.7f, 0.9f};
    const auto& keys = sky->m_gradient.keys;
    const size_t count = std::min<size_t>(keys.size(), MaxSkyKeys);
    if (t <= keys[0].t) return keys[0].color;
    for (size_t i = 1; i < count; ++i) {
        if (t <= keys[i].t) {
            const float span = keys[i].t - keys[i - 1].t;
            // Between keys at 0.2 and 0.6, a t of 0.3 gives k = 0.25, a quarter of the way to the
            // upper colour.
            const float k = span > 0.0f ? (t - keys[i - 1].t) / span : 1.0f;
            return glm::mix(glm::vec3(keys[i - 1].color), glm::vec3(keys[i].color), k);
        }
    }
    // Above the last key used, its colour holds up to the top.
    return keys[count - 1].color;
}

}  // namespace

// Deleting GL objects needs the context current, so the pass must go before the context does.
MeshPass::~MeshPass() {
    if (m_skyVbo) glDeleteBuffers(1, &m_skyVbo);
    if (m_skyVao) glDeleteVertexArrays(1, &m_skyVao);
}

bool MeshPass::Init(std::string& error) {
    // A failed build returns before any buffer or vertex array is made, with the program's message
    // in `error`.
    if (!m_program.Build(Shaders::Versioned(Shaders::LitVertex).c_str(), Shaders::Versioned(Shaders::LitFragment).c_str(),
                         "lit")) {
        error = m_program.Error();
        return false;
    }
    const GlProgram& p = m_program;
    // The values fill the struct by position, so this order must match the order of its fields.
    m_u = {p.Uniform("uModel"),         p.Uniform("uNormalMatrix"), p.Uniform("uInstanced"), p.Uniform("uViewProj"),    p.Uniform("uShading"),
           p.Uniform("uFacing"),        p.Uniform("uTint"),         p.Uniform("uGlow"),        p.Uniform("uBackColor0"),
           p.Uniform("uBackColor1"),    p.Uniform("uBackRange"),    p.Uniform("uLightDir"),    p.Uniform("uLightColor"),
           p.Uniform("uAmbientSky"),    p.Uniform("uAmbientGround"), p.Uniform("uCameraPos"),  p.Uniform("uFog"),
           p.Uniform("uSkyColors"),     p.Uniform("uSkyTimes"),     p.Uniform("uSkyCount")};
    glGenVertexArrays(1, &m_skyVao);
    glGenBuffers(1, &m_skyVbo);
    // The buffer has to be bound before the layout is set: a vertex array records, for each
    // attribute, the buffer bound at that moment.
    glBindVertexArray(m_skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_skyVbo);
    GlMeshCache::SetLayout();
    glBindVertexArray(0);
    // Eight keys inside the screen plus bottom and top make ten stops, so nine bands of six
    // vertices: 54 at most.
    m_skyVertices.reserve(static_cast<size_t>(MaxSkyKeys + 1) * 6);
    m_skyUploaded.reserve(m_skyVertices.capacity());
    m_opaque.reserve(1024);
    m_blended.reserve(256);
    m_batched.reserve(1024);
    // One more than the batches, as the table of starts also holds the end of the last.
    m_batchStart.reserve(1025);
    m_firstCopy.reserve(1024);
    m_instances.reserve(256);
    m_ranges.reserve(256);
    return true;
}

// Gives the shader the keys its fog fades towards. Both arrays go up whole, zeros after the last
// key, and the count tells how many are real; it is 0 without a sky.
void MeshPass::SetSky(const Camera& camera) {
    float colors[4 * MaxSkyKeys] = {};
    float times[MaxSkyKeys] = {};
    int count = 0;
    if (const SkyRenderer* sky = SkyOf(camera))
        for (const auto& k : sky->m_gradient.keys) {
            if (count == MaxSkyKeys) break;
            std::copy_n(glm::value_ptr(k.color), 4, colors + count * 4);
            times[count++] = k.t;
        }
    glUniform4fv(m_u.skyColors, MaxSkyKeys, colors);
    glUniform1fv(m_u.skyTimes, MaxSkyKeys, times);
    glUniform1i(m_u.skyCount, count);
}

// Cheap tests come first: a mesh is fetched from the GPU cache only after it has passed the fog,
// size and view tests. Order matters at the end too, since Batch needs the sorted list.
void MeshPass::Begin(const Camera& camera, const glm::mat4& viewProj, const glm::vec2& screen, RenderStats& stats) {
    m_camera = &camera;
    m_viewProj = viewProj;
    m_opaque.clear();
    m_blended.clear();
    m_ranges.clear();
    m_view.Set(viewProj);
    const glm::vec3 eye = PoseHistory::DrawPositionOf(*camera.GetNode());
    // An end at or before the start means the camera has no fog.
    const bool fog = camera.m_fogEnd > camera.m_fogStart;
    // Pixels across per unit of size at unit distance.
    const float pixelsPerUnit = std::abs(camera.ProjectionMatrix(screen.x / std::max(screen.y, 1.0f))[1][1]) * screen.y * 0.5f;
    for (MeshRenderer* r : EnabledList<MeshRenderer>::All()) {
        const MeshFilter* filter = r->GetNode()->GetComponent<MeshFilter>();
        if (!filter || !filter->Mesh()) continue;
        const Material* mat = r->m_material.get();
        const float alpha = mat ? mat->color().w : 1.0f;
        // Fully transparent meshes are passed over without being counted as culled.
        if (alpha <= 0.0f) continue;
        const MeshData& mesh = *filter->Mesh();
        const glm::mat4 model = PoseHistory::DrawMatrixOf(*r->GetNode());
        const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
        const glm::vec3 s = r->GetNode()->LossyScale();
        // Half the diagonal of the bounds, grown by the largest axis scale. Bounds of 2 x 2 x 1
        // have a diagonal of 3, so a scale of (1, 2, 1) gives 1.5 * 2 = 3. The absolute values
        // keep a mirrored mesh's radius positive.
        const float radius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        const float distance = glm::length(centre - eye);
        // Past the fog's end a mesh is the sky's colour: nothing to see.
        const bool fogged = fog && r->m_receiveFog && distance - radius > camera.m_fogEnd;
        // Compared without dividing by the distance. With 600 pixels per unit, a radius of 0.01
        // gives 12 on the left; at distance 30 the right is 15, so the mesh is dropped, while at
        // 20 it is 10 and the mesh stays. An eye inside the sphere never counts as far away.
        const bool tiny = distance > radius && 2.0f * radius * pixelsPerUnit < SmallestPixels * distance;
        if (fogged || tiny || !m_view.SphereVisible(centre, radius)) {
            ++stats.meshesCulled;
            continue;
        }
        const GlMeshCache::Entry* gpu = m_meshes.Get(filter->Handle());
        if (!gpu) continue;
        Item item{r, gpu, model, distance};
        // A background takes its colours from the material in SetLook, so tint and glow keep their
        // defaults here.
        item.background = mat && mat->shader == "background";
        if (mat && !item.background) {
            item.tint = mat->color();
            item.glow = mat->GetFloat("_Glow");
        }
        // A mesh in chunks is culled again tile by tile, and dropped if no tile remains. The huge
        // fog end stands for no fog.
        if (!gpu->chunks.empty()) {
            item.firstRange = static_cast<int>(m_ranges.size());
            item.rangeCount = VisibleRanges(*gpu, model, eye, fog && r->m_receiveFog ? camera.m_fogEnd : 1e30f, pixelsPerUnit);
            if (item.rangeCount == 0) {
                ++stats.meshesCulled;
                continue;
            }
        }
        (alpha < 0.999f ? m_blended : m_opaque).push_back(item);
    }
    // Opaque meshes go nearest first so that the depth test can reject what they hide; blended
    // ones go farthest first so that each mixes with what lies behind it.
    std::sort(m_opaque.begin(), m_opaque.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(m_blended.begin(), m_blended.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    m_program.Use();
    // The record of sent uniforms starts afresh each frame, before any draw compares against it.
    m_cached = Cached{};
    glUniformMatrix4fv(m_u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Light* light = Light::Main();
    // Without a main light, a fixed slanting light from above and fixed ambient colours take over.
    const glm::vec3 dir = light ? light->Direction() : glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    const glm::vec3 lightColor = light ? glm::vec3(light->m_color) * light->m_intensity : glm::vec3(0.9f);
    const glm::vec3 ambSky = light ? glm::vec3(light->m_ambientSky) : glm::vec3(0.55f, 0.6f, 0.7f);
    const glm::vec3 ambGround = light ? glm::vec3(light->m_ambientGround) : glm::vec3(0.35f, 0.3f, 0.3f);
    glUniform3fv(m_u.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(m_u.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(m_u.ambientSky, 1, glm::value_ptr(ambSky));
    glUniform3fv(m_u.ambientGround, 1, glm::value_ptr(ambGround));
    glUniform3fv(m_u.cameraPos, 1, glm::value_ptr(eye));
    SetSky(camera);
    Batch();
}

// Appends the tiles worth drawing to m_ranges and returns how many ranges that made. They lie next
// to each other, so an item needs only its first index and this count.
int MeshPass::VisibleRanges(const GlMeshCache::Entry& gpu, const glm::mat4& model, const glm::vec3& eye, float fogEnd,
                            float pixelsPerUnit) {
    const glm::mat3 axes(model);
    // Absolute axes give the half sizes of the world-aligned box around a turned tile. Half sizes
    // of (1, 1, 1) turned 45 degrees about z become about (1.41, 1.41, 1).
    const glm::mat3 spread(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
    int count = 0;
    for (const GlMeshCache::Chunk& c : gpu.chunks) {
        // The tile's box in the world: its centre moved, its half sizes spread over the axes.
        const glm::vec3 centre = glm::vec3(model * glm::vec4((c.min + c.max) * 0.5f, 1.0f));
        const glm::vec3 extent = spread * ((c.max - c.min) * 0.5f);
        const float radius = glm::length(extent);
        const float distance = glm::length(centre - eye);
        // Distance to the box's nearest point, zero when the eye is inside. With the centre 10
        // away along one axis and an extent of 4 there, it is 6, so a tile is kept while any of
        // its box is within the fog's end.
        const float nearest = glm::length(glm::max(glm::abs(eye - centre) - extent, glm::vec3(0.0f)));
        const bool tiny = distance > radius && 2.0f * radius * pixelsPerUnit < SmallestPixels * distance;
        if (nearest > fogEnd || tiny || !m_view.BoxVisible(centre, extent)) continue;
        // Tiles that follow each other in the buffer become one draw: {0, 300} and {300, 300} join
        // as {0, 600}. The count test keeps a tile from being joined to the range of the mesh
        // before.
        if (count > 0 && m_ranges.back().first + m_ranges.back().count == c.first) {
            m_ranges.back().count += c.count;
            continue;
        }
        m_ranges.push_back({c.first, c.count});
        ++count;
    }
    return count;
}

// Tells whether two items can be copies in one instanced draw, where only the matrices differ.
// Chunked meshes stay out because each has its own visible ranges, backgrounds because their
// colours are set per item.
bool MeshPass::SameLook(const Item& a, const Item& b) {
    return a.gpu == b.gpu && a.rangeCount < 0 && b.rangeCount < 0 && !a.background && !b.background && a.tint == b.tint &&
           a.glow == b.glow && a.renderer->m_receiveFog == b.renderer->m_receiveFog &&
           a.renderer->m_doubleSided == b.renderer->m_doubleSided;
}

void MeshPass::Batch() {
    // Batches numbered by their nearest item, so drawing them in number order
    // keeps the nearest first; each item joins the first batch of its look.
    int batches = 0;
    // Looks A, B, A, C in order of distance get batches 0, 1, 0, 2.
    for (size_t i = 0; i < m_opaque.size(); ++i) {
        Item& item = m_opaque[i];
        item.batch = batches;
        for (size_t j = 0; j < i; ++j)
            if (m_opaque[j].batch < item.batch && SameLook(m_opaque[j], item)) {
                item.batch = m_opaque[j].batch;
                break;
            }
        if (item.batch == batches) ++batches;
    }
    // A counting sort: sizes are stored one place up, so the running sum turns them into starts.
    // Batches of 2, 1 and 1 items give 0, 2, 3, 4.
    m_batchStart.assign(static_cast<size_t>(batches) + 1, 0);
    for (const Item& item : m_opaque) ++m_batchStart[static_cast<size_t>(item.batch) + 1];
    for (size_t k = 1; k < m_batchStart.size(); ++k) m_batchStart[k] += m_batchStart[k - 1];
    m_batched.resize(m_opaque.size());
    // Each start moves on as its batch fills, so afterwards the table holds ends, not starts. Use
    // BatchEnd to walk the batches. Items keep their distance order within a batch.
    for (const Item& item : m_opaque) m_batched[static_cast<size_t>(m_batchStart[static_cast<size_t>(item.batch)]++)] = &item;
    // The copies' matrices go up before the frame's first draw (a buffer
    // written between draws costs a WebGL pipeline a pass of its own), one
    // buffer a mesh: its batches of other looks follow each other in it.
    m_firstCopy.assign(static_cast<size_t>(batches), -1);
    // Batches of one need no instance data. An index already set means an earlier batch of the
    // same mesh has uploaded this one's copies.
    for (size_t first = 0; first < m_batched.size(); first = BatchEnd(first)) {
        const GlMeshCache::Entry* gpu = m_batched[first]->gpu;
        if (BatchEnd(first) - first == 1 || m_firstCopy[static_cast<size_t>(m_batched[first]->batch)] >= 0) continue;
        m_instances.clear();
        for (size_t from = first; from < m_batched.size(); from = BatchEnd(from)) {
            const size_t end = BatchEnd(from);
            if (m_batched[from]->gpu != gpu || end - from == 1) continue;
            // Batches of 3 and 2 copies of one mesh start at 0 and 3 in its buffer.
            m_firstCopy[static_cast<size_t>(m_batched[from]->batch)] = static_cast<int>(m_instances.size());
            for (size_t k = from; k < end; ++k) {
                const glm::mat4& model = m_batched[k]->model;
                // The inverse transpose keeps normals at right angles to the surface under uneven
                // scaling.
                m_instances.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
            }
        }
        GlMeshCache::UploadInstances(*gpu, m_instances);
    }
}

// Relies on Batch having put a batch's items side by side; `first` must be a valid index.
size_t MeshPass::BatchEnd(size_t first) const {
    size_t end = first + 1;
    while (end < m_batched.size() && m_batched[end]->batch == m_batched[first]->batch) ++end;
    return end;
}

void MeshPass::DrawOpaque(RenderStats& stats) {
    if (m_batched.empty()) return;
    m_program.Use();
    for (size_t first = 0, end = 0; first < m_batched.size(); first = end) {
        end = BatchEnd(first);
        const Item& item = *m_batched[first];
        // Only batches of several items have a first copy; for a single one the index is still -1
        // and must not be used.
        if (end - first > 1) GlMeshCache::BindInstances(*item.gpu, static_cast<size_t>(m_firstCopy[static_cast<size_t>(item.batch)]));
        DrawMesh(item, static_cast<int>(end - first), stats);
    }
}

void MeshPass::DrawBlended(RenderStats& stats) {
    if (m_blended.empty()) return;
    m_program.Use();
    for (const Item& item : m_blended) DrawMesh(item, 1, stats);
}

// Sends only the values that differ from the last ones sent, recording each new one in the same
// call.
void MeshPass::SetLook(const Item& item) {
    const MeshRenderer& r = *item.renderer;
    const int shading = item.background ? ShadingBackground : ShadingLit;
    if (shading != m_cached.shading) glUniform1i(m_u.shading, m_cached.shading = shading);
    // The material can't be null here, as Begin marks an item as background only through its
    // material. The colours and range bypass the record, so they are sent for each background.
    // Tint, glow and fog aren't touched, and their recorded values stay true.
    if (item.background) {
        const Material* mat = r.m_material.get();
        const MeshData& mesh = *r.GetNode()->GetComponent<MeshFilter>()->Mesh();
        glUniform4fv(m_u.backColor0, 1, glm::value_ptr(mat->GetColor("_Color0")));
        glUniform4fv(m_u.backColor1, 1, glm::value_ptr(mat->GetColor("_Color1")));
        glUniform2f(m_u.backRange, mesh.boundsMin.y, mesh.boundsMax.y);
        return;
    }
    if (item.tint != m_cached.tint) glUniform4fv(m_u.tint, 1, glm::value_ptr(m_cached.tint = item.tint));
    if (item.glow != m_cached.glow) glUniform1f(m_u.glow, m_cached.glow = item.glow);
    const Camera& camera = *m_camera;
    const bool fog = r.m_receiveFog && camera.m_fogEnd > camera.m_fogStart;
    // A range of (0, 0) goes to the shader when fog is off for the camera or the mesh.
    const glm::vec2 range = fog ? glm::vec2(camera.m_fogStart, camera.m_fogEnd) : glm::vec2(0.0f);
    if (range != m_cached.fog) glUniform2fv(m_u.fog, 1, glm::value_ptr(m_cached.fog = range));
}

// Draws one item, or `copies` of it whose instances the caller has already bound. A single item
// sends its own matrices instead.
void MeshPass::DrawMesh(const Item& item, int copies, RenderStats& stats) {
    SetLook(item);
    const bool instanced = copies > 1;
    if (int(instanced) != m_cached.instanced) glUniform1i(m_u.instanced, m_cached.instanced = int(instanced));
    if (!instanced) {
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(m_u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glBindVertexArray(item.gpu->vao);
    }  // else the instanced array is bound with the copies
    auto facing = [&](float f) {
        if (f != m_cached.facing) glUniform1f(m_u.facing, m_cached.facing = f);
    };
    const Range whole{0, item.gpu->vertexCount};
    // A negative range count marks a mesh drawn whole, in one range over all its vertices.
    const Range* ranges = item.rangeCount < 0 ? &whole : m_ranges.data() + item.firstRange;
    const int rangeCount = item.rangeCount < 0 ? 1 : item.rangeCount;
    auto draw = [&] {
        for (int i = 0; i < rangeCount; ++i) {
            if (instanced) glDrawArraysInstanced(GL_TRIANGLES, ranges[i].first, ranges[i].count, copies);
            else glDrawArrays(GL_TRIANGLES, ranges[i].first, ranges[i].count);
            ++stats.drawCalls;
            stats.triangles += static_cast<size_t>(ranges[i].count / 3) * static_cast<size_t>(copies);
        }
    };
    if (item.renderer->m_doubleSided) {
        // The back faces first, lit from their own side.
        glCullFace(GL_FRONT);
        facing(-1.0f);
        draw();
        // Back-face culling is put back at once, since the front pass and single-sided meshes rely
        // on it without setting it.
        glCullFace(GL_BACK);
    }
    facing(1.0f);
    draw();
    stats.meshesDrawn += copies;
}

// Paints the gradient as full-width bands of two triangles each, placed directly in clip space.
void MeshPass::DrawSky(RenderStats& stats) {
    const SkyRenderer* sky = SkyOf(*m_camera);
    // Stops at the bottom, at each key inside the screen and at the top; the
    // gradient is linear between them, as a band of vertex colour is.
    float stops[MaxSkyKeys + 2];
    int count = 0;
    stops[count++] = 0.0f;
    if (sky)
        for (size_t i = 0; i < std::min<size_t>(sky->m_gradient.keys.size(), MaxSkyKeys); ++i) {
            const float t = sky->m_gradient.keys[i].t;
            // Stops must rise strictly, so repeated keys and those at or beyond the ends add none.
            // Keys at 0, 0.4 and 1 give the stops 0, 0.4, 1: two bands, 12 vertices.
            if (t > stops[count - 1] && t < 1.0f) stops[count++] = t;
        }
    stops[count++] = 1.0f;
    m_skyVertices.clear();
    auto corner = [&](float x, float t) {
        const glm::vec3 c = SkyAt(sky, t);
        // Heights from 0 to 1 become clip-space y from -1 to 1; a t of 0.25 lands at -0.5.
        m_skyVertices.push_back(GlMeshCache::Pack({x, t * 2.0f - 1.0f, SkyDepth}, glm::vec3(0.0f), glm::vec4(c, 1.0f)));
    };
    for (int i = 0; i + 1 < count; ++i) {
        // Clockwise on screen, as front faces are.
        const float lo = stops[i], hi = stops[i + 1];
        corner(-1.0f, lo);
        corner(-1.0f, hi);
        corner(1.0f, hi);
        corner(-1.0f, lo);
        corner(1.0f, hi);
        corner(1.0f, lo);
    }
    m_program.Use();
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(m_u.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(m_u.viewProj, 1, GL_FALSE, glm::value_ptr(identity));
    // Going through the record lets the next mesh see that the shading changed and send its own.
    glUniform1i(m_u.shading, m_cached.shading = ShadingVertexColor);
    if (m_cached.instanced != 0) glUniform1i(m_u.instanced, m_cached.instanced = 0);
    glBindVertexArray(m_skyVao);
    // The bands change only with the sky's keys. A buffer written while the
    // frame draws costs a WebGL pipeline (ANGLE on Vulkan) a pass of its own.
    const auto bytes = static_cast<GLsizeiptr>(m_skyVertices.size() * sizeof(GlMeshCache::Vertex));
    // Sizes are compared first, so memcmp never reads past the shorter array.
    if (m_skyUploaded.size() != m_skyVertices.size() ||
        std::memcmp(m_skyUploaded.data(), m_skyVertices.data(), static_cast<size_t>(bytes)) != 0) {
        glBindBuffer(GL_ARRAY_BUFFER, m_skyVbo);
        glBufferData(GL_ARRAY_BUFFER, bytes, m_skyVertices.data(), GL_STATIC_DRAW);
        m_skyUploaded = m_skyVertices;
    }
    // Every pixel once, reading no depth and writing none: cheaper for a
    // software rasteriser than testing the whole screen against the meshes'.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_skyVertices.size()));
    glEnable(GL_DEPTH_TEST);
    ++stats.drawCalls;
    // The sky replaced the camera's matrix with the identity; meshes drawn after it need the real
    // one back, as only Begin sends it otherwise.
    glUniformMatrix4fv(m_u.viewProj, 1, GL_FALSE, glm::value_ptr(m_viewProj));
}
