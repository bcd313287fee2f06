// What the platform alone charges for a frame, without the game: the floor under the frame
// benchmark's figures. Plain SDL in a 1280x720 window with the accelerated renderer (needs
// DISPLAY; under Xvfb set SDL_RENDER_VSYNC=0, and Mesa draws on the CPU).
//
// "OneCopy" is a steady play frame reduced to its core: one full-window copy of a texture
// (unblended, unfiltered, as the backdrop is copied) and the present. "SampledPass" first
// draws into that texture, as a backdrop redraw does before the copy: "Pixel" draws one 8x8
// fill (what any redraw costs, however little it draws), "Board" copies a board-sized block
// into it (what a whole board of tiles copied from a layer costs), "TwoDrawn" copies the two
// halves of the board from two textures that were themselves drawn (render targets) and
// "TwoPlain" from two plain ones (uploaded pixels): Mesa's CPU renderer waits in the first
// case and not in the second, which is why the tile map keeps its layers in plain textures.
// "UnsampledPass" draws the 8x8 fill into another texture the frame does not show.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The game's board at this window size: 887x532 pixels.
constexpr SDL_Rect kBoard{197, 48, 887, 532};

enum class Pass { None, Pixel, Board, TwoDrawn, TwoPlain, Unsampled };

class Window {
public:
    bool Open() {
        if (!(std::getenv("DISPLAY") && *std::getenv("DISPLAY"))) return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        m_window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                    kHeight, SDL_WINDOW_OPENGL);
        if (m_window) m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        if (!m_sdl) return false;
        m_shown = Target(kWidth, kHeight);
        m_hidden = Target(kWidth, kHeight);
        m_layer = Target(kBoard.w, kBoard.h);
        m_drawn = Target(kBoard.w, kBoard.h);
        m_plain[0] = Plain(kBoard.w, kBoard.h, 0xff336699u);
        m_plain[1] = Plain(kBoard.w, kBoard.h, 0xff996633u);
        return m_shown && m_hidden && m_layer && m_drawn && m_plain[0] && m_plain[1];
    }
    ~Window() {
        for (SDL_Texture* t : {m_shown, m_hidden, m_layer, m_drawn, m_plain[0], m_plain[1]})
            if (t) SDL_DestroyTexture(t);
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Frame(Pass pass) {
        const SDL_Rect pixel{0, 0, 8, 8};
        if (pass == Pass::Pixel || pass == Pass::Unsampled) {
            SDL_SetRenderTarget(m_sdl, pass == Pass::Pixel ? m_shown : m_hidden);
            SDL_SetRenderDrawColor(m_sdl, Uint8(m_frames), 90, 60, 255);
            SDL_RenderFillRect(m_sdl, &pixel);
        } else if (pass == Pass::Board) {
            SDL_SetRenderTarget(m_sdl, m_shown);
            const SDL_Rect whole{0, 0, kBoard.w, kBoard.h};
            SDL_RenderCopy(m_sdl, m_layer, &whole, &kBoard);
        } else if (pass == Pass::TwoDrawn || pass == Pass::TwoPlain) {
            SDL_SetRenderTarget(m_sdl, m_shown);
            SDL_Texture* first = pass == Pass::TwoDrawn ? m_layer : m_plain[0];
            SDL_Texture* second = pass == Pass::TwoDrawn ? m_drawn : m_plain[1];
            const int half = kBoard.h / 2;
            const SDL_Rect top{0, 0, kBoard.w, half}, bottom{0, half, kBoard.w, kBoard.h - half};
            const SDL_Rect topTo{kBoard.x, kBoard.y, kBoard.w, half};
            const SDL_Rect bottomTo{kBoard.x, kBoard.y + half, kBoard.w, kBoard.h - half};
            SDL_RenderCopy(m_sdl, first, &top, &topTo);
            SDL_RenderCopy(m_sdl, second, &bottom, &bottomTo);
        }
        SDL_SetRenderTarget(m_sdl, nullptr);
        SDL_RenderCopy(m_sdl, m_shown, nullptr, nullptr);
        SDL_RenderPresent(m_sdl);
        ++m_frames;
    }

private:
    SDL_Texture* Target(int w, int h) {
        SDL_Texture* t =
            SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_SetRenderTarget(m_sdl, t);
        SDL_SetRenderDrawColor(m_sdl, 40, 80, 120, 255);
        SDL_RenderClear(m_sdl);
        SDL_SetRenderTarget(m_sdl, nullptr);
        return t;
    }

    SDL_Texture* Plain(int w, int h, Uint32 argb) {
        SDL_Texture* t =
            SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        std::vector<Uint32> pixels(size_t(w) * size_t(h), argb);
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    SDL_Texture *m_shown = nullptr, *m_hidden = nullptr, *m_layer = nullptr, *m_drawn = nullptr;
    SDL_Texture* m_plain[2] = {nullptr, nullptr};
    std::uint64_t m_frames = 0;
};

void BM_Floor(benchmark::State& state, Pass pass) {
    Window window;
    if (!window.Open()) {
        state.SkipWithError("no window with the accelerated renderer (set DISPLAY, e.g. Xvfb)");
        return;
    }
    for (int i = 0; i < 30; ++i) window.Frame(pass);  // programs made, caches warm
    for (auto _ : state) window.Frame(pass);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Floor, OneCopy, Pass::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor, SampledPass_Pixel, Pass::Pixel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor, SampledPass_Board, Pass::Board)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor, SampledPass_TwoDrawn, Pass::TwoDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor, SampledPass_TwoPlain, Pass::TwoPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Floor, UnsampledPass_Pixel, Pass::Unsampled)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
