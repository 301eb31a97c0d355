/*
 * Draws frames with OpenGL 3.3: camera passes of instanced meshes first, then a 2D overlay on the
 * window. Callers hold plain ids, which the State maps turn into GL objects; an unknown id is
 * skipped, or drawn white if it names a texture. Every mesh's vertex array also points at one
 * shared instance buffer, refilled before each mesh draw. The GL context must be current for all
 * calls, including destruction. Depth mask, scissor and culling are shared GL state, so each stage
 * sets or restores what the next one relies on.
 */
#include "engine/render/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Lit per vertex: the models are flat-shaded, so a face's light is the same at every pixel, and a
// software rasteriser is spared a normalisation and a dot product per pixel.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: the model matrix, the normal matrix and the colour.
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProj;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec2 vUv;
out vec4 vColor;
void main() {
    vColor = iColor;
    if (uLit == 1) {
        vec3 normal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
        vColor.rgb *= uAmbient + uLightColor * max(dot(normal, -uLightDir), 0.0);
    }
    vUv = aUv;
    gl_Position = uViewProj * iModel * vec4(aPos, 1.0);
})";

// Without a picture the texture fetch is left out: a software rasteriser pays for it on every pixel.
const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = vColor * texture(uTexture, vUv);
#else
    fragColor = vColor;
#endif
})";

// Maps pixels to clip space. On an 800 by 600 screen, (400, 300) becomes (0, 0) and (0, 0) becomes
// (-1, -1), the bottom left corner, so overlay y runs upwards.
const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

// A u below -0.5 marks a vertex as plain coloured, which lets untextured shapes share a batch with
// textured ones. Real uv values start at 0, so -1 is a clear marker.
const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vUv.x < -0.5 ? vColor : vColor * texture(uTexture, vUv); })";

// For batches without a texture: the fetch above is paid on every pixel, whatever the uv says.
const char* kOverlayPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })";

// The header goes in front of the source as a separate string. GLSL wants #version before anything
// else, so a source without that line, such as kMeshFragment, must get it from the header. Returns
// 0 after logging when compilation fails.
GLuint compile(GLenum kind, const char* source, const char* header = "") {
    GLuint shader = glCreateShader(kind);
    const char* parts[] = {header, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error(std::string("GL: shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 when either stage fails to compile or the pair does not link, with the reason already
// logged.
GLuint link(const char* vertex, const char* fragment, const char* fragmentHeader = "") {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment, fragmentHeader);
    if (!vs || !fs) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them once the program that holds them is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::error(std::string("GL: shaders do not link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A location of -1 means the linked program has no such active uniform, and GL ignores values sent
// there. The plain variant relies on this: it never samples uTexture, yet drawPass sets that
// uniform on both variants.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj = -1, texture = -1, lit = -1, lightDir = -1, lightColor = -1, ambient = -1;
};

// Both variants share the vertex shader, and the header alone decides whether TEXTURED is defined.
// Locations are looked up for each program because the linker may number them differently.
MeshProgram linkMeshProgram(const char* fragmentHeader) {
    MeshProgram p;
    p.id = link(kMeshVertex, kMeshFragment, fragmentHeader);
    if (!p.id) return p;
    auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProj = u("uViewProj");
    p.texture = u("uTexture");
    p.lit = u("uLit");
    p.lightDir = u("uLightDir");
    p.lightColor = u("uLightColor");
    p.ambient = u("uAmbient");
    return p;
}

struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// One instance as the mesh shader reads it: 16 floats of model matrix, 9 of normal matrix, 4 of colour.
constexpr int kInstanceFloats = 16 + 9 + 4;

// The order written here must match the offsets in bindInstanceAttributes: model at float 0,
// normal matrix at 16, colour at 25, which makes 29 floats or 116 bytes per instance.
void appendInstance(std::vector<float>& out, const DrawItem& item) {
    const Matrix4& m = item.model;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) out.push_back(m.m[c][r]);
    }
    // Upper 3x3 of the inverse, transposed, column by column.
    const Matrix4 inv = m.inverse();
    // Indices are column first, so inv.m[r][c] reads the transposed element. The inverse transpose
    // keeps normals perpendicular under uneven scale: stretching x by 2 multiplies a normal's x by
    // 0.5, and the shader normalises the result.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) out.push_back(inv.m[r][c]);
    }
    out.insert(out.end(), {item.color.r, item.color.g, item.color.b, item.color.a});
}

// The mesh's vertex array must be bound, as it records these pointers together with the buffer
// bound now. Refilling that same buffer later needs no new setup, which is why all meshes can
// share it.
void bindInstanceAttributes(GLuint instanceVbo) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    auto attribute = [&](GLuint location, GLint size, int offsetFloats) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offsetFloats) * sizeof(float)));
        // A divisor of 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // An attribute location holds at most four floats, so the mat4 spans locations 3 to 6 and the
    // normal matrix is passed as three vec3 at 7 to 9, starting at floats 16, 19 and 22.
    for (int c = 0; c < 4; ++c) attribute(3 + c, 4, c * 4);
    for (int c = 0; c < 3; ++c) attribute(7 + c, 3, 16 + c * 3);
    attribute(10, 4, 25);
}

