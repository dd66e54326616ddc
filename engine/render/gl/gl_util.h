#pragma once
// Small OpenGL helpers shared by the scene and UI renderers: shaders written once for both
// OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2), textures from pixels or image files, and
// reading the frame back.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine::gl {

// "#version 330 core" on desktop GL, "#version 300 es" with default precisions on ES.
std::string ShaderHeader();
// A linked program, or 0 with `error` set. Attribute locations are fixed in the sources.
unsigned BuildProgram(const std::string& vertexBody, const std::string& fragmentBody, std::string& error);

struct Texture {
    unsigned id = 0;
    int width = 0, height = 0;
};
// RGBA8 pixels, rows from the top.
Texture MakeTexture(const std::uint8_t* rgba, int width, int height, bool repeat = false);
// PNG, JPEG, ... through stb_image; id 0 when it cannot be read.
Texture LoadTexture(const std::filesystem::path& file, bool repeat, std::string& error);
void DeleteTexture(Texture& t);

// A vertex array over one buffer of tightly packed float attributes, locations 0, 1, ... with
// `floatsPerAttribute` floats each (the buffer's data is uploaded later, per draw).
void MakeFloatVertexArray(unsigned& vao, unsigned& vbo, std::initializer_list<int> floatsPerAttribute);

// The current framebuffer's pixels, RGBA8, rows from the top.
std::vector<std::uint8_t> ReadPixels(int width, int height);
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace engine::gl
