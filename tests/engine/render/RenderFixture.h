// A headless renderer on a fresh runtime, with helpers to make one-colour SVG files, a camera
// and objects, and to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "support/Harness.h"

namespace render_test {

using namespace engine;

class RenderFixture : public ::testing::Test {
protected:
    testing_support::Headless h;
    testing_support::TempDir tmp;
    Renderer& renderer = h.rt.Module<Renderer>();

    void Open(int width = 1280, int height = 720) {
        RenderOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        ASSERT_TRUE(renderer.Open(o));
    }

    Camera& MakeCamera(float orthographicSize, Vec2 at = {}, Color background = {0, 0, 1, 1}) {
        GameObject& o = h.rt.CreateObject("Main Camera");
        o.transform.SetPosition({at.x, at.y, -10.f});
        return o.AddComponent<Camera>([&](Camera& c) {
            c.orthographicSize = orthographicSize;
            c.backgroundColor = background;
        });
    }

    // A `w` x `h` SVG filled with one colour ("#RRGGBB"), at `opacity`. With `faintCorner`
    // its top left pixel is a shade more transparent: it looks the same, but is not one
    // colour, so it is rasterised at the size it is drawn like any picture with detail.
    std::string WriteSvg(const std::string& name, const std::string& fill, int w = 32,
                         int h = 32, float opacity = 1.f, bool faintCorner = false) {
        std::string path = tmp.File(name + ".svg");
        std::ofstream out(path);
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w
            << "\" height=\"" << h << "\" fill=\"" << fill << "\" fill-opacity=\"" << opacity
            << "\"/>";
        if (faintCorner) out << "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#FFFFFF\" fill-opacity=\"0.02\"/>";
        out << "</svg>";
        return path;
    }

    SpritePtr OneColourSprite(const std::string& name, const std::string& fill, Vec2 size = {1, 1},
                              Vec2 pivot = {0.5f, 0.5f}, float opacity = 1.f) {
        Sprite::Definition d;
        d.name = name;
        d.file = WriteSvg(name, fill, 32, 32, opacity);
        d.size = size;
        d.pivot = pivot;
        return Sprite::Create(d);
    }
    // As OneColourSprite, with a faint corner (see WriteSvg): for tests of how large pictures
    // are rasterised.
    SpritePtr DetailedSprite(const std::string& name, const std::string& fill, Vec2 size = {1, 1}) {
        Sprite::Definition d;
        d.name = name;
        d.file = WriteSvg(name, fill, 32, 32, 1.f, true);
        d.size = size;
        return Sprite::Create(d);
    }

    Color Pixel(Vec2 screen) { return renderer.ReadPixel(int(screen.x), int(screen.y)); }
};

// Colours compared in 8-bit steps, with a small tolerance for filtering and rounding.
inline ::testing::AssertionResult Near(Color got, Color want, float tolerance = 6.f / 255.f) {
    auto off = [&](float a, float b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure()
               << "got (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255 << ", "
               << got.a * 255 << ") want (" << want.r * 255 << ", " << want.g * 255 << ", "
               << want.b * 255 << ", " << want.a * 255 << ")";
    return ::testing::AssertionSuccess();
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

}  // namespace render_test