// The colour attachment is kept as a GpuId, not a GL name, because it lives in the textures map
// like any other texture and can be sampled by draw items.
struct GlTarget {
    GLuint fbo = 0, depth = 0;
    GpuId texture = 0;
    int width = 0, height = 0;
};

// Serves both creation and update, replacing the whole contents, so the new data may differ in
// size. Normals and uvs are read at the same index as positions and must be at least as many.
void uploadMesh(GlMesh& mesh, const MeshData& data, GLuint instanceVbo) {
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 8);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vector3 p = data.positions[i], n = data.normals[i];
        const Vector2 uv = data.uvs[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    // Bound before the index buffer and the pointers, because the vertex array records both. Bound
    // later, they would land in whichever array was current.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    bindInstanceAttributes(instanceVbo);
    // Unbound so that a later index buffer binding cannot change this mesh.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
}

}  // namespace

// Everything the backend owns on the GPU. One counter numbers meshes, textures and targets alike
// and starts at 1, which leaves 0 free to mean no texture, or the window as a target.
struct GlRenderBackend::State {
    GpuId next = 1;
    std::map<GpuId, GlMesh> meshes;
    std::map<GpuId, GLuint> textures;
    std::map<GpuId, GlTarget> targets;
    MeshProgram plainProgram, texturedProgram;
    GLuint overlayProgram = 0, overlayPlainProgram = 0;
    GLuint white = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    GLuint instanceVbo = 0;
    // Scratch space for drawPass, kept between runs so its memory is reused.
    std::vector<float> instances;
    GLsync frameFence = nullptr;
    GLint overlayScreen = -1, overlayTexture = -1, overlayPlainScreen = -1;

    // White is the fallback because multiplying by it leaves the item's own colour unchanged.
    GLuint textureOf(GpuId id) const {
        auto it = textures.find(id);
        return it == textures.end() ? white : it->second;
    }
};

GlRenderBackend::GlRenderBackend() : s_(std::make_unique<State>()) {}

// Returns null, after logging, when the context is older than 3.3 or a shader fails. In the latter
// case the destructor frees what was already made; GL ignores the names still 0.
std::unique_ptr<GlRenderBackend> GlRenderBackend::create() {
    // The version is encoded as major times ten plus minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        Log::error("GL: OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version()));
        return nullptr;
    }
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
    State& s = *backend->s_;
    s.plainProgram = linkMeshProgram("#version 330 core\n");
    s.texturedProgram = linkMeshProgram("#version 330 core\n#define TEXTURED\n");
    s.overlayProgram = link(kOverlayVertex, kOverlayFragment);
    s.overlayPlainProgram = link(kOverlayVertex, kOverlayPlainFragment);
    if (!s.plainProgram.id || !s.texturedProgram.id || !s.overlayProgram || !s.overlayPlainProgram) return nullptr;
    // Must exist before the first createMesh, since each mesh's vertex array records this name.
    glGenBuffers(1, &s.instanceVbo);
    s.overlayScreen = glGetUniformLocation(s.overlayProgram, "uScreen");
    s.overlayTexture = glGetUniformLocation(s.overlayProgram, "uTexture");
    s.overlayPlainScreen = glGetUniformLocation(s.overlayPlainProgram, "uScreen");

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With only level 0 present the texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayVbo);
    glGenBuffers(1, &s.overlayIbo);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    // With the vertex array bound, this binding is stored in it, so drawOverlay gets the index
    // buffer along with the attributes.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    // Colour bytes are normalised, so 255 arrives in the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, r)));
    glBindVertexArray(0);
    return backend;
}

