/*
 * Takes the finished run's figures once, shows them, posts the trophy score and resets the live
 * statistics. The texts are kept in m_shown, so a later enabling redraws them and neither posts
 * nor resets again. Figures and trophy must be read before the reset, which would wipe them.
 */
#include "ui/ingame/ViewResultDialog.h"

#include <cmath>
#include <cstdint>

#include "engine/log/Log.h"
#include "engine/ui/UIText.h"
#include "game/state/GameController.h"
#include "services/MyPlayGameServices.h"

using namespace engine;

namespace {

void Put(const Ref<UIText>& widget, const std::string& text) {
    if (UIText* t = widget.Get()) t->text = text;
}

}  // namespace

std::string ViewResultDialog::FormatPlayTime(float seconds) {
    // NaN, infinite and negative times count as 0.
    const double clamped = std::isfinite(seconds) && seconds > 0.f ? double(seconds) : 0.0;
    // Rounding to milliseconds first lets 59.9996 seconds show as 0H 1M 0S; after that, part
    // seconds are dropped.
    const auto ms = std::int64_t(std::llround(clamped * 1000.0));
    const std::int64_t s = ms / 1000;
    return std::to_string(s / 3600) + "H " + std::to_string(s / 60 % 60) + "M " +
           std::to_string(s % 60) + "S";
}

int ViewResultDialog::CalculateTrophy() const {
    const GameController* gc = GameController::Instance.Get();
    if (!gc) return 0;
    const GameplayStats& stats = gc->_GameplayStats();
    const float h = stats.IsHeroicMode() ? 1.0f : 0.5f;
    const float m = gc->IsFinalLevel() ? 1.5f : 1.0f;
    // Integer division: each full four count one, so 11 gives 2.
    const int bonus = (stats.CollectedPowerUps() + stats.KilledGhosts()) / 4;
    const float trophy =
        m * (1.5f * float(stats.LeftLives()) + h * float(stats.CompletedLevels())) + float(bonus);
    // The fraction is cut off. Heroic, final level, 2 lives, 10 levels and bonus 2 give 1.5 * (3 +
    // 10) + 2 = 21.5, so 21.
    return int(trophy);
}

void ViewResultDialog::ShowFigures(const Shown& shown) {
    Put(m_completedLevelsText, shown.levels);
    Put(m_playedTimeText, shown.time);
    Put(m_leftLivesText, shown.lives);
    Put(m_collectedPowerUpsText, shown.powerUps);
    Put(m_killedGhostsText, shown.ghosts);
    Put(m_trophyText, shown.trophy);
}

void ViewResultDialog::OnEnable() {
    if (m_shown) {
        ShowFigures(*m_shown);
        return;
    }
    GameController* gc = GameController::Instance.Get();
    // m_shown stays empty here, so the next enabling tries again.
    if (!gc) return;
    GameplayStats& stats = gc->_GameplayStats();
    const int trophy = CalculateTrophy();
    m_shown = Shown{std::to_string(stats.CompletedLevels()),
                    FormatPlayTime(stats.PlayedTimeInSecs()),
                    std::to_string(stats.LeftLives()),
                    std::to_string(stats.CollectedPowerUps()),
                    std::to_string(stats.KilledGhosts()),
                    std::to_string(trophy)};
    ShowFigures(*m_shown);
    if (MyPlayGameServices* services = MyPlayGameServices::Instance.Get())
        services->PostToLeaderboard(std::int64_t(trophy), [](bool ok) {
            Log::Info(std::string(kPostLogPrefix) + (ok ? "True" : "False"));
        });
    // The stored run was already cleared when the run ended; the HUD's lives follow the reset.
    stats.Reset();
}
