/*
 * Draws a world's lit meshes, particles and debug lines with OpenGL. Draw clears the target, works
 * out the camera and its frustum, then culls the renderers, picks lights for each and groups them
 * by mesh, material and light set, so that a group costs one instanced draw call. Upload and
 * TextureOf fill GPU caches on first need, and Draw ends by deleting meshes nobody holds any more.
 * Wall tests between lights and objects are remembered from frame to frame in sights_. DrawLines
 * reuses the view-projection matrix that Draw stored, so it belongs after Draw, and all of it
 * needs the GL context current.
 */
#include "engine/render/gl/gl_scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>

#include "engine/camera/camera_brain.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

namespace {

// Per-vertex position and normal; per instance a model matrix (locations 2 to 5).
const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    gl_Position = uViewProj * world;
}
)";

// Light is summed first and then cut into steps by its strongest channel, which keeps the hue.
// With uBands at 4, a level of 0.30 gives ceil(0.95) / 4 = 0.25 and 0.33 gives ceil(1.07) / 4 =
// 0.5, while levels up to 0.0625 go black. Falloff is squared, so half the range leaves a quarter
// of the light. A spot reaches full strength a fifth of the way from its edge cosine to 1: an edge
// at 0.5 is full from 0.6. Ambient and emission are added after the banding.
const char* kFragment = R"(
#define MAX_LIGHTS 8
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];    // xyz, range
uniform vec4 uLightColor[MAX_LIGHTS];  // rgb times intensity, kind (0 point, 1 spot, 2 directional)
uniform vec4 uLightDir[MAX_LIGHTS];    // xyz forward, cosine of the half cone
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform float uBrightness;
uniform vec2 uDarkness;  // start, end (metres)
uniform float uBands;

vec3 Banded(vec3 light) {
    float level = max(max(light.r, light.g), light.b);
    if (level <= 0.0) return vec3(0.0);
    float stepped = ceil(level * uBands - 0.25) / uBands;
    return light * (max(stepped, 0.0) / level);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 lit = vec3(0.0);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vec3 l;
        float atten = 1.0;
        int kind = int(uLightColor[i].w + 0.5);
        if (kind == 2) {
            l = -uLightDir[i].xyz;
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            l = d / max(dist, 1e-4);
            float f = clamp(1.0 - dist / max(uLightPos[i].w, 1e-4), 0.0, 1.0);
            atten = f * f;
            if (kind == 1) {
                float c = dot(-l, uLightDir[i].xyz);
                float outer = uLightDir[i].w;
                atten *= smoothstep(outer, mix(outer, 1.0, 0.2), c);
            }
        }
        lit += uLightColor[i].rgb * max(dot(n, l), 0.0) * atten;
    }
    vec3 base = uColor.rgb;
    if (uHasTexture == 1) {
        // No texture coordinates on meshes: project along the normal's main axis.
        vec3 a = abs(n);
        vec2 uv = a.x > a.y && a.x > a.z ? vWorld.zy : (a.y > a.z ? vWorld.xz : vWorld.xy);
        base *= texture(uTexture, uv * 0.5).rgb;
    }
    vec3 colour = base * (uAmbient + Banded(lit)) + uEmission;
    float dist = length(vWorld - uCameraPos);
    float fade = 1.0 - smoothstep(uDarkness.x, uDarkness.y, dist);
    fragColor = vec4(colour * fade * uBrightness, uColor.a);
}
)";

// The size shrinks with depth: 24 pixels at depth 1 become 6 at depth 4. The floor of 0.5 on the
// divisor limits a mote close to the camera to twice its given size.
const char* kParticleVertex = R"(
layout(location = 0) in vec4 aPoint;  // xyz, size in pixels
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * vec4(aPoint.xyz, 1.0);
    gl_PointSize = aPoint.w / max(gl_Position.w, 0.5);
}
)";

// Turns the square point into a soft disc: alpha is 1 in the middle, falls to 0 at the rim, and
// the corners are discarded.
const char* kParticleFragment = R"(
out vec4 fragColor;
uniform float uBrightness;
void main() {
    vec2 p = gl_PointCoord * 2.0 - 1.0;
    float a = 1.0 - dot(p, p);
    if (a <= 0.0) discard;
    fragColor = vec4(vec3(1.0, 0.85, 0.6) * uBrightness, a);
}
)";

const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";

