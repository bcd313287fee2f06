/*
 * Animates one capture over a board that has already changed. Play builds a new object and hands
 * it everything the effect needs; Sweep has by then turned the captured rectangles into pieces
 * with their own start times. From there Update only advances the elapsed time and destroys the
 * object at the end, while Draw works out each frame from that time alone and changes no state.
 * The pieces are drawn first and the gain text last, so the text lies on top.
 */
#include "game/board/CaptureFlash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextStyle.h"
#include "game/board/MyGrid.h"
#include "game/state/ConfigReader.h"

using namespace engine;
using namespace config_limits;

CaptureFlashConfig CaptureFlashConfig::Read(const ConfigReader& c) {
    CaptureFlashConfig f;
    f.sortingOrder = c.Int("sortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
    f.cover = c.Colour("cover");
    f.tint = c.Colour("tint");
    f.sweepSeconds = c.FloatAtLeast("sweepSeconds", 0.f, 0.45f);
    f.fadeSeconds = c.FloatAbove("fadeSeconds", 0.f, 0.45f);
    f.maxPieces = c.IntAtLeast("maxPieces", 1, 1 << 16);
    f.pieceCells = c.IntAtLeast("pieceCells", 1, kMaxBoardSide);
    const ConfigReader text = c.Object("gainText");
    f.textSize = text.FloatAbove("fontSize", 0.f, kMaxFontSize);
    f.textRise = text.FloatAtLeast("rise", 0.f, kMaxScreenUnits);
    f.textCellsAbove = text.Float("cellsAbove", -kMaxBoardSide, kMaxBoardSide);
    f.textColor = text.Colour("color");
    f.textShadow = text.Colour("shadowColor");
    f.textSeconds = text.FloatAbove("seconds", 0.f, 3.f);
    return f;
}

// The last piece lights at sweepSeconds and still needs its whole fade, hence the sum. With the
// default values this is max(0.12 + 0.18, 0.8) = 0.8, so the text decides.
float CaptureFlashConfig::Duration() const {
    return std::max(sweepSeconds + fadeSeconds, textSeconds);
}

namespace {

// How far cell `c` is from rectangle `r`, in cells (0 inside it).
float Distance(IntRect r, Int2 c) {
    // At most one of the outer terms is positive. For columns 4 to 6 (x 4, width 3), column 9
    // gives 3, column 2 gives 2 and column 5 gives 0.
    const int dx = std::max({r.x - c.x, 0, c.x - (r.x + r.width - 1)});
    const int dy = std::max({r.y - c.y, 0, c.y - (r.y + r.height - 1)});
    return std::sqrt(float(dx * dx + dy * dy));
}

// Rounds up, so a partial piece counts: 13 cells at side 6 make 3.
int PiecesAlong(int cells, int side) { return (cells + side - 1) / side; }

}  // namespace

std::vector<CaptureFlash::Piece> CaptureFlash::Sweep(const std::vector<IntRect>& captured,
                                                     Int2 origin,
                                                     const CaptureFlashConfig& config) {
    // The side is a divisor and a loop step below, so zero would divide by zero or never advance.
    const int side = std::max(config.pieceCells, 1);
    const std::size_t cap = std::size_t(std::max(config.maxPieces, 1));
    // Counted before cutting, so that the choice between cut and whole rectangles holds for the
    // entire capture.
    std::size_t cut = 0;
    for (const IntRect& r : captured)
        cut += std::size_t(PiecesAlong(r.width, side)) * std::size_t(PiecesAlong(r.height, side));
    std::vector<Piece> pieces;
    if (cut <= cap) {
        pieces.reserve(cut);
        // The last piece of a row or column takes what is left: a width of 13 at side 6 gives 6, 6
        // and 1.
        for (const IntRect& r : captured)
            for (int y = r.y; y < r.y + r.height; y += side)
                for (int x = r.x; x < r.x + r.width; x += side)
                    pieces.push_back({{x, y, std::min(side, r.x + r.width - x),
                                       std::min(side, r.y + r.height - y)}});
    } else {
        for (const IntRect& r : captured) pieces.push_back({r});
    }
    std::vector<float> far(pieces.size());
    float farthest = 0.f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        far[i] = Distance(pieces[i].cells, origin);
        farthest = std::max(farthest, far[i]);
    }
    // Scaling by the farthest distance makes a small and a large capture sweep in the same time:
    // distances 0, 5 and 10 over 0.12 s give 0, 0.06 and 0.12. If every piece touches the origin,
    // all light at once.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i].delay = farthest > 0.f ? config.sweepSeconds * far[i] / farthest : 0.f;
    // Must come before the resize, which drops from the end and so keeps the nearest pieces.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.delay < b.delay; });
    // Past the cap the farthest pieces join into the cover's own rectangles already; what is
    // still over it is left undrawn rather than cost a long frame.
    if (pieces.size() > cap) pieces.resize(cap);
    return pieces;
}

