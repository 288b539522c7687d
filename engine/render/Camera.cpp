/*
 * Converts between world space and a fixed-size canvas for a perspective camera placed by its
 * object's position and rotation. Screen points carry the depth along the camera's z axis as their
 * z, which lets ScreenToWorldPoint undo WorldToScreenPoint. The runtime's service slot holds the
 * main camera: the first to awake takes it unless another is set.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera* Camera::Main(Runtime& rt) { return rt.Service<Camera>(); }

void Camera::MakeMain() { GetRuntime().SetService<Camera>(this); }

void Camera::Awake() {
    if (!Main(GetRuntime())) MakeMain();
}

void Camera::OnDestroy() {
    // Only the main camera clears the slot; destroying another leaves it alone.
    if (Main(GetRuntime()) == this) GetRuntime().SetService<Camera>(nullptr);
}

float Camera::Aspect() const { return kCanvasWidth / kCanvasHeight; }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Object& o = GetObject();
    Vec3 q = o.WorldRotation().Inverse() * (world - o.WorldPosition());
    float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    // Keeps the division finite at depth 0 and preserves the sign; the returned z stays the real
    // depth.
    float z = std::fabs(q.z) < 1e-9f ? (q.z < 0 ? -1e-9f : 1e-9f) : q.z;
    float ndcX = q.x / (z * tanHalf * Aspect());
    float ndcY = q.y / (z * tanHalf);
    return {(ndcX * 0.5f + 0.5f) * kCanvasWidth, (ndcY * 0.5f + 0.5f) * kCanvasHeight, q.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Object& o = GetObject();
    float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    float ndcX = screen.x / kCanvasWidth * 2 - 1;
    float ndcY = screen.y / kCanvasHeight * 2 - 1;
    // Multiplying by the depth undoes the perspective division, so a z of 0 gives the camera's own
    // position.
    Vec3 q{ndcX * screen.z * tanHalf * Aspect(), ndcY * screen.z * tanHalf, screen.z};
    return o.WorldPosition() + o.WorldRotation() * q;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Object& o = GetObject();
    float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    float ndcX = screen.x / kCanvasWidth * 2 - 1;
    float ndcY = screen.y / kCanvasHeight * 2 - 1;
    Vec3 dir = Normalized(Vec3{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1});
    return {o.WorldPosition(), Normalized(o.WorldRotation() * dir)};
}

std::optional<PlaneHit> RaycastLocalPlane(const Object& object, const Ray& ray) {
    // Points map affinely into local space, so the ray's parameter stays its world distance.
    Vec3 o = object.InverseTransformPoint(ray.origin);
    Vec3 d = object.InverseTransformPoint(ray.origin + ray.direction) - o;
    if (std::fabs(d.z) < 1e-12f) return std::nullopt;
    // Solves for local z = 0: an origin at z = 5 with d.z = -0.5 gives t = 10.
    float t = -o.z / d.z;
    // A plane behind the origin, or one the origin lies on, is no hit.
    if (t <= 0) return std::nullopt;
    return PlaneHit{t, o + d * t};
}

}  // namespace engine
