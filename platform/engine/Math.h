/*
 * Supplies small value types whose operations return new values, apart from the compound
 * assignments, which go through the matching binary operator. Interpolation is written once per
 * type as LerpUnclamped, and Lerp clamps t to 0..1 before calling it. Transforms start in TRS,
 * which packs translation, rotation and scale into one matrix; operator* chains matrices,
 * MultiplyPoint and MultiplyVector apply them, and InverseAffine undoes them. No mutable state is
 * shared, so calls need no particular order.
 */
#pragma once
// Value types shared by the engine, physics, render, tween and UI: Vector2, Vector3, Color
// (RGBA floats, 0..1), Rect (x, y = minimum corner), Matrix4x4 (affine, column vectors) and the
// scalar helpers of Mathf. Angles at this API are degrees; rotations are Euler angles
// (x, y, z) applied z first, then x, then y. Everything is constexpr-friendly plain data; no
// call throws. Normalising a (near) zero vector gives zero.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Length at or below which Normalized returns zero instead of dividing.
inline constexpr float Epsilon = 1e-5f;

// The lower bound is tested first, so with lo > hi a value below lo still gives lo. NaN fails both
// comparisons and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Extrapolates when t is outside 0..1: a = 10, b = 20, t = 1.5 gives 25. At t = 1 rounding can
// leave the result slightly off b when the two differ much in size.
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// 0 when a == b (no division by zero).
constexpr float InverseLerp(float a, float b, float v) {
    // The bounds may be in descending order: a = 10, b = 0, v = 8 gives -2 / -10 = 0.2.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
constexpr float Sign(float v) {
    // Zero counts as positive, so the result is never 0 when used as a factor; SignedAngle relies
    // on this for opposite directions.
    return v >= 0.0f ? 1.0f : -1.0f;
}
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger operand but never falls below about 9.5e-7, so
    // values near zero can still match. A gap of 0.0005 passes at 1000 and fails at 1.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Snapping to the target within the last step prevents overshoot and swinging around it. A
    // negative maxDelta fails this test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// t wrapped into [0, length).
inline float Repeat(float t, float length) {
    // floor rounds towards minus infinity, so negative input wraps upwards too: t = -30 with
    // length 360 gives -30 + 360 = 330. length must not be 0.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Past half a turn the other way round is shorter: from 10 to 350 gives 340, then -20; from
    // 350 to 10, -340 has already wrapped to 20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    // Compares exactly, component by component, so computed values that differ by rounding count
    // as unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are merely compared; the limit must then be squared as
    // well.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Dividing a tiny vector would blow rounding noise up into a full-length direction, and a
        // zero one would give NaN.
        return m > Mathf::Epsilon ? *this / m : Zero();
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return a + (b - a) * t;
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // The second test guards the division below: a negative maxDelta never satisfies the
        // first, not even at distance 0.
        if (m <= maxDelta || m == 0.0f) return target;
        // d / m is the unit direction. From (0, 0) to (3, 4) with maxDelta 2, m is 5 and the
        // result is (1.2, 1.6).
        return current + d / m * maxDelta;
    }
    // Unsigned angle in degrees between two directions (0 when either is zero).
    static float Angle(Vector2 from, Vector2 to) {
        float den = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (den < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN,
        // hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / den, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, counter-clockwise positive.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // This is the z of the 3D cross product: (1, 0) to (0, 1) gives 1 and so +90. Exactly
        // opposite directions give 0 and so +180.
        float s = from.x * to.y - from.y * to.x;
        return Angle(from, to) * Mathf::Sign(s);
    }
};
// A member operator needs the vector on the left; this overload allows the scalar there.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Widening from 2D keeps z = 0; narrowing drops z (both implicit, as 2D code mixes them).
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > Mathf::Epsilon ? *this / m : Zero();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The result is perpendicular to both inputs and the order sets its sign: Right with Up gives
    // Forward, Up with Right gives Back. Parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return a + (b - a) * t;
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // z counts towards the distance, so two points that coincide in 2D may still be steps
        // apart.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
};
constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Color {
    // Alpha defaults to 1, so a default Color is opaque black and not Clear().
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Green and blue are 235/255 and 4/255, so this does not equal FromBytes(255, 255, 0).
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // From 8-bit channels (0..255).
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Channel as 0..255, clamped and rounded.
    static constexpr std::uint8_t ToByte(float c) {
        // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
        // Clamping comes first because converting a float outside the byte range is undefined.
        return static_cast<std::uint8_t>(Mathf::Clamp01(c) * 255.0f + 0.5f);
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Channels must stay unclamped here: LerpUnclamped needs the negative difference when a
    // channel falls from x to y.
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the colour; WithAlpha can restore it afterwards.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        // The corners are not sorted. With xmin above xmax the width is negative, and Contains is
        // then false for every point.
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Minimum edges inclusive, maximum edges exclusive.
    constexpr bool Contains(Vector2 p) const {
        // A point on the shared border of two adjoining rects belongs to just one: with width 2
        // and starts at 0 and 2, x = 2 falls in the second.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons mean that rects which merely touch do not overlap, such as x ranges
        // 0..2 and 2..3.
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Affine 4x4 matrix, column vectors: p' = M * p. m[row][col].
struct Matrix4x4 {
    // Starting as the identity lets TRS and InverseAffine fill just the upper three rows and leave
    // the bottom row at 0, 0, 0, 1.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 Identity() { return {}; }
    // Translation * Rotation(Euler degrees, z then x then y) * Scale.
    static Matrix4x4 TRS(Vector3 t, Vector3 eulerDegrees, Vector3 s);

    // In A * B, B acts on a point first and A second, so a parent's matrix goes on the left of its
    // child's.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] +
                            m[i][3] * o.m[3][j];
        return r;
    }
    // Adds the translation column and ignores the bottom row, so there is no perspective divide.
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // Leaves out the translation, as directions and offsets turn and scale but have no place. The
    // result is not normalised.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // General affine inverse; a singular matrix (zero scale) gives the identity.
    Matrix4x4 InverseAffine() const;
};

inline Matrix4x4 Matrix4x4::TRS(Vector3 t, Vector3 e, Vector3 s) {
    float cx = std::cos(e.x * Mathf::Deg2Rad), sx = std::sin(e.x * Mathf::Deg2Rad);
    float cy = std::cos(e.y * Mathf::Deg2Rad), sy = std::sin(e.y * Mathf::Deg2Rad);
    float cz = std::cos(e.z * Mathf::Deg2Rad), sz = std::sin(e.z * Mathf::Deg2Rad);
    // R = Ry * Rx * Rz (z applied first).
    float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    // With x and y at 0 this is a plain turn about z: for z = 90, r00 is 0 and r10 is 1, so (1, 0,
    // 0) lands on (0, 1, 0).
    float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Matrix4x4 r;
    // Scale multiplies columns, not rows, so it acts along the object's own axes before the
    // rotation.
    r.m[0][0] = r00 * s.x, r.m[0][1] = r01 * s.y, r.m[0][2] = r02 * s.z, r.m[0][3] = t.x;
    r.m[1][0] = r10 * s.x, r.m[1][1] = r11 * s.y, r.m[1][2] = r12 * s.z, r.m[1][3] = t.y;
    r.m[2][0] = r20 * s.x, r.m[2][1] = r21 * s.y, r.m[2][2] = r22 * s.z, r.m[2][3] = t.z;
    return r;
}

inline Matrix4x4 Matrix4x4::InverseAffine() const {
    const auto& a = m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // Very small scales end here too: 1e-7 on all three axes gives a determinant of about 1e-21.
    if (std::fabs(det) < 1e-20f) return Identity();
    float id = 1.0f / det;
    Matrix4x4 r;
    // The inverse of the 3x3 part is its transposed cofactors over the determinant; the swapped
    // indices below are that transpose.
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * id;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * id;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * id;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * id;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * id;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * id;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * id;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * id;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * id;
    // Undoing p' = A * p + t gives p = inv(A) * p' - inv(A) * t, so the 3x3 part must be finished
    // first. Scale 2 with t.x = 4 gives -(0.5 * 4) = -2, and 6 maps back to 3 - 2 = 1.
    for (int i = 0; i < 3; ++i)
        r.m[i][3] = -(r.m[i][0] * a[0][3] + r.m[i][1] * a[1][3] + r.m[i][2] * a[2][3]);
    return r;
}

}  // namespace Platform
