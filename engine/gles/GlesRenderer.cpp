/*
 * Turns a frame's DrawData into OpenGL ES 2 calls through a single shader program, where each
 * vertex's kind byte picks between image, text and shape drawing. Initialize builds the program,
 * the two buffers and a white pixel texture; until it succeeds program_ stays 0 and Draw does
 * nothing. Draw uploads the vertices and indices once, then walks the batches and asks FontTexture
 * or ImageTexture for handles, which upload again only when the recorded generation or revision
 * differs. The GL context must be current for these calls, and also when an initialized renderer
 * is destroyed, because Release deletes GL objects.
 */
#include "engine/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "engine/render/Font.h"
#include "engine/render/RenderBatcher.h"
#include "engine/render/TextureStore.h"

namespace engine {
namespace {

// [SECTION] shader
// Shapes: the distance d to the outline is in framebuffer pixels (negative inside), so a
// one-pixel soft edge is clamp(0.5 - d). An outline keeps the band |d + w/2| < w/2.
// a_shape: box, ellipse, triangle (half width, half height, corner radius, outline width);
// capsule (start radius, end radius, length, round caps 0/1); text (edge softness).
// a_kind: (what to draw, radial fill 0..255 of a shape).
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_local;
attribute vec4 a_color;
attribute vec4 a_shape;
attribute vec2 a_kind;
uniform vec2 u_viewport;
varying vec2 v_local;
varying vec4 v_color;
varying vec4 v_shape;
varying vec2 v_kind;
void main() {
    v_local = a_local;
    v_color = a_color;
    v_shape = a_shape;
    v_kind = a_kind;
    gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds are whole numbers compared at half steps: 0 is texture times colour, 1 text, 2 box, 3
// ellipse, 4 capsule, and anything higher a triangle. As an example of a distance, a box with half
// size (10, 5) and radius 2 at p = (12, 0) gives q = (4, -3) and d = 4 + 0 - 2 = 2, so alpha
// clamps to 0; exactly on the outline d is 0 and alpha is 0.5. The outline step leaves out kind 4,
// because there v_shape.w is the round-cap flag and not a width.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_local;
varying vec4 v_color;
varying vec4 v_shape;
varying vec2 v_kind;

float boxDistance(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float ellipseDistance(vec2 p, vec2 r) {
    float k0 = length(p / r);
    float k1 = length(p / (r * r));
    return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -min(r.x, r.y);
}
// From the start (0,0) with radius r1 to (0,h) with radius r2; flat ends unless round.
float capsuleDistance(vec2 p, float r1, float r2, float h, bool round) {
    p.x = abs(p.x);
    if (!round) {
        float r = mix(r1, r2, clamp(p.y / max(h, 0.0001), 0.0, 1.0));
        return max(p.x - r, max(-p.y, p.y - h));
    }
    if (h <= abs(r1 - r2)) {
        return min(length(p) - r1, length(p - vec2(0.0, h)) - r2);
    }
    float b = (r1 - r2) / h;
    float a = sqrt(1.0 - b * b);
    float k = dot(p, vec2(-b, a));
    if (k < 0.0) return length(p) - r1;
    if (k > a * h) return length(p - vec2(0.0, h)) - r2;
    return dot(p, vec2(a, b)) - r1;
}
// Apex at the origin, base corners at (+-q.x, q.y).
float triangleDistance(vec2 p, vec2 q) {
    p.x = abs(p.x);
    vec2 a = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
    vec2 b = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
    float s = -sign(q.y);
    vec2 d = min(vec2(dot(a, a), s * (p.x * q.y - p.y * q.x)), vec2(dot(b, b), s * (p.y - q.y)));
    return -sqrt(d.x) * sign(d.y);
}

void main() {
    float kind = floor(v_kind.x + 0.5);
    if (kind < 0.5) {
        gl_FragColor = texture2D(u_texture, v_local) * v_color;
        return;
    }
    if (kind < 1.5) {
        float distance = texture2D(u_texture, v_local).a;
        float alpha = smoothstep(0.5 - v_shape.x, 0.5 + v_shape.x, distance);
        gl_FragColor = vec4(v_color.rgb, v_color.a * alpha);
        return;
    }
    float d;
    if (kind < 2.5) {
        d = boxDistance(v_local, v_shape.xy, v_shape.z);
    } else if (kind < 3.5) {
        d = ellipseDistance(v_local, v_shape.xy);
    } else if (kind < 4.5) {
        d = capsuleDistance(v_local, v_shape.x, v_shape.y, v_shape.z, v_shape.w > 0.5);
    } else {
        d = triangleDistance(v_local - vec2(0.0, v_shape.y), vec2(v_shape.x, -2.0 * v_shape.y));
    }
    if (v_shape.w > 0.0 && (kind < 3.5 || kind > 4.5)) {
        d = abs(d + v_shape.w * 0.5) - v_shape.w * 0.5;
    }
    float alpha = clamp(0.5 - d, 0.0, 1.0);
    if (v_kind.y < 254.5) {
        // Radial fill, clockwise from the top: keep the points whose angle is within the fill.
        float turn = atan(v_local.x, v_local.y) / 6.2831853;
        alpha *= step(fract(turn + 1.0), v_kind.y / 255.0);
    }
    gl_FragColor = vec4(v_color.rgb, v_color.a * alpha);
}
)";

// Initialize binds these slots to the shader's attribute names, so Draw can use them without
// asking the program for locations. The numbers and the bindings must change together.
enum Attribute : GLuint { kPosition = 0, kLocal = 1, kColor = 2, kShape = 3, kKind = 4 };

// Returns a shader that the caller must delete, or 0 after deleting the one that failed, so a
// failure leaves no shader object behind.
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The zeroed buffer keeps the text terminated even if the driver writes no log; a longer
        // log is cut to fit.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        if (error != nullptr) {
            *error = std::string("shader does not compile: ") + log;
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The caller owns the returned handle, and the new texture stays bound to the active unit. One
// format value serves as both internal format and pixel format, since ES 2 requires the two to
// match.
GLuint MakeTexture(GLenum format, int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // ES 2 can sample a texture whose sides are not powers of two only with clamped wrapping and a
    // filter without mipmaps. With the default settings such a texture would read as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are passed without padding. Under the default alignment of 4, a one-byte-per-pixel
    // atlas 5 pixels wide would be read as 8 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    return texture;
}

}  // namespace

// [SECTION] set-up
GlesRenderer::~GlesRenderer() {
    Release();
}

// May be called again: the former objects go first, so a failed second call leaves the renderer
// not ready instead of running on its old program.
bool GlesRenderer::Initialize(std::string* error) {
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is tried only after the vertex shader compiles, so `error` keeps the log
    // of the first failure and fs == 0 covers both cases.
    GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (fs == 0) {
        if (vs != 0) {
            glDeleteShader(vs);
        }
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute bindings take effect when the program is linked, so they have to come before
    // glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kLocal, "a_local");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kShape, "a_shape");
    glBindAttribLocation(program, kKind, "a_kind");
    glLinkProgram(program);
    // The program still holds both shaders, so this only marks them for deletion; they go away
    // with the program, on the failure path below as well as in Release.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        if (error != nullptr) {
            *error = std::string("shader program does not link: ") + log;
        }
        glDeleteProgram(program);
        return false;
    }
    // Set only after a successful link, because a nonzero program_ is what Ready, Draw and Release
    // take as proof that the set-up is complete.
    program_ = program;
    viewportLocation_ = glGetUniformLocation(program_, "u_viewport");
    textureLocation_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Batches without a texture bind this pixel. Sampling it yields 1 in each channel, so the
    // vertex colour comes through unchanged, and handle 0 stays free to mean "skip this batch".
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(GL_RGBA, 1, 1, white);
    return true;
}

// The other GL objects are made only once program_ is set, so 0 means there is nothing to delete.
// No GL call is made then, and a renderer that was never initialized needs no context to be
// destroyed.
void GlesRenderer::Release() {
    if (program_ == 0) {
        return;
    }
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    if (fontTexture_ != 0) {
        glDeleteTextures(1, &fontTexture_);
    }
    for (auto& [id, texture] : images_) {
        glDeleteTextures(1, &texture.handle);
    }
    images_.clear();
    // Zeroed handles make a second Release do nothing, and make the font atlas upload again after
    // the next Initialize.
    program_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = fontTexture_ = 0;
    uploadedFont_ = 0;
}

// [SECTION] textures
std::uint32_t GlesRenderer::FontTexture(const Font& font) {
    // One atlas is cached at a time. A different generation replaces it, so alternating between
    // two fonts with different generations would upload on each switch.
    if (fontTexture_ != 0 && uploadedFont_ == font.Generation()) {
        return fontTexture_;
    }
    if (fontTexture_ != 0) {
        glDeleteTextures(1, &fontTexture_);
    }
    // GL_ALPHA puts the atlas byte in the alpha channel, which is where the text branch of the
    // shader reads its distance.
    fontTexture_ =
        MakeTexture(GL_ALPHA, font.AtlasWidth(), font.AtlasHeight(), font.AtlasPixels().data());
    uploadedFont_ = font.Generation();
    return fontTexture_;
}

// Returns 0 when the store has no pixels for `id`, which makes Draw skip the batch.
std::uint32_t GlesRenderer::ImageTexture(const TextureStore& store, std::uint32_t id) {
    const Bitmap* pixels = store.Pixels(id);
    if (pixels == nullptr) {
        return 0;
    }
    // An id seen for the first time gets a new entry with handle 0, so the check below falls
    // through to the upload. The reference lets that entry be filled in place.
    UploadedTexture& uploaded = images_[id];
    if (uploaded.handle != 0 && uploaded.revision == store.Revision(id)) {
        return uploaded.handle;
    }
    // The old texture must be deleted before its handle is overwritten, or it would stay allocated
    // with nothing referring to it.
    if (uploaded.handle != 0) {
        glDeleteTextures(1, &uploaded.handle);
    }
    uploaded.handle =
        MakeTexture(GL_RGBA, pixels->Width(), pixels->Height(), pixels->Pixels().data());
    uploaded.revision = store.Revision(id);
    return uploaded.handle;
}

// [SECTION] drawing
void GlesRenderer::Draw(const DrawData& data, const Font* font, const TextureStore* textures) {
    // Reset ahead of the early returns, so DrawCalls reports 0 for a frame that draws nothing.
    drawCalls_ = 0;
    if (program_ == 0 || data.width <= 0 || data.height <= 0) {
        return;
    }
    glViewport(0, 0, data.width, data.height);
    glClearColor(data.clearColor.r, data.clearColor.g, data.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear has already happened, so a frame without batches still shows the clear colour.
    if (data.batches.empty()) {
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over what is below; alpha adds up so the framebuffer stays opaque (a web
    // canvas would otherwise let the page show through).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(viewportLocation_, static_cast<float>(data.width), static_cast<float>(data.height));
    // The sampler reads unit 0, so that unit has to be active when the loop below uploads or binds
    // textures.
    glUniform1i(textureLocation_, 0);
    glActiveTexture(GL_TEXTURE0);

    // Both buffers stay bound through the loop: glVertexAttribPointer records the array buffer
    // bound at the time, and glDrawElements takes its indices from the element buffer.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(RenderVertex)),
                 data.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STREAM_DRAW);
    for (GLuint a : {kPosition, kLocal, kColor, kShape, kKind}) {
        glEnableVertexAttribArray(a);
    }

    for (const DrawBatch& batch : data.batches) {
        GLuint texture = whiteTexture_;
        if (batch.texture == kFontTexture) {
            texture = font != nullptr && font->Valid() ? FontTexture(*font) : 0;
        } else if (batch.texture != kNoTexture) {
            texture = textures != nullptr ? ImageTexture(*textures, batch.texture) : 0;
        }
        if (texture == 0) {
            continue;  // a resource that is not valid: its draw is skipped
        }
        // The texture getters bind only when they upload, so a cached handle has to be bound here.
        glBindTexture(GL_TEXTURE_2D, texture);
        // GLES2 has no base vertex: point the attributes at the batch's first vertex instead.
        const std::size_t base = static_cast<std::size_t>(batch.firstVertex) * sizeof(RenderVertex);
        // With a buffer bound, GL reads the pointer argument as a byte offset into it. Indices
        // count from the batch's first vertex: with firstVertex 100, index 3 reads vertex 103, so
        // a frame can hold more vertices than 16 bits can number.
        auto at = [base](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
        constexpr GLsizei stride = sizeof(RenderVertex);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(RenderVertex, x)));
        glVertexAttribPointer(kLocal, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, s)));
        // Normalized, so bytes 0 to 255 reach the shader as 0.0 to 1.0.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              at(offsetof(RenderVertex, r)));
        glVertexAttribPointer(kShape, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(RenderVertex, p0)));
        // Not normalized: the shader compares the raw kind number and divides the fill by 255
        // itself.
        glVertexAttribPointer(kKind, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                              at(offsetof(RenderVertex, kind)));
        // The last argument is a byte offset, not an index count: firstIndex 6 starts at byte 12.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint16_t)));
        ++drawCalls_;
    }
    for (GLuint a : {kPosition, kLocal, kColor, kShape, kKind}) {
        glDisableVertexAttribArray(a);
    }
}

// Reads from the framebuffer bound at the time of the call. A size that is not positive, or a
// failed read, gives an empty Bitmap.
Bitmap GlesRenderer::ReadPixels(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    Bitmap shot(width, height);
    // Drops errors left by earlier calls, so the check after glReadPixels speaks only for this
    // read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, shot.MutablePixels().data());
    if (glGetError() != GL_NO_ERROR) {
        return {};
    }
    // GL delivers the bottom row first; flipping puts the top row first.
    shot.FlipRows();
    return shot;
}

}  // namespace engine