const char* kLineFragment = R"(
out vec4 fragColor;
uniform vec4 uColor;
void main() { fragColor = uColor; }
)";

// A name the linked program does not use gives -1, which the glUniform calls silently ignore.
GLint U(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// A point p lies on the inner side when dot(n, p) + d is not negative.
struct Plane {
    Vec3 n;
    float d;
};

// The six planes of the view volume, pointing inwards.
void FrustumPlanes(const Mat4& m, Plane out[6]) {
    // glm indexes a matrix by column first, so these gather its rows.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w, and likewise for y and z, in clip space. The left side,
    // x + w >= 0, is therefore row 3 plus row 0, and the other five follow the same way.
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vec3(p[i]));
        out[i] = {Vec3(p[i]) / len, p[i].w / len};
    }
}

// Tests only the box corner lying farthest along each plane's normal: if even that one is behind
// the plane, the whole box is. A box near an edge of the frustum may pass although it cannot be
// seen, which costs a draw but never loses a visible object.
bool BoxOutside(const Plane planes[6], const Vec3& mn, const Vec3& mx) {
    for (int i = 0; i < 6; ++i) {
        const Vec3 far(planes[i].n.x >= 0 ? mx.x : mn.x, planes[i].n.y >= 0 ? mx.y : mn.y, planes[i].n.z >= 0 ? mx.z : mn.z);
        if (glm::dot(planes[i].n, far) + planes[i].d < 0) return true;
    }
    return false;
}

// Whether a wall (a static collider on `walls`, not the object's own) stands between `from` and
// `to`. The last few centimetres are not tested: the point lies on the object's own surface.
bool Blocked(const Physics& physics, const Vec3& from, const Vec3& to, LayerMask walls, const GameObject& self) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Also keeps the division by `len` below away from zero, as when a light sits inside the
    // object's box and both ends are the same point.
    if (len < 0.1f) return false;
    // Colliders on a rigidbody do not count as walls, nor do the object's own.
    auto counts = [&self](const RaycastHit& h) {
        return h.distance >= 0.02f &&  // not one starting inside a fitting
               h.collider && !h.collider->attachedRigidbody() && &h.collider->gameObject() != &self;
    };
    // The nearest hit settles most lines; only one that does not count needs the rest.
    const auto first = physics.Raycast(from, d / len, len - 0.05f, walls);
    if (!first) return false;
    if (counts(*first)) return true;
    for (const RaycastHit& h : physics.RaycastAll(from, d / len, len - 0.05f, walls))
        if (counts(h)) return true;
    return false;
}

// One light packed as the fragment shader's three uniform arrays expect it, so Draw copies the
// vectors over unchanged.
struct LightData {
    Vec4 pos, color, dir;
};

// Renderers that can share one instanced draw call. `mesh` is the key into meshes_, `lights` holds
// indices into Draw's light list with -1 in the unused places, and `nearest` decides the drawing
// order.
struct Batch {
    const void* mesh = nullptr;
    const Material* material = nullptr;
    std::array<int, GlSceneRenderer::kMaxLightsPerDraw> lights{};
    int lightCount = 0;
    bool transparent = false;
    float nearest = 1e30f;  // the nearest instance's distance from the camera
    std::vector<Mat4> models;
};

}  // namespace

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::Create(std::string& error) {
    std::unique_ptr<GlSceneRenderer> r(new GlSceneRenderer());
    r->program_ = gl::BuildProgram(kVertex, kFragment, error);
    // Gives up at the first program that fails to build, leaving the reason in `error`.
    if (!r->program_) return nullptr;
    r->particleProgram_ = gl::BuildProgram(kParticleVertex, kParticleFragment, error);
    if (!r->particleProgram_) return nullptr;
    r->lineProgram_ = gl::BuildProgram(kLineVertex, kLineFragment, error);
    if (!r->lineProgram_) return nullptr;
    glGenBuffers(1, &r->instanceVbo_);
    gl::MakeFloatVertexArray(r->particleVao_, r->particleVbo_, {4});
    gl::MakeFloatVertexArray(r->lineVao_, r->lineVbo_, {3});
    return r;
}

GlSceneRenderer::~GlSceneRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) gl::DeleteTexture(t);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteProgram(program_);
    glDeleteProgram(particleProgram_);
    glDeleteProgram(lineProgram_);
}