GlRenderBackend::~GlRenderBackend() {
    for (auto& [id, m] : s_->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // A target's colour texture is not deleted here: it sits in the textures map and goes with the
    // loop below.
    for (auto& [id, t] : s_->targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [id, tex] : s_->textures) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &s_->white);
    glDeleteVertexArrays(1, &s_->overlayVao);
    glDeleteBuffers(1, &s_->overlayVbo);
    glDeleteBuffers(1, &s_->overlayIbo);
    glDeleteBuffers(1, &s_->instanceVbo);
    glDeleteProgram(s_->plainProgram.id);
    glDeleteProgram(s_->texturedProgram.id);
    glDeleteProgram(s_->overlayProgram);
    glDeleteProgram(s_->overlayPlainProgram);
    if (s_->frameFence) glDeleteSync(s_->frameFence);
}

// The returned id stays valid until destroyMesh, even when updateMesh replaces the contents.
GpuId GlRenderBackend::createMesh(const MeshData& data) {
    GlMesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    uploadMesh(mesh, data, s_->instanceVbo);
    const GpuId id = s_->next++;
    s_->meshes[id] = mesh;
    countMeshUpload();
    return id;
}

// Keeps the GL names and refills their buffers, so draw items holding the id pick up the new
// shape. An unknown id is ignored.
void GlRenderBackend::updateMesh(GpuId id, const MeshData& data) {
    auto it = s_->meshes.find(id);
    if (it == s_->meshes.end()) return;
    uploadMesh(it->second, data, s_->instanceVbo);
    countMeshUpload();
}

void GlRenderBackend::destroyMesh(GpuId id) {
    auto it = s_->meshes.find(id);
    if (it == s_->meshes.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    s_->meshes.erase(it);
}

// A null rgba reserves storage with undefined contents, which is how createRenderTarget gets its
// colour texture. No mipmaps are made, so the minifying filter has to be one that does not ask for
// them.
GpuId GlRenderBackend::createTexture(int width, int height, const std::uint8_t* rgba, bool smooth) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping stops linear filtering at an edge from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GpuId id = s_->next++;
    s_->textures[id] = tex;
    countTextureUpload();
    return id;
}

// Writes into the storage made by createTexture without resizing it, so width and height must fit
// within the original size.
void GlRenderBackend::updateTexture(GpuId id, int width, int height, const std::uint8_t* rgba) {
    auto it = s_->textures.find(id);
    if (it == s_->textures.end()) return;
    glBindTexture(GL_TEXTURE_2D, it->second);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    countTextureUpload();
}

// Draws that still name the id afterwards use the white texture, through textureOf.
void GlRenderBackend::destroyTexture(GpuId id) {
    auto it = s_->textures.find(id);
    if (it == s_->textures.end()) return;
    glDeleteTextures(1, &it->second);
    s_->textures.erase(it);
}

// Uses up two ids: if the counter stands at 5, the colour texture becomes 5 and the target 6. The
// first is for sampling, the second for CameraPass::target and readPixels. colorTexture may be
// null.
GpuId GlRenderBackend::createRenderTarget(int width, int height, GpuId* colorTexture) {
    GlTarget target;
    target.width = width;
    target.height = height;
    target.texture = createTexture(width, height, nullptr, true);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s_->textures[target.texture], 0);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    // Depth is a renderbuffer, not a texture, because it is used only for testing and never
    // sampled.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("GL: render texture framebuffer is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GpuId id = s_->next++;
    s_->targets[id] = target;
    if (colorTexture) *colorTexture = target.texture;
    return id;
}

