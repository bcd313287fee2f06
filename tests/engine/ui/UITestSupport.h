// A canvas on a headless runtime, with pointer and keyboard input fed through the Input
// module as SDL would deliver it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "support/Harness.h"
#include "support/SdlEvents.h"

namespace ui_test {

using namespace engine;

// Gives each test a fresh canvas and turns pointer, wheel, key and text actions into SDL events
// for the input module. Down, Up, MoveTo and Wheel only inject, so the test has to run a frame
// before expecting a reaction; Key, Type and Tap run their own. Pointer positions are screen
// pixels, equal to canvas units only while the canvas scale is 1.
class UIFixture : public ::testing::Test {
protected:
    // Has to stay the first member: the ones below are initialised from it in declaration order.
    testing_support::Headless h;
    Canvas& canvas = CreateCanvas(h.rt);
    Input& input = h.rt.Module<Input>();
    EventSystem& events = h.rt.Module<EventSystem>();

    // A box of `size` whose centre is `centre` (canvas units from the top-left) under `parent`.
    RectTransform& Box(GameObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        RectTransform& rt = CreateUIObject(parent, name);
        rt.Place({0.f, 0.f}, centre, size);
        // Has to follow Place, which leaves the pivot at the top-left for this anchor; now
        // `centre` names the middle.
        rt.pivot = {0.5f, 0.5f};
        return rt;
    }
    RectTransform& Box(const std::string& name, Vec2 centre, Vec2 size) {
        return Box(canvas.gameObject(), name, centre, size);
    }

    void Inject(const SDL_Event& e) { input.InjectEvent(e); }
    void Down(Vec2 p) { Inject(MouseButton(p, true)); }
    void Up(Vec2 p) { Inject(MouseButton(p, false)); }
    void MoveTo(Vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(p.x);
        e.motion.y = int(p.y);
        Inject(e);
    }
    void Wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = int(notches);
        // The whole-number field drops fractions: half a notch is 0 there and 0.5 here.
        e.wheel.preciseY = notches;
        Inject(e);
    }
    void Key(SDL_Scancode key) {
        // Both events go in before a frame runs, so press and release arrive together.
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = key;
            Inject(e);
        }
        h.Run(2);
    }
    void Type(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The zeroed event supplies the terminator, as the copy leaves the last byte alone; longer
        // text is cut.
        std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
        Inject(e);
        h.Run(1);
    }
    // A press and a release at `down` and `up`, a frame apart, moving in between.
    void Tap(Vec2 down, Vec2 up) {
        MoveTo(down);
        Down(down);
        h.Run(1);
        if (up != down) {
            MoveTo(up);
            h.Run(1);
        }
        Up(up);
        h.Run(1);
    }
    void Tap(Vec2 at) { Tap(at, at); }

    static SDL_Event MouseButton(Vec2 p, bool down) {
        return testing_support::MouseButton(int(p.x), int(p.y), down);
    }
};

inline void ExpectRect(const RectF& got, const RectF& want, float tolerance = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.w, want.w, tolerance);
    EXPECT_NEAR(got.h, want.h, tolerance);
}

}  // namespace ui_test