// Returns the GPU copy of a mesh, building it on first need. Entries are keyed by address but hold
// the mesh weakly, so the cache does not keep a mesh alive.
GlSceneRenderer::GpuMesh* GlSceneRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // The same address may hold a newer mesh once the old one is gone.
        if (it->second.source.lock() == mesh) return &it->second;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.source = mesh;
    std::vector<float> v;
    v.reserve(mesh->vertices.size() * 6);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec3& p = mesh->vertices[i];
        // Vertices without a normal of their own are given one pointing up.
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    const Bounds b = mesh->bounds();
    g.boundsMin = b.min;
    g.boundsMax = b.max;
    g.indexCount = int(mesh->indices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // One vertex is six floats, hence the stride of 24 bytes, with the normal 12 bytes in.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    // The vertex array remembers its index buffer, so this must happen while g.vao is bound; Draw
    // then binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * 4), mesh->indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int c = 0; c < 4; ++c) {
        // Matrix columns advance once per instance instead of per vertex. Their pointers are left
        // to Draw, because the offset into the instance buffer changes with the batch.
        glEnableVertexAttribArray(GLuint(2 + c));
        glVertexAttribDivisor(GLuint(2 + c), 1);
    }
    glBindVertexArray(0);
    return &(meshes_[mesh.get()] = g);
}

// A texture without an id is cached like any other, so a name that failed is not loaded again; the
// caller gets null and draws the plain colour.
const gl::Texture* GlSceneRenderer::TextureOf(const std::string& name) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        std::string error;
        gl::Texture t = gl::LoadTexture(assets_ / "textures" / name, true, error);
        it = textures_.emplace(name, t).first;
    }
    return it->second.id ? &it->second : nullptr;
}

