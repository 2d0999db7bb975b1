/*
 * Writes a square grid of quads as an OBJ file under /tmp, named by the process id so parallel
 * runs do not collide. It then times the geometry loader reading it back each iteration and
 * removes the file afterwards. The triangle counter is derived from the loaded vertex count.
 */
#include "Kit/OpenGL/GeometryDataControlFileOBJ.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Writes a grid model of quads with positions, texture coordinates and
// normals: side × side quads, i.e. 2 × side² triangles after the fan.
std::string writeGridModel(int side)
{
    const std::string path = "/tmp/toruna_bench_grid_" + std::to_string(::getpid()) + ".obj";
    std::ofstream out(path);
    out << "# grid " << side << " x " << side << "\n";
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            out << "v " << x * 0.5f << " " << (x * y % 7) * 0.01f << " " << y * 0.5f << "\n";
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x)
            out << "vt " << float(x) / side << " " << float(y) / side << "\n";
    // One shared normal, index 1, serves every face corner.
    out << "vn 0 1 0\n";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // OBJ indices start at 1, and the vertex at column x, row y is number y·(side+1)+x+1.
            // For side 2, the quad at x 0, y 0 gives a 1, b 2, c 5, d 4, going round the quad.
            const int a = y * (side + 1) + x + 1;
            const int b = a + 1, c = a + side + 2, d = a + side + 1;
            out << "f " << a << "/" << a << "/1 " << b << "/" << b << "/1 " << c << "/" << c << "/1 " << d
                << "/" << d << "/1\n";
        }
    return path;
}

} // namespace

// Loading a model of 100k triangles (50k quads fanned into two each).
static void BM_LoadObj100kTriangles(benchmark::State& state)
{
    const int side = 224; // 224² quads = 50176 quads = 100352 triangles
    const std::string path = writeGridModel(side);
    // The loader takes the file name and its folder separately, so the path is split after its
    // last slash.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string name = path.substr(folder.size());
    std::size_t vertices = 0;
    for (auto _ : state) {
        Kit::OpenGL::GeometryDataControlFileOBJ loader(name, folder);
        auto data = loader.create();
        if (!data) {
            state.SkipWithError("model did not load");
            break;
        }
        vertices = data->getVertexCount();
        benchmark::DoNotOptimize(data->getData().data());
    }
    // Three vertices are counted per triangle.
    state.counters["triangles"] = double(vertices / 3);
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadObj100kTriangles)->Unit(benchmark::kMillisecond);
