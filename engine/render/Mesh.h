#pragma once
// Simple 3D meshes drawn through the main camera: textured quads and boxes for the 3D windows
// and the decorative figures, and a box collider that lets the pointer pick 3D objects.
//
// There is no depth buffer: meshes are drawn far to near by the depth of their object, and the
// triangles of one mesh far to near by their centres.
//
// A mesh and a collider stand behind the canvases (the 3D windows' scene) unless they are set
// above them (the decorative figures, which would otherwise hide behind the windows): those draw
// after every canvas and are hit before any.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

struct MeshVertex {
    Vec3 position;  // object space
    Vec2 uv;        // 0..1, v = 0 at the bottom of the picture
    Color color = Color::White();
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle

    // A w x h rectangle in the object's z = 0 plane, centred on the origin, facing -z (towards a
    // camera that looks along +z).
    static Mesh Quad(float width, float height);
    // An axis-aligned box centred on the origin.
    static Mesh Box(Vec3 size);
};

class MeshRenderer : public Component {
public:
    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Picture>& GetPicture() const { return picture_; }
    void SetPicture(std::shared_ptr<Picture> picture) { picture_ = std::move(picture); }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool AboveCanvases() const { return aboveCanvases_; }
    void SetAboveCanvases(bool above) { aboveCanvases_ = above; }

protected:
    // Each screen keeps a list of its mesh renderers as they wake and go, so that drawing
    // (and every fingerprint of a window's frame) finds them without walking all objects.
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Picture> picture_;
    Color color_ = Color::White();
    bool aboveCanvases_ = false;
};

// Draws every active, enabled MeshRenderer of the screen through `camera` that stands above
// the canvases (`aboveCanvases`) or behind them.
void DrawMeshes(Runtime& rt, Renderer& renderer, const Camera& camera, bool aboveCanvases = false);

// An axis-aligned box in its object's space (moving, turning and scaling with the object).
class BoxCollider : public Component {
public:
    Vec3 Center() const { return center_; }
    Vec3 Size() const { return size_; }
    void SetCenter(Vec3 c) { center_ = c; }
    void SetSize(Vec3 s) { size_ = s; }
    bool AboveCanvases() const { return aboveCanvases_; }
    void SetAboveCanvases(bool above) { aboveCanvases_ = above; }
    // The world distance along the ray to the box's surface, when the ray meets it ahead.
    std::optional<float> Raycast(const Ray& ray) const;

protected:
    // Listed like the mesh renderers, so that every hit test finds the colliders without
    // walking all objects.
    void Awake() override;
    void OnDestroy() override;

private:
    Vec3 center_{};
    Vec3 size_{1, 1, 1};
    bool aboveCanvases_ = false;
};

struct ColliderHit {
    BoxCollider* collider;
    float distance;
    Vec3 point;  // world
};
// The nearest active, enabled collider of the screen that the ray meets, among those above the
// canvases (`aboveCanvases`) or those behind them.
std::optional<ColliderHit> RaycastColliders(Runtime& rt, const Ray& ray, bool aboveCanvases = false);

}  // namespace engine