std::string CaptureFlash::GainText(float before, float after) {
    const float gain = after - before;
    // Written as a negation so that a NaN gain also gives no text.
    if (!(gain > 0.f)) return {};
    char buf[32];
    // A tiny gain is raised to 0.1 so that it never reads "+0.0%". From one percent up, the whole
    // parts are subtracted: 12.9 to 15.1 reads "+3%", although the gain is 2.2.
    if (gain < 1.f)
        std::snprintf(buf, sizeof buf, "+%.1f%%", double(std::max(gain, 0.1f)));
    else
        std::snprintf(buf, sizeof buf, "+%d%%", int(after) - int(before));
    return buf;
}

CaptureFlash& CaptureFlash::Play(const MyGrid& board, const CaptureFlashConfig& config,
                                 const std::vector<IntRect>& captured, Int2 origin,
                                 std::string gain, Vec2 heroAt) {
    GameObject& o = board.runtime().CreateObject("CaptureFlash");
    return o.AddComponent<CaptureFlash>([&](CaptureFlash& f) {
        f.sortingOrder = config.sortingOrder;
        // The settings and the position of cell (0, 0) are kept in the flash, so drawing does not
        // go back to the board.
        f.m_config = config;
        f.m_pieces = Sweep(captured, origin, config);
        f.m_text = std::move(gain);
        f.m_textAt = heroAt;
        f.m_cellZero = board.InitialPosition();
    });
}

void CaptureFlash::Update() {
    m_elapsed += runtime().Clock().UnscaledDeltaTime();
    if (m_elapsed >= m_config.Duration()) runtime().Destroy(gameObject());
}

void CaptureFlash::Draw(Renderer& renderer, const CameraView& view) {
    const float t = m_elapsed;
    const float fade = std::max(m_config.fadeSeconds, 1e-3f);
    for (const Piece& p : m_pieces) {
        const float lit = t - p.delay;
        if (lit >= fade) continue;  // revealed
        // Not reached yet: still the free ground's colour; reached: a quick flash over a
        // cover that dissolves, then a soft tail.
        const float k = lit < 0.f ? 1.f : 1.f - lit / fade;
        Color cover = m_config.cover, flash = m_config.tint;
        cover.a *= k;
        // The flash dies faster than the cover: halfway through the fade the cover has half its
        // alpha, the flash a quarter.
        flash.a *= lit < 0.f ? 0.f : k * k;
        // The top-left corner of the rectangle's top-left cell, and its far corner.
        const Vec2 a = view.WorldToScreen(
            m_cellZero + Vec2{float(p.cells.x) - 0.5f, 0.5f - float(p.cells.y)});
        // Rows count downwards while world y points up, hence the reversed sign: a piece at (2,
        // 3), 2 wide and 1 high, spans (1.5, -2.5) to (3.5, -3.5) from cell zero.
        const Vec2 b = view.WorldToScreen(
            m_cellZero + Vec2{float(p.cells.x + p.cells.width) - 0.5f,
                              0.5f - float(p.cells.y + p.cells.height)});
        // Whole pixels: neighbouring pieces meet without a seam or an overlap.
        const float x0 = std::round(a.x), y0 = std::round(a.y);
        // The size comes from the rounded corners, not from rounding the size: edges at 10.4, 20.6
        // and 30.8 become 10, 21 and 31, a shared edge landing on the same pixel for both pieces.
        const RectF r{x0, y0, std::round(b.x) - x0, std::round(b.y) - y0};
        renderer.FillRectScreen(r, cover);
        if (flash.a > 0.f) renderer.FillRectScreen(r, flash);
    }
    if (m_text.empty() || t >= m_config.textSeconds) return;
    const float u = t / m_config.textSeconds;
    const float scale = renderer.ViewportScale();
    TextStyle style;
    style.bold = true;
    style.size = m_config.textSize * scale;
    const Vec2 at = view.WorldToScreen(m_textAt + Vec2{0.f, m_config.textCellsAbove});
    // Fast at first, then slowing: halfway through its time the text has made 75% of its rise.
    const float rise = m_config.textRise * scale * (1.f - (1.f - u) * (1.f - u));
    // Opaque for the first 60% of its time, then fading evenly: at u = 0.8 half the alpha is left.
    const float alpha = u < 0.6f ? 1.f : 1.f - (u - 0.6f) / 0.4f;
    const RectF box{at.x - style.size * 4.f, at.y - rise - style.size, style.size * 8.f,
                    style.size * 2.f};
    Color shadow = m_config.textShadow, color = m_config.textColor;
    shadow.a *= alpha;
    color.a *= alpha;
    // At least one pixel, so the shadow still shows at small viewport scales.
    const float off = std::max(1.f, std::round(2.f * scale));
    renderer.DrawTextScreen(m_text, style, {box.x + off, box.y + off, box.w, box.h}, shadow);
    renderer.DrawTextScreen(m_text, style, box, color);
}

Bounds CaptureFlash::WorldBounds() const {
    return {m_textAt, {0.f, 0.f}};
}
