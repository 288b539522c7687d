/*
 * Plain value types with inline operators, and free functions that measure, blend and step between
 * them. Angles go in and out in degrees and become radians only around the trigonometric calls.
 * Rotations are quaternions: AngleAxis builds them, the product chains them, and Slerp and
 * RotateTowards move between them by way of Angle and Normalized. Interpolation factors aren't
 * clamped, so a t outside 0..1 extrapolates.
 */
#pragma once
// Small vector, quaternion and colour math used by the runtime, the UI and the app.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Component-wise product (scales).
    friend constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Exact comparison with no tolerance, so results of different calculations may differ in the
    // last bit.
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
    Vec3& operator+=(Vec3 b) { x += b.x; y += b.y; z += b.z; return *this; }
    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
inline Vec3 Normalized(Vec3 v) {
    float l = v.Length();
    // A vector too short to have a direction gives zero, which avoids dividing by zero.
    return l > 1e-12f ? v / l : Vec3{};
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Moves `current` towards `target` by at most `maxDelta`, landing exactly on the target.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.Length();
    // The second test covers a maxDelta below the distance when that distance is too small to
    // divide by.
    if (dist <= maxDelta || dist < 1e-12f) return target;
    return current + d / dist * maxDelta;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    // The axis may have any length but zero. A quaternion holds the half angle: 90 degrees about y
    // gives (0, 0.7071, 0, 0.7071).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        // The qualifier is needed, because inside Quat the plain name finds the member function,
        // which takes no argument.
        Vec3 n = engine::Normalized(axis);
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation by Euler angles in degrees, applied z, then x, then y (yaw last).
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
    }
    // The right-hand rotation is applied first, so a child's world rotation is parent * local.
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates without building a matrix; q must have unit length. For 90 degrees about y and v =
    // (0, 0, 1), t is (1.4142, 0, 0), v + t * w is (1, 0, 1) and the last cross product adds (0,
    // 0, -1), giving (1, 0, 0).
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = Cross(u, v) * 2.0f;
        return v + t * q.w + Cross(u, t);
    }
    // Dividing the conjugate by the squared length makes this right for lengths other than 1 too;
    // a quaternion near zero gives the identity.
    Quat Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n < 1e-20f) return {};
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quat Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-20f) return {};
        return {x / n, y / n, z / n, w / n};
    }
    // Yaw (rotation about the vertical axis) in degrees, 0..360.
    float EulerYaw() const {
        // The heading is where the forward axis +z ends up on the ground plane: (1, 0, 0) reads as
        // 90 degrees, (-1, 0, 0) as 270.
        Vec3 f = (*this) * Vec3{0, 0, 1};
        float yaw = std::atan2(f.x, f.z) * kRadToDeg;
        return yaw < 0 ? yaw + 360.0f : yaw;
    }
};

inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Angle between two rotations in degrees (0..180).
inline float Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value. Rounding can push the dot product
    // just over 1, where acos would give NaN.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

// Spherical interpolation along the shortest arc.
inline Quat Slerp(Quat a, Quat b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    float d = Dot(a, b);
    // Of the two signs that stand for b's rotation, this takes the one nearer to a; otherwise the
    // blend would go the long way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Here th is below about 1.8 degrees and dividing by its sine loses precision, so a straight
    // blend brought back to unit length stands in.
    if (d > 0.9995f) {
        return Quat{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)}.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Rotates `from` towards `to` by at most `maxDegrees` along the shortest arc.
inline Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-6f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return Slerp(from, to, maxDegrees / angle);
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// HSV to RGB; the hue wraps, so 1.25 is the same hue as 0.25.
Color HsvToRgb(float h, float s, float v, float alpha = 1.0f);

}  // namespace engine
