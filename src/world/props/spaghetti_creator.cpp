/*
 * Sweeps a ring of vertices along a path and stitches neighbouring rings into a tube mesh.
 * BuildSpaghetti checks its inputs, projects the path's anchors to fractions of its length, then
 * places the rings, optionally shifting some onto anchors, and adds the caps last. Vertices, UVs
 * and triangles grow together in local lists and reach the mesh only at the end. Triangle indices
 * rely on the order in which vertices are appended, so that order must not change on its own.
 */
#include "world/props/spaghetti_creator.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace {

// Distances past the end are held there, which matters when a corner near the end is sampled
// beyond it: a corner at 0.995 also reads 1.005.
constexpr engine::EndOfPath kEnd = engine::EndOfPath::Stop;
// How far either side of a corner ring its frame is sampled, as a fraction of the path.
constexpr float kCornerReach = 0.01f;

// Two opposite vectors add up to almost nothing; they give zero here instead of a division by a
// tiny length.
engine::Vector3 NormalisedOrZero(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length < 0.00001f ? engine::Vector3{0, 0, 0} : v / length;
}

// The path's normal: the up of its frame there.
engine::Vector3 NormalAt(const engine::PathComponent& path, float fraction) {
    return path.GetRotationAtDistance(fraction * path.length(), kEnd) * engine::math::Up();
}

engine::Vector3 DirectionAt(const engine::PathComponent& path, float fraction) {
    return path.GetDirectionAtDistance(fraction * path.length(), kEnd);
}

}  // namespace

engine::Vector3 SpaghettiCreator::RotatePointAroundAxis(const engine::Vector3& point, float degrees,
                                                        const engine::Vector3& axis) {
    return engine::math::AngleAxis(degrees, axis) * point;
}

engine::Vector3 SpaghettiCreator::GetAnchorPoint(int index) const {
    const engine::PathComponent* path = _path.Get();
    const int count = path ? static_cast<int>(path->path().controlPoints().size()) : 0;
    if (index < 0 || index >= count) {
        engine::Log::Error("SpaghettiCreator on \"{}\": no control point {} on its path ({} points).",
                           gameObject().name(), index, count);
        return {0, 0, 0};
    }
    // Integer division rounds down to the anchor's index: 2 gives 0, while 3, 4 and 5 all give 3.
    // Control points are stored in the path's own space, hence the transform below.
    const auto anchor = static_cast<size_t>(index / 3 * 3);
    return path->transform().TransformPoint(path->path().controlPoints()[anchor]);
}

