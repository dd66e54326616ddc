// Writes the game's meshes to assets/meshes/ (`asset_gen DIR`), or checks that the files in a
// folder are what it would write (`asset_gen --check DIR`).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets.h"

// Returns 0 when all went well, 1 when a mesh is stale, cannot be written or cannot be built, and
// 2 for wrong arguments. Check mode writes nothing to the folder and goes on after a mismatch, so
// one run lists every stale mesh; write mode stops at the first file that fails.
int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: asset_gen OUT_DIR | asset_gen --check DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    try {
        // All meshes are built before a file is touched, so a model that Fit rejects leaves the
        // folder as it was.
        std::vector<asset_gen::Asset> assets = asset_gen::Props();
        assets.push_back(asset_gen::Vessa());
        int stale = 0;
        size_t total = 0;
        for (const auto& a : assets) {
            const std::string text = asset_gen::GltfText(a.name, a.geo, a.joints);
            const auto file = dir / (a.name + ".gltf");
            total += text.size();
            if (check) {
                std::ifstream in(file, std::ios::binary);
                std::stringstream have;
                have << in.rdbuf();
                // A missing file fails to open and counts as stale. Binary mode on both sides
                // keeps line endings untranslated, so the comparison is exact.
                if (!in || have.str() != text) {
                    std::fprintf(stderr, "%s differs from what the generator makes\n", file.string().c_str());
                    ++stale;
                }
                continue;
            }
            std::filesystem::create_directories(dir);
            std::ofstream out(file, std::ios::binary);
            out << text;
            if (!out) {
                std::fprintf(stderr, "%s: cannot write\n", file.string().c_str());
                return 1;
            }
            std::printf("%-16s %5zu triangles %7zu bytes\n", a.name.c_str(), a.geo.triangles(), text.size());
        }
        if (check && stale) {
            std::fprintf(stderr, "%d of %zu meshes are stale: run asset_gen %s\n", stale, assets.size(), dir.string().c_str());
            return 1;
        }
        if (!check) std::printf("%zu meshes, %zu bytes\n", assets.size(), total);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "asset_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
