// Cutting a 1,000-triangle closed mesh in two, capped, as a breaking box does on contact.
#include <benchmark/benchmark.h>

#include "engine/render/MeshSlicer.h"
#include "engine/render/Primitives.h"

namespace {

void BM_SliceThousandTriangles(benchmark::State& state) {
  // 25 segments × 21 rings: 1,000 triangles (the poles close with single triangles).
  auto mesh = engine::Primitives::Sphere(0.5f, 25, 21);
  state.counters["triangles"] = static_cast<double>(mesh->indices.size() / 3);
  engine::Vec3 normal = state.range(0) == 0 ? engine::Vec3(0, 1, 0) : engine::Vec3(0.4f, 1, 0.3f);
  for (auto _ : state) {
    auto slice = engine::SliceMesh(*mesh, {0.02f, 0.05f, 0}, normal);
    benchmark::DoNotOptimize(slice.upper->indices.data());
    benchmark::DoNotOptimize(slice.lower->indices.data());
  }
}
BENCHMARK(BM_SliceThousandTriangles)->Arg(0)->Arg(1)->ArgName("oblique")->Unit(benchmark::kMicrosecond);

void BM_SliceBox(benchmark::State& state) {
  auto box = engine::Primitives::Box({1, 1, 1});
  for (auto _ : state) {
    auto slice = engine::SliceMesh(*box, {0.1f, 0, 0}, {1, 0.2f, 0});
    benchmark::DoNotOptimize(slice.upper->indices.data());
  }
}
BENCHMARK(BM_SliceBox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
