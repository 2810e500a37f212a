/*
 * Sorts the vertices into above, below and on the plane, then clips each triangle into two Part
 * builders, one per side. Both builders read the source mesh and the same distance and side arrays
 * by reference. All triangles must be added before Cap(), which finds the cut outline from the
 * edges left without a partner and fills it using the polygon triangulator. Finish() comes last,
 * because it moves the collected vertex data into the resulting mesh.
 */
#include "engine/render/MeshSlicer.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include "engine/render/PolygonTriangulator.h"

namespace engine {
namespace {

// Positions compared bit for bit: a cut point is computed the same way by every face sharing its edge.
struct PosHash {
  std::size_t operator()(const Vec3& v) const {
    std::uint32_t b[3];
    std::memcpy(b, &v, sizeof b);
    return (std::size_t{b[0]} * 73856093u) ^ (std::size_t{b[1]} * 19349663u) ^
           (std::size_t{b[2]} * 83492791u);
  }
};
using PosIds = std::unordered_map<Vec3, std::uint32_t, PosHash>;

// Adding +0 turns -0 into +0. The two zeros compare equal but have different bits, so PosHash
// would give one position two hashes and the map could hold it twice.
Vec3 NoNegativeZero(Vec3 v) { return v + Vec3(0.0f); }

// A corner of a clipped triangle: an original vertex (a == b) or the point where edge a-b meets the plane.
struct Corner {
  std::uint32_t a, b;
};

// Vertices within epsilon of the plane on either side count as lying on it.
struct Plane {
  Vec3 point, normal;
  float epsilon;
};

// Collects one side of the cut. It keeps references to the mesh and to the caller's arrays, so it
// must not outlive them.
class Part {
 public:
  Part(const Mesh& src, const std::vector<float>& dist, const std::vector<int>& side, int slots, float facing)
      : src_(src), dist_(dist), side_(side), tris_(static_cast<std::size_t>(slots) + 1), facing_(facing) {}

  /// A convex polygon of corners, in the source triangle's winding, as a fan.
  void AddPolygon(int slot, const Corner* corners, int count) {
    // A quad 0, 1, 2, 3 becomes (0, 1, 2) and (0, 2, 3); both keep the winding, and a convex
    // polygon needs no further test.
    std::uint32_t first = Vertex(corners[0]);
    for (int i = 1; i + 1 < count; ++i) {
      auto& t = tris_[static_cast<std::size_t>(slot)];
      t.insert(t.end(), {first, Vertex(corners[i]), Vertex(corners[i + 1])});
    }
  }
  void Cap(const Plane& plane);
  std::shared_ptr<Mesh> Finish();

 private:
  std::uint32_t Vertex(const Corner& c);
  std::uint32_t CapVertex(const Vec3& p, const Plane& plane, const Vec3& u, const Vec3& v);
  std::vector<std::vector<std::uint32_t>> Loops(PosIds& ids, std::vector<Vec3>& weldPos) const;