SceneDrawStats GlSceneRenderer::Draw(World& world, int width, int height, const SceneLook& look) {
    SceneDrawStats stats;
    Render& render = world.get<Render>();
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so writing must be on before the depth buffer can be cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera* cam = render.mainCamera();
    // The target is already cleared here, so a world without a camera shows black. viewProj_ keeps
    // its earlier value in that case.
    if (!cam || width <= 0 || height <= 0) return stats;
    stats.hasCamera = true;
    float fov = cam->fieldOfView;
    // A CameraBrain on the camera's object overrides the camera's own field of view. The look's
    // offset comes on top, and the clamp holds the sum between 10 and 150 degrees.
    if (auto* brain = cam->gameObject().GetComponent<CameraBrain>()) fov = brain->fieldOfView();
    fov = std::clamp(fov + look.fieldOfViewOffset, 10.0f, 150.0f);
    const Transform& ct = cam->transform();
    const Vec3 eye = ct.position();
    // Built from position and rotation alone, so scale on the camera's object does not distort the
    // view.
    const Mat4 view = glm::inverse(glm::translate(Mat4(1), eye) * glm::mat4_cast(ct.rotation()));
    // Left-handed: the camera looks along +z.
    const Mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), float(width) / float(height), std::max(cam->nearClip, 0.01f),
                                            std::max(cam->farClip, cam->nearClip + 0.1f));
    viewProj_ = proj * view;
    Plane planes[6];
    FrustumPlanes(viewProj_, planes);

    // Lights.
    std::vector<LightData> lights;
    // These lists run parallel to `lights`: one index means the same light in all of them, and
    // batches store that index.
    std::vector<Vec3> lightPos;
    std::vector<float> lightReach;
    std::vector<const Light*> lightOf;
    for (Light* l : render.lights()) {
        lightOf.push_back(l);
        const Transform& t = l->transform();
        LightData d;
        const float range = std::max(l->range, 0.01f);
        d.pos = Vec4(t.position(), range);
        // The light type travels as a number in w, so the enum's values must agree with the kinds
        // the fragment shader tests for.
        d.color = Vec4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, float(int(l->lightType)));
        // The shader compares cosines, so the full cone angle is halved first: 60 degrees gives
        // cos 30, about 0.866.
        d.dir = Vec4(glm::normalize(t.forward()), std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f)));
        lights.push_back(d);
        lightPos.push_back(t.position());
        // A reach of -1 marks a directional light, which skips the distance and wall tests below.
        lightReach.push_back(l->lightType == LightType::Directional ? -1 : range);
    }
    stats.lights = int(lights.size());

    const Physics* physics = world.find<Physics>();
    // The keys are addresses of one world's renderers and lights, so they mean nothing in another
    // world. The size limit keeps pairs that are long gone from piling up.
    if (sightWorld_ != &world || sights_.size() > 200000) {
        sights_.clear();
        sightWorld_ = &world;
    }
    const LayerMask walls(1u << kWallLayer);

    // Renderers into batches by mesh, material and light set.
    std::map<std::tuple<const void*, const Material*, std::array<int, kMaxLightsPerDraw>>, Batch> batches;
    // Keeps baked poses alive until the drawing is done. Batches hold bare pointers, and a pose
    // freed early could hand its address to the next one, which would then land in the wrong
    // batch.
    std::vector<std::shared_ptr<Mesh>> baked;
    // Distance and light index, refilled for each renderer; sorting the pairs settles equal
    // distances by index.
    std::vector<std::pair<float, int>> near;
    for (Renderer* r : render.renderers()) {
        // Resolved before culling: a material defined inline by a renderer out of view still
        // gives its definition to the others that name it.
        const std::shared_ptr<Material> material = r->sharedMaterial();
        std::shared_ptr<const Mesh> mesh;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) mesh = mr->sharedMesh();
        else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            // A fresh mesh per renderer and frame, so a skinned object is uploaded anew each time
            // and does not share a batch with another.
            auto m = std::make_shared<Mesh>();
            if (sr->BakeMesh(*m)) {
                baked.push_back(m);
                mesh = m;
            }
        }
        if (!mesh || mesh->indices.empty()) continue;
        ++stats.renderers;
        const Mat4 model = r->transform().localToWorldMatrix();
        const Bounds b = mesh->bounds();
        // Starts inside out so that the first corner sets both ends. All eight corners are
        // transformed because rotation can make any of them the extreme one; the bits of c choose
        // them, so c = 5 takes max x, min y and max z.
        Vec3 mn(1e30f), mx(-1e30f);
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z);
            const Vec3 w = Vec3(model * Vec4(corner, 1));
            mn = glm::min(mn, w);
            mx = glm::max(mx, w);
        }
        if (BoxOutside(planes, mn, mx)) {
            ++stats.culled;
            continue;
        }
        ++stats.drawn;
        const Vec3 centre = (mn + mx) * 0.5f;
        const float radius = glm::length(mx - mn) * 0.5f;
        near.clear();
        for (size_t i = 0; i < lights.size(); ++i) {
            const float d = glm::length(lightPos[i] - centre);
            if (lightReach[i] < 0) {
                near.emplace_back(-1.0f, int(i));
                continue;
            }
            // Compares with the sphere around the box. For a reach of 5 and a centre 7 away, a
            // radius of 1.5 leaves 5.5 and the light is dropped, while 2.5 leaves 4.5 and it
            // stays.
            if (d - radius >= lightReach[i]) continue;
            if (physics) {
                Sight& sight = sights_[{r, lightOf[i]}];
                // Worked out again once the light or the object has moved a little: a moving lamp
                // (the lighter) is not tested against every object every frame, and the objects'
                // slack differs so that they do not all come due on the same frame.
                const float slack = 0.1f + 0.2f * float((reinterpret_cast<std::uintptr_t>(r) >> 4) % 8) / 8;
                // The slack runs from 0.1 to 0.275 depending on the renderer's address. Movement
                // is measured from where the last test was made, not from the last frame, so slow
                // drift adds up until it triggers a new one.
                if (!sight.computed || glm::length(sight.light - lightPos[i]) > slack || glm::length(sight.boundsMin - mn) > slack ||
                    glm::length(sight.boundsMax - mx) > slack) {
                    // Two lines are tried, to the box's nearest point and to its centre, and one
                    // clear line is enough. A light inside the box is its own nearest point, so it
                    // counts as seen.
                    const Vec3 closest = glm::clamp(lightPos[i], mn, mx);
                    const GameObject& self = r->gameObject();
                    sight = {lightPos[i], mn, mx,
                             !Blocked(*physics, lightPos[i], closest, walls, self) || !Blocked(*physics, lightPos[i], centre, walls, self),
                             true};
                }
                if (!sight.seen) continue;
            }
            near.emplace_back(d, int(i));
        }
        // Nearest first, with directional lights leading because of their -1, so the lights beyond
        // the limit that get dropped are the farthest. The limit must not exceed MAX_LIGHTS in the
        // fragment shader.
        std::sort(near.begin(), near.end());
        std::array<int, kMaxLightsPerDraw> set;
        // Unused places need one fixed value, since the whole array is part of the batch key.
        set.fill(-1);
        const int count = std::min(int(near.size()), kMaxLightsPerDraw);
        // The chosen lights in index order, so objects lit by the same lights share a batch.
        for (int i = 0; i < count; ++i) {
            // An insertion sort: lights arriving as 5, 2, 7 give {5}, then {2, 5}, then {2, 5, 7}.
            int j = i;
            const int index = near[size_t(i)].second;
            for (; j > 0 && set[size_t(j - 1)] > index; --j) set[size_t(j)] = set[size_t(j - 1)];
            set[size_t(j)] = index;
        }
        // One shared object, so that renderers without a material have the same key and can be
        // batched together.
        static const Material kDefault("Default");
        const Material* m = material ? material.get() : &kDefault;
        Batch& batch = batches[{mesh.get(), m, set}];
        // No instances yet means the batch was just created, so its shared fields are filled and
        // its mesh uploaded once.
        if (batch.models.empty()) {
            batch.mesh = mesh.get();
            batch.material = m;
            batch.lights = set;
            batch.lightCount = count;
            batch.transparent = m->color.a < 0.999f;
            Upload(mesh);
        }
        batch.models.push_back(model);
        batch.nearest = std::min(batch.nearest, glm::length(centre - eye));
    }

    // Instance matrices, all batches in one buffer.
    instanceData_.clear();
    std::vector<size_t> offsets;
    std::vector<Batch*> order;
    for (auto& [k, b] : batches) order.push_back(&b);
    // Opaque batches nearest first, so the depth test spares the shading behind them; then the
    // transparent ones farthest first.
    std::stable_sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
        if (a->transparent != b->transparent) return !a->transparent;
        return a->transparent ? a->nearest > b->nearest : a->nearest < b->nearest;
    });
    for (Batch* b : order) {
        // offsets[i] is the byte where the matrices of order[i] begin. A matrix takes 64 bytes, so
        // after a first batch of three instances the second starts at 192.
        offsets.push_back(instanceData_.size() * sizeof(float));
        for (const Mat4& m : b->models) instanceData_.insert(instanceData_.end(), glm::value_ptr(m), glm::value_ptr(m) + 16);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);

    glUseProgram(program_);
    glUniformMatrix4fv(U(program_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform3f(U(program_, "uCameraPos"), eye.x, eye.y, eye.z);
    const Color& ac = render.ambientColor();
    const float ai = render.ambientIntensity();
    // The look's night floor is a lower limit for each colour channel, not an addition to the
    // ambient light.
    glUniform3f(U(program_, "uAmbient"), std::max(ac.r * ai, look.nightFloor.r), std::max(ac.g * ai, look.nightFloor.g),
                std::max(ac.b * ai, look.nightFloor.b));
    glUniform1f(U(program_, "uBrightness"), look.brightness);
    // The end is kept beyond the start because smoothstep is undefined when its two edges meet.
    glUniform2f(U(program_, "uDarkness"), look.darknessStart, std::max(look.darknessEnd, look.darknessStart + 0.1f));
    // The shader divides by the band count, so it may not be zero.
    glUniform1f(U(program_, "uBands"), float(std::max(look.bands, 1)));
    glUniform1i(U(program_, "uTexture"), 0);
    const GLint uColor = U(program_, "uColor"), uEmission = U(program_, "uEmission"), uHasTex = U(program_, "uHasTexture");
    const GLint uCount = U(program_, "uLightCount"), uPos = U(program_, "uLightPos"), uCol = U(program_, "uLightColor"),
                uDir = U(program_, "uLightDir");
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Faces wind counter-clockwise about their outward normal in a left-handed world, which the
    // projection shows clockwise.
    glFrontFace(GL_CW);
    bool blending = false;
    for (size_t i = 0; i < order.size(); ++i) {
        Batch& b = *order[i];
        // Transparent batches come last in `order`, so this switch happens once and holds for the
        // rest. They are still hidden by opaque surfaces in front, but write no depth and so do
        // not cut each other out.
        if (b.transparent && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        const Material& m = *b.material;
        glUniform4f(uColor, m.color.r, m.color.g, m.color.b, m.color.a);
        // An emission colour has no effect until the material's keyword is on.
        const bool glow = m.IsKeywordEnabled("_EMISSION");
        glUniform3f(uEmission, glow ? m.emissionColor.r : 0, glow ? m.emissionColor.g : 0, glow ? m.emissionColor.b : 0);
        const gl::Texture* tex = m.texture.empty() ? nullptr : TextureOf(m.texture);
        glUniform1i(uHasTex, tex ? 1 : 0);
        if (tex) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex->id);
        }
        Vec4 lp[kMaxLightsPerDraw], lc[kMaxLightsPerDraw], ld[kMaxLightsPerDraw];
        for (int k = 0; k < b.lightCount; ++k) {
            const LightData& d = lights[size_t(b.lights[size_t(k)])];
            lp[k] = d.pos;
            lc[k] = d.color;
            ld[k] = d.dir;
        }
        glUniform1i(uCount, b.lightCount);
        if (b.lightCount) {
            glUniform4fv(uPos, b.lightCount, glm::value_ptr(lp[0]));
            glUniform4fv(uCol, b.lightCount, glm::value_ptr(lc[0]));
            glUniform4fv(uDir, b.lightCount, glm::value_ptr(ld[0]));
        }
        GpuMesh& g = meshes_[static_cast<const Mesh*>(b.mesh)];
        glBindVertexArray(g.vao);
        // Attribute pointers take the buffer bound at the time of the call, so this has to come
        // first. They are set again for each batch because batches with the same mesh share its
        // vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(offsets[i] + size_t(c) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.models.size()));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);

    // Particles: headless systems keep only how many live, so each is drawn as that many
    // glowing motes drifting up from its object, placed by their index.
    std::vector<float> motes;
    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled()) continue;
        const Vec3 origin = ps->transform().position();
        // Caps the motes drawn for one system, whatever count it reports.
        const int n = std::min(ps->particleCount(), 2000);
        for (int i = 0; i < n; ++i) {
            // Scatters the index into a fixed fraction: 0 gives 0 and 1 gives 0.761. The same mote
            // gets the same value every frame, so nothing has to be stored and nothing flickers.
            const float h = float((i * 2654435761u) % 1000u) / 1000.0f;
            const float a = float(i) * 2.39996f;
            // The fraction shifts each mote within its lifetime, so they are spread over the
            // height instead of rising together. A mote climbs half a unit per second and starts
            // again from the bottom; the 0.01 keeps fmod from dividing by zero.
            const float life = std::fmod(ps->time() + h * ps->startLifetime, std::max(ps->startLifetime, 0.01f));
            motes.insert(motes.end(), {origin.x + std::cos(a) * 0.2f * (0.3f + h), origin.y + life * 0.5f,
                                       origin.z + std::sin(a) * 0.2f * (0.3f + h), 24.0f});
        }
    }
    if (!motes.empty()) {
        stats.particles = int(motes.size() / 4);
        glUseProgram(particleProgram_);
        glUniformMatrix4fv(U(particleProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
        glUniform1f(U(particleProgram_, "uBrightness"), look.brightness);
        // Desktop GL ignores gl_PointSize unless this is enabled; OpenGL ES has no such switch.
        if (epoxy_is_desktop_gl()) glEnable(GL_PROGRAM_POINT_SIZE);
        glEnable(GL_BLEND);
        // Additive blending makes overlapping motes brighter and gives the same result in any
        // order, so they need no sorting.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(motes.size() * sizeof(float)), motes.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_POINTS, 0, GLsizei(motes.size() / 4));
        ++stats.drawCalls;
        glBindVertexArray(0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Lets go of the baked poses before the sweep, so that those held by nobody else count as
    // expired and leave the GPU in this same frame.
    baked.clear();
    // Meshes no longer held by anyone (baked poses, unloaded scenes) leave the GPU.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    return stats;
}

// Takes the points in pairs, one separate segment for each pair, in world space.
void GlSceneRenderer::DrawLines(const std::vector<Vec3>& points, const Color& color) {
    if (points.size() < 2) return;
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(U(lineProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform4f(U(lineProgram_, "uColor"), color.r, color.g, color.b, color.a);
    // Lines show through whatever stands in front of them; the test is switched back on at the
    // end.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(points.size() * sizeof(Vec3)), points.data(), GL_STREAM_DRAW);
    // Clearing the lowest bit drops an unpaired last point: 5 points draw as 4.
    glDrawArrays(GL_LINES, 0, GLsizei(points.size() & ~size_t(1)));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
