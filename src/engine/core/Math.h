// Value types of positions, directions, cells, cell and screen rectangles, colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // The unit vector of this direction; the zero vector stays zero.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Zero() { return {0.f, 0.f}; }
    static constexpr Vec2 Left() { return {-1.f, 0.f}; }
    static constexpr Vec2 Right() { return {1.f, 0.f}; }
    static constexpr Vec2 Up() { return {0.f, 1.f}; }
    static constexpr Vec2 Down() { return {0.f, -1.f}; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}  // NOLINT: implicit like the engine's

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// A cell or an integer vector: x is the column, y the row of a grid.
struct Int2 {
    int x = 0;
    int y = 0;

    constexpr Int2() = default;
    constexpr Int2(int x_, int y_) : x(x_), y(y_) {}
    constexpr Int2 operator+(Int2 o) const { return {x + o.x, y + o.y}; }
    constexpr Int2 operator-(Int2 o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Int2&) const = default;
    constexpr auto operator<=>(const Int2&) const = default;
};

// A rectangle of cells or of whole pixels: x, y at its top-left corner, width to the right,
// height downward.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr IntRect() = default;
    constexpr IntRect(int x_, int y_, int w_, int h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const IntRect&) const = default;
    constexpr int Area() const { return width * height; }
    constexpr bool Contains(Int2 c) const {
        return c.x >= x && c.x < x + width && c.y >= y && c.y < y + height;
    }
};

// A rectangle on the screen or in interface space: x, y at its top-left corner, w to the
// right, h downward (render pixels unless said otherwise).
struct RectF {
    float x = 0.f;
    float y = 0.f;
    float w = 0.f;
    float h = 0.f;
    constexpr bool operator==(const RectF&) const = default;
};

struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    // Parses "#RRGGBB" or "#RRGGBBAA"; anything else answers white.
    static Color FromHex(const char* hex);
};

constexpr float kMaxFloat = 3.4028235e38f;  // "no timer running"

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The scale at which `size` (positive) just covers `box`, and at which it just fits in it,
// keeping its aspect.
inline float CoverScale(Vec2 size, Vec2 box) { return std::max(box.x / size.x, box.y / size.y); }
inline float FitScale(Vec2 size, Vec2 box) { return std::min(box.x / size.x, box.y / size.y); }
// Rounds halves to the even neighbour (std::nearbyint in the default rounding mode).
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace engine

template <>
struct std::hash<engine::Int2> {
    size_t operator()(const engine::Int2& v) const noexcept {
        return std::hash<int64_t>{}((int64_t(v.x) << 32) ^ uint32_t(v.y));
    }
};
