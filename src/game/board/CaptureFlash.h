// The moment of a capture: the ground just captured is revealed in a sweep out from the hero's
// end of the trail (each piece keeps the free ground's colour until the sweep reaches it, then
// flashes bright and fades to the captured look), and a "+N%" rises from the hero. Only the drawing animates: the board has changed before the flash starts, and
// nothing waits for it. It runs on real time, so it ends on schedule under a pausing dialog too
// (a capture that completes a level opens one), and its object destroys itself at the end.
//
// The flash is drawn per rectangle of the captured cells' rectangle cover, large rectangles cut
// into square pieces while the count stays under a cap, so a capture of half a large board
// draws a bounded number of quads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

class ConfigReader;
class MyGrid;

struct CaptureFlashConfig {
    int sortingOrder = 5;          // above the board, under power-ups, enemies and the hero
    engine::Color cover;           // the free ground's colour, over a piece not yet revealed
    engine::Color tint;            // the flash at its brightest (alpha included)
    float sweepSeconds = 0.12f;    // from the first piece lighting up to the last
    float fadeSeconds = 0.18f;     // each piece's fade once lit
    int maxPieces = 512;           // the most quads one capture draws
    int pieceCells = 6;            // pieces at most this many cells on a side, while under the cap
    // The "+N%": its size and rise in interface units, its start above the hero's centre in
    // cells, its colours and how long it shows.
    float textSize = 34.f;
    float textRise = 48.f;
    float textCellsAbove = 1.2f;
    engine::Color textColor;
    engine::Color textShadow;
    float textSeconds = 0.8f;

    static CaptureFlashConfig Read(const ConfigReader& c);
    // The longest the effect lasts.
    float Duration() const;
};

class CaptureFlash : public engine::Drawable {
public:
    // One lit rectangle of cells and when it lights up, in seconds after the capture.
    struct Piece {
        engine::IntRect cells;
        float delay = 0.f;
    };

    // Starts the effect of a capture on `board`: `captured` marks every cell the capture turned
    // (the trail included), `origin` is the trail cell nearest the hero, `gain` the text shown
    // at world point `heroAt` (empty: no text). Answers the flash, on an object of its own.
    static CaptureFlash& Play(const MyGrid& board, const CaptureFlashConfig& config,
                              const std::vector<engine::IntRect>& captured, engine::Int2 origin,
                              std::string gain, engine::Vec2 heroAt);
    // The pieces of a capture's rectangles: cut while the count allows, each lit by its
    // distance from `origin`, nearest first.
    static std::vector<Piece> Sweep(const std::vector<engine::IntRect>& captured,
                                    engine::Int2 origin, const CaptureFlashConfig& config);
    // What the "+N%" reads for a progress from `before` to `after` percent: the HUD's jump
    // ("+12%"), or under one percent the gain to a tenth ("+0.4%"); empty for no gain.
    static std::string GainText(float before, float after);

    const std::vector<Piece>& Pieces() const { return m_pieces; }
    const std::string& Text() const { return m_text; }

    void Update() override;
    void Draw(engine::Renderer& renderer, const engine::CameraView& view) override;
    engine::Bounds WorldBounds() const override;

private:
    CaptureFlashConfig m_config;
    std::vector<Piece> m_pieces;
    std::string m_text;
    engine::Vec2 m_textAt;
    engine::Vec2 m_cellZero;  // the world centre of cell (0, 0)
    float m_elapsed = 0.f;
};
