// A ring of pieces with a bright head that runs clockwise around it, one piece every
// `m_spinTime` seconds of scaled time, while the pieces behind it fade out over one full turn.
//
// The pieces are built once, when the spinner first runs, as children cloned from
// `m_piecePrefab` (any children the spinner had are destroyed first). Each activation starts
// the head again at the top piece, with the pieces behind it as they look in mid-spin: the
// piece that was the head k steps ago is at alpha 1 - k / n.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ease.h"

namespace engine {
class UIImage;
}

class LoadingSpinner : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    // Builds one piece: an interface object with an image (its RectTransform gives the size).
    engine::Prefab m_piecePrefab;
    // Number of pieces, n.
    int m_piecesAmount = 8;
    // Distance of the pieces' centres from the spinner's centre, in the spinner's own units.
    float m_radius = 40.f;
    // Colour given to every piece; the alpha is the spinner's to drive.
    engine::Color m_color = engine::Color::White();
    // Seconds of scaled time for the head to move on by one piece.
    float m_spinTime = 0.1f;
    // Curve of every fade.
    engine::Ease m_fadeEase = engine::Ease::Linear;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // The pieces' images, index 0 at the top, then clockwise.
    const std::vector<engine::Ref<engine::UIImage>>& Pieces() const { return m_listPiecesImage; }
    // The piece that becomes the head next.
    int FocusPieceIndex() const { return m_focusPieceIdx; }

private:
    void BuildPieces();
    void ApplyInitialTransparency();
    void FadeOut(engine::UIImage& piece, float duration);

    std::vector<engine::Ref<engine::UIImage>> m_listPiecesImage;
    float m_spinTimeAcc = 0.f;
    int m_focusPieceIdx = 0;
};
