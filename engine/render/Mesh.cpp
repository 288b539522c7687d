/*
 * Builds quads and boxes, draws mesh renderers through a camera, and finds the collider that a ray
 * meets first. Mesh renderers and colliders enter a list of their runtime when they wake and leave
 * it when destroyed; DrawMeshes and RaycastColliders walk those lists and skip entries of the
 * other layer or switched off. DrawMeshes sorts objects, then each mesh's triangles, and gives the
 * renderer vertices already projected to canvas units.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenList.h"
#include "engine/render/Renderer.h"

namespace engine {

Mesh Mesh::Quad(float width, float height) {
    float w = width * 0.5f, h = height * 0.5f;
    Mesh m;
    m.vertices = {{{-w, -h, 0}, {0, 0}}, {{w, -h, 0}, {1, 0}}, {{w, h, 0}, {1, 1}}, {{-w, h, 0}, {0, 1}}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

Mesh Mesh::Box(Vec3 size) {
    Vec3 h = size * 0.5f;
    // Each face: its outward axis and two axes across it.
    struct Face {
        Vec3 n, u, v;
    };
    // On each face u x v = -n, so the corners run in the same sense on all six when seen from
    // outside.
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    Mesh m;
    for (const Face& f : faces) {
        int base = static_cast<int>(m.vertices.size());
        // Components of the sum are 1 or -1, then stretched by the half size. For size (2, 4, 6)
        // the first corner is (-1, -1, -1) scaled to (-1, -2, -3).
        auto corner = [&](float su, float sv) { return Scale(f.n + f.u * su + f.v * sv, h); };
        m.vertices.push_back({corner(-1, -1), {0, 0}});
        m.vertices.push_back({corner(1, -1), {1, 0}});
        m.vertices.push_back({corner(1, 1), {1, 1}});
        m.vertices.push_back({corner(-1, 1), {0, 1}});
        // Faces share no vertices, because each needs its own uv corners; the second face uses
        // indices 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(base + i);
    }
    return m;
}

void MeshRenderer::Awake() { ScreenList<MeshRenderer>::Add(GetRuntime(), this); }

void MeshRenderer::OnDestroy() { ScreenList<MeshRenderer>::Remove(GetRuntime(), this); }

void DrawMeshes(Runtime& rt, Renderer& renderer, const Camera& camera, bool aboveCanvases) {
    struct Item {
        MeshRenderer* mr;
        float depth;
    };
    std::vector<Item> items;
    for (MeshRenderer* mr : ScreenList<MeshRenderer>::Of(rt)) {
        if (mr->AboveCanvases() != aboveCanvases || !mr->IsActiveAndEnabled() || !mr->GetMesh()) continue;
        items.push_back({mr, camera.WorldToScreenPoint(mr->GetObject().WorldPosition()).z});
    }
    // Far to near; at equal depths in the order of the tree, as a walk from the root meets them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return BeforeInTree(a.mr->GetObject(), b.mr->GetObject());
    });

    std::vector<Vertex2D> projected;
    std::vector<float> depth;
    std::vector<int> indices;
    struct Tri {
        int a, b, c;
        float z;
    };
    std::vector<Tri> tris;
    for (const Item& item : items) {
        const Mesh& mesh = *item.mr->GetMesh();
        const Object& o = item.mr->GetObject();
        const Picture* pic = item.mr->GetPicture().get();
        const Texture* tex = pic ? pic->GetTexture().get() : nullptr;
        Color tint = item.mr->GetColor();
        projected.clear();
        depth.clear();
        for (const MeshVertex& v : mesh.vertices) {
            Vec3 s = camera.WorldToScreenPoint(o.TransformPoint(v.position));
            Vec2 uv = v.uv;
            if (tex) {
                // Maps 0..1 across the picture to 0..1 across the whole texture: with a region at
                // x = 100, 50 wide, in a texture 200 wide, u = 0.5 becomes 125 / 200 = 0.625.
                Rect r = pic->Region();
                uv = {(r.x + uv.x * r.w) / static_cast<float>(tex->Width()), (r.y + uv.y * r.h) / static_cast<float>(tex->Height())};
            }
            projected.push_back({{s.x, s.y}, {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}, uv});
            depth.push_back(s.z);
        }
        tris.clear();
        // Adding to i rather than subtracting from the unsigned size keeps an empty index list
        // from wrapping around. One or two left-over indices are ignored.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            int n = static_cast<int>(projected.size());
            // Must come before the depth reads below, which index with a, b and c unchecked.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            float nearClip = camera.NearClip();
            // Triangles reaching behind the near plane are left out rather than cut.
            if (depth[a] < nearClip || depth[b] < nearClip || depth[c] < nearClip) continue;
            tris.push_back({a, b, c, (depth[a] + depth[b] + depth[c]) / 3});
        }
        std::stable_sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) { return x.z > y.z; });
        indices.clear();
        for (const Tri& t : tris) indices.insert(indices.end(), {t.a, t.b, t.c});
        if (!indices.empty()) renderer.DrawTriangles(tex, projected, indices);
    }
}

void BoxCollider::Awake() { ScreenList<BoxCollider>::Add(GetRuntime(), this); }

void BoxCollider::OnDestroy() { ScreenList<BoxCollider>::Remove(GetRuntime(), this); }

std::optional<float> BoxCollider::Raycast(const Ray& ray) const {
    const Object& obj = GetObject();
    Vec3 o = obj.InverseTransformPoint(ray.origin);
    // Not normalised on purpose: t then stays a world distance. For a unit box scaled by 2 and a
    // ray from z = -5 along +z, o.z is -2.5 and d.z is 0.5, so the near face gives t = 4.
    Vec3 d = obj.InverseTransformPoint(ray.origin + ray.direction) - o;
    Vec3 lo = center_ - size_ * 0.5f, hi = center_ + size_ * 0.5f;
    float tmin = -1e30f, tmax = 1e30f;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces would divide by about zero. It misses if it starts
        // outside them; otherwise they set no limit.
        if (std::fabs(ds[k]) < 1e-12f) {
            if (os[k] < los[k] || os[k] > his[k]) return std::nullopt;
            continue;
        }
        float t1 = (los[k] - os[k]) / ds[k], t2 = (his[k] - os[k]) / ds[k];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // The box lies wholly behind the origin. When only tmin is negative, the ray starts inside and
    // the exit distance is returned.
    if (tmax < 0) return std::nullopt;
    return tmin >= 0 ? tmin : tmax;
}

std::optional<ColliderHit> RaycastColliders(Runtime& rt, const Ray& ray, bool aboveCanvases) {
    std::optional<ColliderHit> best;
    for (BoxCollider* c : ScreenList<BoxCollider>::Of(rt)) {
        if (c->AboveCanvases() != aboveCanvases || !c->IsActiveAndEnabled()) continue;
        auto t = c->Raycast(ray);
        // At equal distances the collider earlier in the list stays.
        if (t && (!best || *t < best->distance)) best = ColliderHit{c, *t, ray.At(*t)};
    }
    return best;
}

}  // namespace engine
