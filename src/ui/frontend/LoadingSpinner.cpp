/*
 * Makes a ring of still images look like a turning one by changing their alpha alone. The head is
 * an index: Update lights its piece, starts that piece's fade and steps the index on, while the
 * tweener does the dimming. Both OnEnable and BuildPieces lead to ApplyInitialTransparency, which
 * sets the mid-spin look.
 */
#include "ui/frontend/LoadingSpinner.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweener.h"
#include "engine/ui/UIImage.h"

using namespace engine;

void LoadingSpinner::OnEnable() {
    m_spinTimeAcc = kMaxFloat;  // the head moves at the first frame
    m_focusPieceIdx = 0;
    // Before Start has built the pieces there is nothing to set, and BuildPieces does it itself.
    if (!m_listPiecesImage.empty()) ApplyInitialTransparency();
}

void LoadingSpinner::Start() {
    BuildPieces();
}

void LoadingSpinner::BuildPieces() {
    Runtime& rt = runtime();
    for (GameObject* child : gameObject().Children()) rt.Destroy(*child);
    m_listPiecesImage.clear();
    if (!m_piecePrefab) {
        Log::Error("LoadingSpinner on " + gameObject().Name() + " has no piece prefab");
        return;
    }
    const int n = m_piecesAmount;
    const float step = n > 0 ? 2.f * std::numbers::pi_v<float> / float(n) : 0.f;
    float a = 0.f;
    for (int i = 0; i < n; ++i, a += step) {
        GameObject& piece = rt.Instantiate(m_piecePrefab, {}, &gameObject(),
                                           gameObject().Name() + "Piece" + std::to_string(i));
        UIImage* image = piece.GetComponent<UIImage>();
        if (!image) {
            Log::Error("LoadingSpinner on " + gameObject().Name() +
                       ": the piece prefab carries no image");
            rt.Destroy(piece);
            continue;
        }
        // Interface space runs y down: the top of the ring is at -radius, and a clockwise
        // turn on the screen is a negative (counter-clockwise) rotation.
        RectTransform& rect = image->rectTransform();
        // Angle 0 gives (0, -radius), the top; a quarter turn gives (radius, 0), the right side,
        // with a rotation of -90 degrees.
        rect.anchoredPosition = Vec2{std::sin(a), -std::cos(a)} * m_radius;
        rect.localRotation = a * -180.f / std::numbers::pi_v<float>;
        image->color = m_color;
        m_listPiecesImage.emplace_back(image);
    }
    ApplyInitialTransparency();
}

void LoadingSpinner::ApplyInitialTransparency() {
    const int n = int(m_listPiecesImage.size());
    for (int i = 0; i < n; ++i) {
        UIImage* piece = m_listPiecesImage[size_t(i)].Get();
        if (!piece) continue;
        // With 8 pieces, piece 6 starts at 0.75 and fades over 6 spin times, the time the head
        // needs to reach it. Piece 0 stays at full alpha because Update takes it as the first
        // head.
        piece->SetAlpha(i == 0 ? 1.f : float(i) / float(n));
        if (i != 0) FadeOut(*piece, m_spinTime * float(i));
    }
}

void LoadingSpinner::Update() {
    const int n = int(m_listPiecesImage.size());
    if (n > 0 && m_spinTimeAcc >= m_spinTime) {
        if (UIImage* head = m_listPiecesImage[size_t(m_focusPieceIdx)].Get()) {
            head->SetAlpha(1.f);
            FadeOut(*head, m_spinTime * float(n));
        }
        m_focusPieceIdx = (m_focusPieceIdx + 1) % n;
        // Set to 0 instead of lowered by m_spinTime, as the huge starting value would otherwise
        // stay due at each frame.
        m_spinTimeAcc = 0.f;
    }
    m_spinTimeAcc += Time().DeltaTime();
}

void LoadingSpinner::FadeOut(UIImage& piece, float duration) {
    runtime().Module<Tweener>().FadeAlpha(piece, 0.f, duration).SetEase(m_fadeEase);
}