void SpaghettiCreator::BuildSpaghetti() {
    const engine::PathComponent* path = _path.Get();
    engine::MeshFilter* meshFilter = _meshFilter.Get();
    // Each refused value is a divisor further down: the length for anchor fractions, the sides for
    // the angle step, the segments for ring fractions. Writing the length test as a negated
    // comparison also refuses NaN.
    if (!path || !meshFilter || _sides < 1 || _numSegments < 1 || !(path->length() > 0)) {
        engine::Log::Error(
            "SpaghettiCreator on \"{}\" built no tube: it needs a path of some length, a mesh holder, and at "
            "least one side and one segment (path {}, mesh holder {}, {} sides, {} segments).",
            gameObject().name(), path ? (path->length() > 0 ? "set" : "of no length") : "missing",
            meshFilter ? "set" : "missing", _sides, _numSegments);
        return;
    }
    // The same mesh object is reused by later builds, so whoever already holds it sees the new
    // shape.
    if (!_mesh) _mesh = std::make_shared<engine::Mesh>();
    // The path is sampled into vertices once, when it is made, at a fixed density: there are no
    // sampling settings here to tighten while building and restore after.

    const float length = path->length();
    const engine::Transform& holder = meshFilter->transform();
    const int sides = _sides;
    const float sideDegrees = 360.0f / static_cast<float>(sides);

    // Anchors projected onto the path once, in order; corner snapping picks among them per ring.
    std::vector<float> anchorFractions;
    // Without snapping the list stays empty, and the search in the ring loop finds nothing.
    // Dividing by the length puts anchors on the same 0 to 1 scale as the rings.
    if (_snapToCornerVerts) {
        const int points = static_cast<int>(path->path().controlPoints().size());
        for (int index = 0; index < points; index += 3)
            anchorFractions.push_back(path->GetClosestDistanceAlongPath(GetAnchorPoint(index)) / length);
    }

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    auto addRim = [&](const engine::Vector3& centre, const engine::Vector3& direction,
                      const engine::Vector3& normal) {
        for (int j = 0; j < sides; ++j) {
            // The path's normal, scaled to the radius, is turned about the path's direction. With
            // 4 sides and no extra roll the vertices sit at 0, 90, 180 and 270 degrees.
            const engine::Vector3 offset = RotatePointAroundAxis(
                normal * _thiccness, sideDegrees * static_cast<float>(j) + _extraRoll, direction);
            vertices.push_back(holder.InverseTransformPoint(centre + offset));
        }
    };

    // The loop includes the last index, so 10 segments make 11 rings, at 0, 0.1 and so on up to 1.
    for (int i = 0; i <= _numSegments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(_numSegments);
        bool corner = false;
        if (i > 0) {
            const float previous = static_cast<float>(i - 1) / static_cast<float>(_numSegments);
            for (float anchor : anchorFractions) {
                // A ring moves back to the first listed anchor strictly between the previous even
                // fraction and its own. With 10 segments and an anchor at 0.37, ring 4 moves from
                // 0.4 to 0.37. It cannot pass ring 3, which lies at 0.3 or before. An anchor
                // exactly on a ring's fraction needs no move.
                if (anchor > previous && anchor < t) {
                    t = anchor;
                    corner = true;
                    break;
                }
            }
        }
        engine::Vector3 direction = DirectionAt(*path, t);
        engine::Vector3 normal = NormalAt(*path, t);
        if (corner) {
            // The two sides of a corner disagree; the ring halves the turn.
            direction =
                NormalisedOrZero(DirectionAt(*path, t - kCornerReach) + DirectionAt(*path, t + kCornerReach));
            normal = NormalisedOrZero(NormalAt(*path, t - kCornerReach) + NormalAt(*path, t + kCornerReach));
        }
        addRim(path->GetPointAtDistance(t * length, kEnd), direction, normal);
        // The second coordinate uses the ring's final fraction, so the texture follows a moved
        // ring by its true distance along the path.
        for (int j = 0; j < sides; ++j)
            uv.emplace_back(_uvStretch.x * static_cast<float>(j) / static_cast<float>(sides),
                            t * length * _uvStretch.y);
        // The first ring has no ring behind it to join.
        if (i == 0) continue;
        for (int j = 0; j < sides; ++j) {
            // Each side is a quad of two triangles between this ring and the one before. The last
            // side wraps to the ring's first vertex: with 3 sides, ring 1 and j = 2, a is 5 and b
            // is 3, giving triangles (2, 3, 5) and (0, 3, 2).
            const int a = i * sides + j;
            const int b = j == sides - 1 ? i * sides : a + 1;
            triangles.insert(triangles.end(), {a - sides, b, a, b - sides, b, a - sides});
        }
    }

    if (_capEnds) {
        // Each cap appends its own rim and then a centre, sharing no vertex with the tube. With 3
        // sides and 10 segments the tube fills 0 to 32, the start cap has its rim at 33 to 35 and
        // centre at 36, and the end cap 37 to 39 and 40.
        const int n = (_numSegments + 1) * sides;
        auto addCap = [&](float fraction, int rimStart, int centreIndex, bool start) {
            addRim(path->GetPointAtDistance(fraction * length, kEnd), DirectionAt(*path, fraction),
                   NormalAt(*path, fraction));
            vertices.push_back(
                holder.InverseTransformPoint(path->GetPointAtDistance(fraction * length, kEnd)));
            for (int j = 0; j < sides; ++j) {
                const int rim = rimStart + j;
                const int next = rimStart + (j + 1) % sides;
                // The two caps wind opposite ways, each facing out of the tube.
                if (start)
                    triangles.insert(triangles.end(), {centreIndex, next, rim});
                else
                    triangles.insert(triangles.end(), {rim, next, centreIndex});
            }
        };
        addCap(0, n, n + sides, true);
        addCap(1, n + sides + 1, n + 2 * sides + 1, false);
        // Cap vertices were added without UVs; this fills them with zeros so that both lists have
        // the same length.
        uv.resize(vertices.size(), engine::Vector2{0, 0});
    }

    _mesh->SetVertices(std::move(vertices));
    _mesh->SetTriangles(std::move(triangles));
    _mesh->SetUV(std::move(uv));
    // Normals are worked out from the vertices and triangles, so both must be set by now.
    _mesh->RecalculateNormals();
    meshFilter->SetSharedMesh(_mesh);
}
