#pragma once
// The perspective camera of the 3D scene (the 3D windows, the decorative figures). It looks
// along its object's +z axis with +y up and +x to the right; its screen is the canvas
// (1920 x 1080 units, origin bottom left).

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 At(float t) const { return origin + direction * t; }
};

class Camera : public Component {
public:
    // The screen's main camera: the first camera made, until another is made main.
    static Camera* Main(Runtime& rt);
    void MakeMain();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return nearClip_; }
    float FarClip() const { return farClip_; }
    void SetClipPlanes(float nearClip, float farClip) { nearClip_ = nearClip; farClip_ = farClip; }
    // Width over height of the screen (the canvas).
    float Aspect() const;

    // x and y in canvas units, z the depth in world units along the view axis (negative
    // behind the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point at depth `screen.z` under the canvas point (screen.x, screen.y).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float fieldOfView_ = 60;
    float nearClip_ = 0.3f;
    float farClip_ = 1000;
};

// Where a ray meets the plane z = 0 of an object's local space, in front of the ray's origin:
// the ray's distance and the local point.
struct PlaneHit {
    float distance;
    Vec3 local;
};
std::optional<PlaneHit> RaycastLocalPlane(const Object& object, const Ray& ray);

}  // namespace engine