// Takes the colour texture with it, so the texture id handed out by createRenderTarget ends here
// as well.
void GlRenderBackend::destroyRenderTarget(GpuId id) {
    auto it = s_->targets.find(id);
    if (it == s_->targets.end()) return;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteRenderbuffers(1, &it->second.depth);
    destroyTexture(it->second.texture);
    s_->targets.erase(it);
}

// Passes run in the order given and the overlay comes last, on top of whatever they drew to the
// window. The buffers are not swapped here; that is left to the caller.
void GlRenderBackend::render(const FrameRequest& frame) {
    beginFrameStats();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box, so it must be off for the whole window to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(frame.clear.r, frame.clear.g, frame.clear.b, frame.clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const auto& pass : frame.passes) drawPass(pass);
    // The last pass may have left a render target bound, and the overlay belongs on the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (frame.overlay) drawOverlay(*frame.overlay, frame.width, frame.height);
    awaitPreviousFrame();
}

// A swap that never blocks (an offscreen window, no vsync) lets frames queue up behind a
// software rasteriser, each holding the buffer storage its draws replaced; so the GPU may run at
// most one frame behind.
void GlRenderBackend::awaitPreviousFrame() {
    // The old fence is taken before the new one replaces it, so the wait is for the previous frame
    // and not the one just submitted. The first frame has none to wait for.
    GLsync previous = s_->frameFence;
    s_->frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!previous) return;
    constexpr GLuint64 kPatienceNs = 2'000'000'000;
    // The flush makes sure the commands reach the GPU, without which the wait might not end. After
    // two seconds it gives up and the frame goes on.
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kPatienceNs);
    glDeleteSync(previous);
}

