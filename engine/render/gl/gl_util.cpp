/*
 * Wraps the GL calls that the renderers share: building shader programs, creating and freeing
 * textures, laying out vertex buffers and reading the frame back. The GL helpers work on the
 * current context and leave some bindings changed, so callers bind what they need afterwards.
 * Failures in building or loading come back as a zero id with a message in the error string. Pixel
 * data is RGBA8 with the top row first throughout.
 */
#include "engine/render/gl/gl_util.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine::gl {

// For {2, 2} the stride is 16 bytes and the attributes start at 0 and 8. The buffer has to be
// bound before glVertexAttribPointer, which records the current GL_ARRAY_BUFFER in the vertex
// array.
void MakeFloatVertexArray(unsigned& vao, unsigned& vbo, std::initializer_list<int> floatsPerAttribute) {
    int stride = 0;
    for (int n : floatsPerAttribute) stride += n * int(sizeof(float));
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLuint location = 0;
    std::size_t offset = 0;
    for (int n : floatsPerAttribute) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += std::size_t(n) * sizeof(float);
        ++location;
    }
    glBindVertexArray(0);
}

std::string ShaderHeader() {
    // ES fragment shaders have no default precision for floats, so it is declared here once for
    // all sources. The version line must come first in a shader, so the bodies must not bring
    // their own.
    if (!epoxy_is_desktop_gl()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

namespace {

// Returns 0 with the driver's log in `error` when compiling fails, and deletes the shader so that
// nothing is left to the caller.
unsigned Compile(GLenum kind, const std::string& source, std::string& error) {
    const unsigned s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

unsigned BuildProgram(const std::string& vertexBody, const std::string& fragmentBody, std::string& error) {
    const std::string header = ShaderHeader();
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + vertexBody, error);
    if (!vs) return 0;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so the
    // caller has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

Texture MakeTexture(const std::uint8_t* rgba, int width, int height, bool repeat) {
    Texture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // A repeating texture gets mipmaps, generated below after the upload. The other kind must not
    // use a mipmap filter, because a texture without its mipmap levels is incomplete and cannot be
    // sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

Texture LoadTexture(const std::filesystem::path& file, bool repeat, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The last argument makes stb_image deliver four channels whatever the file has, as
    // MakeTexture expects.
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!pixels) {
        error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return {};
    }
    Texture t = MakeTexture(pixels, w, h, repeat);
    stbi_image_free(pixels);
    return t;
}

// Resetting the struct makes a second call on the same texture harmless.
void DeleteTexture(Texture& t) {
    if (t.id) glDeleteTextures(1, &t.id);
    t = {};
}

std::vector<std::uint8_t> ReadPixels(int width, int height) {
    std::vector<std::uint8_t> up(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    // GL's rows run from the bottom.
    std::vector<std::uint8_t> out(up.size());
    const size_t row = size_t(width) * 4;
    // With a height of 3, output row 0 is copied from GL's row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height; ++y) std::memcpy(&out[size_t(y) * row], &up[size_t(height - 1 - y) * row], row);
    return out;
}

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine::gl