  const Mesh& src_;
  const std::vector<float>& dist_;
  const std::vector<int>& side_;
  std::vector<std::vector<std::uint32_t>> tris_;  // per sub-mesh, the cap last
  float facing_;                                  // +1 for the upper part, -1 for the lower
  Mesh out_;
  std::vector<bool> onPlane_;
  std::unordered_map<std::uint64_t, std::uint32_t> corners_;
};

// Returns the output vertex for a corner, creating it on first use. The key ignores direction, so
// edge 2-7 in one triangle and 7-2 in its neighbour give one shared cut vertex.
std::uint32_t Part::Vertex(const Corner& c) {
  auto lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
  auto key = (std::uint64_t{lo} << 32) | hi;
  if (auto it = corners_.find(key); it != corners_.end()) return it->second;
  const Vec3 &pa = src_.vertices[c.a], &pb = src_.vertices[c.b];
  Vec3 pos = pa;
  float t = 0;
  if (c.a != c.b) {
    // From the lexically smaller end, so faces that share the edge (even through copies of its
    // vertices) get the same point.
    bool swap = std::tie(pb.x, pb.y, pb.z) < std::tie(pa.x, pa.y, pa.z);
    const Vec3& p = swap ? pb : pa;
    const Vec3& q = swap ? pa : pb;
    float dp = swap ? dist_[c.b] : dist_[c.a], dq = swap ? dist_[c.a] : dist_[c.b];
    // The ends lie strictly on opposite sides, so the divisor is not zero. Distances 1 and -3 give
    // 1 / 4 = 0.25 of the way from p to q.
    float tc = dp / (dp - dq);
    pos = p + (q - p) * tc;
    // The attributes below are mixed from a to b, so the fraction is turned round when the
    // position was measured from b.
    t = swap ? 1 - tc : tc;
  }
  auto index = static_cast<std::uint32_t>(out_.vertices.size());
  out_.vertices.push_back(pos);
  // Without source normals a zero holds the place, and Finish() computes real ones once all
  // triangles are known.
  out_.normals.push_back(
      src_.normals.empty() ? Vec3(0) : math::Normalize(glm::mix(src_.normals[c.a], src_.normals[c.b], t)));
  out_.uv.push_back(src_.uv.empty() ? Vec2(0) : glm::mix(src_.uv[c.a], src_.uv[c.b], t));
  if (!src_.colors.empty()) {
    const Color &x = src_.colors[c.a], &y = src_.colors[c.b];
    out_.colors.push_back(
        {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t});
  }
  // One flag per output vertex, kept in step with out_.vertices; Loops() uses it to find edges
  // that lie in the plane.
  onPlane_.push_back(c.a != c.b || side_[c.a] == 0);
  corners_.emplace(key, index);
  return index;
}

// The open edges of the part that lie in the plane, chained into loops of welded positions.
std::vector<std::vector<std::uint32_t>> Part::Loops(PosIds& ids, std::vector<Vec3>& weldPos) const {
  // Vertices split for different normals or texture coordinates still share a position. Joining
  // them by position lets the edges on both sides of such a seam pair up.
  auto weld = [&](std::uint32_t v) {
    Vec3 p = NoNegativeZero(out_.vertices[v]);
    auto [it, added] = ids.emplace(p, static_cast<std::uint32_t>(weldPos.size()));
    if (added) weldPos.push_back(p);
    return it->second;
  };
  std::unordered_map<std::uint64_t, int> open;  // directed edge -> unmatched count
  auto edgeKey = [](std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; };
  // The last list is the cap itself and is left out.
  for (std::size_t s = 0; s + 1 < tris_.size(); ++s) {
    const auto& t = tris_[s];
    for (std::size_t i = 0; i < t.size(); i += 3) {
      for (int e = 0; e < 3; ++e) {
        std::uint32_t va = t[i + e], vb = t[i + (e + 1) % 3];
        if (!onPlane_[va] || !onPlane_[vb]) continue;
        std::uint32_t a = weld(va), b = weld(vb);
        if (a == b) continue;
        // Neighbouring triangles run along a shared edge in opposite directions, so 3-5 followed
        // by 5-3 cancels out. What remains is the rim of the hole left by the cut.
        if (auto r = open.find(edgeKey(b, a)); r != open.end() && r->second > 0) {
          --r->second;
        } else {
          ++open[edgeKey(a, b)];
        }
      }
    }
  }
  // A multimap, because a point where two loops touch has more than one edge leaving it.
  std::unordered_multimap<std::uint32_t, std::uint32_t> next;
  for (const auto& [key, count] : open) {
    for (int i = 0; i < count; ++i)
      next.emplace(static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key));
  }
  std::vector<std::vector<std::uint32_t>> loops;
  while (!next.empty()) {
    auto it = next.begin();
    std::uint32_t start = it->first;
    std::vector<std::uint32_t> loop{start};
    std::uint32_t at = it->second;
    next.erase(it);
    // Each step erases the edge it follows, so the walk ends even when loops touch or a chain
    // stays open.
    while (at != start) {
      auto step = next.find(at);
      if (step == next.end()) break;  // an open chain (the mesh was not closed): no cap for it
      loop.push_back(at);
      at = step->second;
      next.erase(step);
    }
    if (at == start && loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

// Cap vertices are not shared with the sides, since they need the flat normal pointing out of the
// part: against the plane's normal for the upper part, along it for the lower.
std::uint32_t Part::CapVertex(const Vec3& p, const Plane& plane, const Vec3& u, const Vec3& v) {
  auto index = static_cast<std::uint32_t>(out_.vertices.size());
  out_.vertices.push_back(p);
  out_.normals.push_back(plane.normal * -facing_);
  Vec3 rel = p - plane.point;
  out_.uv.push_back({glm::dot(rel, u), glm::dot(rel, v)});
  if (!src_.colors.empty()) out_.colors.push_back(Color{});
  onPlane_.push_back(true);
  return index;
}

void Part::Cap(const Plane& plane) {
  PosIds ids;
  std::vector<Vec3> weldPos;
  auto loops = Loops(ids, weldPos);
  if (loops.empty()) return;
  // The helper must not be near parallel to the normal, or the cross product would be close to
  // zero and give no usable direction.
  Vec3 helper = std::abs(plane.normal.y) < 0.9f ? math::kUp : math::kRight;
  Vec3 u = glm::normalize(glm::cross(helper, plane.normal));
  Vec3 v = glm::cross(plane.normal, u);
  // The cap runs the other way round than the part's open edge, so their edges pair up.
  std::vector<std::vector<Vec2>> flat;
  std::vector<std::uint32_t> verts;
  for (const auto& loop : loops) {
    flat.emplace_back();
    for (auto it = loop.rbegin(); it != loop.rend(); ++it) {
      Vec3 p = weldPos[*it];
      flat.back().push_back({glm::dot(p - plane.point, u), glm::dot(p - plane.point, v)});
      // Added in the same order as the flat points, so an index from TriangulateRegion() also
      // picks the right entry of verts.
      verts.push_back(CapVertex(p, plane, u, v));
    }
  }
  auto& cap = tris_.back();
  for (const auto& t : TriangulateRegion(flat))
    cap.insert(cap.end(), {verts[t[0]], verts[t[1]], verts[t[2]]});
}

std::shared_ptr<Mesh> Part::Finish() {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = std::move(out_.vertices);
  mesh->normals = std::move(out_.normals);
  mesh->uv = std::move(out_.uv);
  mesh->colors = std::move(out_.colors);
  for (const auto& t : tris_) {
    // The range starts at the current index count, so it is recorded before the indices are
    // appended. Lists of 6, 0 and 9 indices give (0, 6), (6, 0) and (6, 9); empty lists keep their
    // place so that slot numbers still match the source.
    mesh->subMeshes.push_back(
        {static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(t.size())});
    mesh->indices.insert(mesh->indices.end(), t.begin(), t.end());
  }
  if (src_.normals.empty()) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// Scales with the bounding box: a diagonal of 2 gives 2e-5. Starting from the first vertex keeps
// the origin out of the box when the mesh lies far from it.
float Tolerance(const Mesh& mesh) {
  Vec3 lo(0), hi(0);
  if (!mesh.vertices.empty()) lo = hi = mesh.vertices.front();
  for (const auto& p : mesh.vertices) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return std::max(glm::length(hi - lo), 1e-6f) * 1e-5f;
}

// Clips one triangle against both sides of the plane.
void SplitTriangle(const std::uint32_t (&v)[3], int slot, const std::vector<Vec3>& pos,
                   const std::vector<int>& side, const Vec3& normal, Part& upper, Part& lower) {
  if (side[v[0]] == 0 && side[v[1]] == 0 && side[v[2]] == 0) {
    // Lying in the plane: it closes the part it faces away from.
    Vec3 face = glm::cross(pos[v[1]] - pos[v[0]], pos[v[2]] - pos[v[0]]);
    // Corners with equal ends stand for the original vertices, so nothing is interpolated.
    Corner c[3] = {{v[0], v[0]}, {v[1], v[1]}, {v[2], v[2]}};
    (glm::dot(face, normal) > 0 ? lower : upper).AddPolygon(slot, c, 3);
    return;
  }
  for (int want : {1, -1}) {
    Corner poly[4];
    int n = 0;
    for (int e = 0; e < 3; ++e) {
      std::uint32_t a = v[e], b = v[(e + 1) % 3];
      // A vertex on the plane goes to both parts, while a cut point is added only between strictly
      // opposite sides. Sides 1, -1, -1 give the upper part three corners (v0 and two cuts) and
      // the lower part four.
      if (side[a] * want >= 0) poly[n++] = {a, a};
      if (side[a] * side[b] < 0) poly[n++] = {a, b};
    }
    // Fewer than three corners means the triangle only touches this side at a point or along an
    // edge.
    if (n >= 3) (want > 0 ? upper : lower).AddPolygon(slot, poly, n);
  }
}

}  // namespace

MeshSlice SliceMesh(const Mesh& mesh, const Vec3& point, const Vec3& normal) {
  Plane plane{point, math::Normalize(normal), Tolerance(mesh)};
  // A plane that is not a plane (zero or non-finite) cuts nothing: everything stays below.
  auto finite = [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  if (!finite(plane.point) || !finite(plane.normal)) plane.normal = Vec3(0);
  std::size_t count = mesh.vertices.size();
  std::vector<float> dist(count);
  std::vector<int> side(count);
  for (std::size_t i = 0; i < count; ++i) {
    dist[i] = glm::dot(mesh.vertices[i] - plane.point, plane.normal);
    // The zero normal is tested first, as its distances would otherwise put every vertex on the
    // plane.
    side[i] = plane.normal == Vec3(0) ? -1 : dist[i] > plane.epsilon ? 1 : dist[i] < -plane.epsilon ? -1 : 0;
  }
  int slots = mesh.subMeshCount();
  Part upper(mesh, dist, side, slots, 1), lower(mesh, dist, side, slots, -1);
  for (int s = 0; s < slots; ++s) {
    SubMesh sub = mesh.subMesh(s);
    // Stops before an incomplete last triangle and at the end of the index list, whichever comes
    // first.
    for (std::uint32_t i = sub.firstIndex;
         i + 2 < sub.firstIndex + sub.indexCount && i + 2 < mesh.indices.size(); i += 3) {
      std::uint32_t v[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
      // The distance and side arrays have one entry per vertex, so a triangle with an index beyond
      // them is dropped.
      if (v[0] >= count || v[1] >= count || v[2] >= count) continue;
      SplitTriangle(v, s, mesh.vertices, side, plane.normal, upper, lower);
    }
  }
  upper.Cap(plane);
  lower.Cap(plane);
  return {upper.Finish(), lower.Finish()};
}

std::vector<Vec3> DistinctPositions(const Mesh& mesh) {
  PosIds seen;
  std::vector<Vec3> out;
  for (const auto& p : mesh.vertices) {
    // Only exactly equal positions merge; points a hair apart both stay.
    if (seen.emplace(NoNegativeZero(p), 0).second) out.push_back(p);
  }
  return out;
}

}  // namespace engine