// Draws opaque items, then blended ones, into one viewport of the window or of a render target. A
// pass naming an unknown target is dropped rather than drawn onto the window.
void GlRenderBackend::drawPass(const CameraPass& pass) {
    State& s = *s_;
    GLuint fbo = 0;
    if (pass.target != 0) {
        auto it = s.targets.find(pass.target);
        if (it == s.targets.end()) return;
        fbo = it->second.fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const PixelRect& v = pass.viewport;
    glViewport(v.x, v.y, v.width, v.height);
    // The viewport does not limit glClear, but the scissor does. Without it, clearing a small view
    // would wipe the rest of the target.
    glScissor(v.x, v.y, v.width, v.height);
    glEnable(GL_SCISSOR_TEST);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
    // glClear leaves depth untouched while the depth mask is off.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // Views look along +z with y up, so a face wound counter-clockwise seen from outside shows
    // clockwise on the screen.
    glFrontFace(GL_CW);

    // Matrices apply from right to left: world to view first, then to clip space.
    const Matrix4 viewProj = pass.projection * pass.view;
    const LightSetup& l = pass.light;
    // Uniform values belong to a program, so both variants are given the pass's values before any
    // run switches between them.
    for (const MeshProgram* p : {&s.plainProgram, &s.texturedProgram}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        glUniform1i(p->texture, 0);
        if (l.enabled) {
            glUniform3f(p->lightDir, l.direction.x, l.direction.y, l.direction.z);
            glUniform3f(p->lightColor, l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity);
            glUniform3f(p->ambient, l.ambient.r, l.ambient.g, l.ambient.b);
        } else {
            // With the light off, ambient 1 and light colour 0 make the shader's factor exactly 1,
            // so lit items show their own colour. The direction then has no effect.
            glUniform3f(p->lightDir, 0, -1, 0);
            glUniform3f(p->lightColor, 0, 0, 0);
            glUniform3f(p->ambient, 1, 1, 1);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    // The loop above ends with the textured program in use. If its order changes, this must change
    // too, or the first run may draw with the wrong program.
    const MeshProgram* bound = &s.texturedProgram;
    bool culling = false;

    // Items sharing mesh, texture and lighting draw as one instanced call.
    auto drawRun = [&](const DrawItem* first, size_t count) {
        auto it = s.meshes.find(first->mesh);
        // Items whose mesh is gone or empty are skipped and do not count as draw calls.
        if (it == s.meshes.end() || it->second.indexCount == 0) return;
        s.instances.clear();
        for (size_t i = 0; i < count; ++i) appendInstance(s.instances, first[i]);
        glBindVertexArray(it->second.vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        // Fresh storage on each run lets the GPU go on reading the data of earlier draws without a
        // stall.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instances.size() * sizeof(float)), s.instances.data(),
                     GL_STREAM_DRAW);
        const MeshProgram* program = first->texture ? &s.texturedProgram : &s.plainProgram;
        if (program != bound) {
            glUseProgram(program->id);
            bound = program;
        }
        if (first->cullBack != culling) {
            if (first->cullBack) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            culling = first->cullBack;
        }
        if (first->texture) glBindTexture(GL_TEXTURE_2D, s.textureOf(first->texture));
        // Set on every run, because each program keeps its own uLit from whichever run used it
        // last.
        glUniform1i(program->lit, first->lit ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats_.drawCalls;
        // A mesh of 36 indices drawn 10 times adds 12 * 10 = 120 triangles.
        stats_.triangles += it->second.indexCount / 3 * static_cast<int>(count);
    };
    // Only neighbours are merged: meshes A, A, B, A take three calls, not two, so the order of the
    // list decides how well it batches.
    auto drawAll = [&](const std::vector<DrawItem>& items, bool batch) {
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (batch && j < items.size() && items[j].mesh == items[i].mesh && items[j].texture == items[i].texture &&
                   items[j].lit == items[i].lit && items[j].cullBack == items[i].cullBack) {
                ++j;
            }
            drawRun(&items[i], j - i);
            i = j;
        }
    };
    glDisable(GL_BLEND);
    drawAll(pass.opaque, true);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that a target stays opaque: half-covered over alpha 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still hidden by opaque ones in front, but write no depth, so they cannot
    // hide each other.
    glDepthMask(GL_FALSE);
    // Blended items keep their back-to-front order, one call each.
    drawAll(pass.transparent, false);
    // render() clears depth at the start of the next frame and needs the mask on again.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Uploads the whole list once, then draws each batch as a range of its indices in list order, so
// later batches cover earlier ones. Depth testing is off for that reason.
void GlRenderBackend::drawOverlay(const OverlayList& overlay, int width, int height) {
    if (overlay.indices.empty()) return;
    State& s = *s_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.overlayPlainProgram);
    // Each overlay program has its own uScreen, so both are set before the batches switch between
    // them.
    glUniform2f(s.overlayPlainScreen, static_cast<float>(width), static_cast<float>(height));
    glUseProgram(s.overlayProgram);
    glUniform2f(s.overlayScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(s.overlayTexture, 0);
    GLuint bound = s.overlayProgram;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices.size() * sizeof(OverlayVertex)),
                 overlay.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.indices.size() * sizeof(std::uint32_t)),
                 overlay.indices.data(), GL_STREAM_DRAW);
    for (const auto& batch : overlay.batches) {
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor counts from the bottom left corner in pixels, so the clip rectangle must
            // be given that way.
            glScissor(batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const GLuint program = batch.texture ? s.overlayProgram : s.overlayPlainProgram;
        if (program != bound) {
            glUseProgram(program);
            bound = program;
        }
        if (batch.texture) glBindTexture(GL_TEXTURE_2D, s.textureOf(batch.texture));
        // The last argument is a byte offset into the bound index buffer: firstIndex 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(batch.indexCount / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Returns tightly packed RGBA rows, or an empty vector for an unknown target. Target 0 reads the
// window.
std::vector<std::uint8_t> GlRenderBackend::readPixels(GpuId target, int width, int height) {
    GLuint fbo = 0;
    if (target != 0) {
        auto it = s_->targets.find(target);
        if (it == s_->targets.end()) return {};
        fbo = it->second.fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The window is read from the back buffer, whose contents are undefined after a swap, so read
    // it before swapping.
    if (fbo == 0) glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run from the bottom; callers get them from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from both ends inwards. With height 5, row 0 trades with 4 and 1 with 3, while
    // the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<long>(y * row), pixels.begin() + static_cast<long>((y + 1) * row),
                         pixels.begin() + static_cast<long>((height - 1 - y) * row));
    }
    return pixels;
}

}  // namespace engine
