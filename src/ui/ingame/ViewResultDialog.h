// The end of a run: the run's figures, its trophy score, the score posted to the game
// service's leaderboard, and the run statistics cleared so that the menu offers no resume.
//
// A run's trophy is posted once: opening the dialog again in the same play scene shows the
// figures of the first opening again and posts nothing (the statistics were cleared by then).
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UIText;
}
class GameplayStats;

class ViewResultDialog : public engine::Component {
public:
    static constexpr const char* kPostLogPrefix = "Post score to leaderboard with result=";

    // --- Set by the scene -------------------------------------------------------------------
    // The values; their captions are labels of their own.
    engine::Ref<engine::UIText> m_completedLevelsText;
    engine::Ref<engine::UIText> m_playedTimeText;
    engine::Ref<engine::UIText> m_leftLivesText;
    engine::Ref<engine::UIText> m_collectedPowerUpsText;
    engine::Ref<engine::UIText> m_killedGhostsText;
    engine::Ref<engine::UIText> m_trophyText;

    // Fills the texts, posts the trophy (not waiting for the answer, which is logged), then
    // clears the run statistics; a later opening only shows the same figures again.
    void OnEnable() override;

    // The run's trophy: trunc(m × (1.5 × lives + h × levels)) + (power-ups + cats) / 4, with
    // h 1 for Heroic and 0.5 for Normal, m 1.5 once every level is done and 1 otherwise, in
    // single precision; 0 without a game controller.
    int CalculateTrophy() const;
    // "{hours}H {minutes}M {seconds}S" of a play time rounded to the millisecond; the hours are
    // all of them (25 hours read 25H).
    static std::string FormatPlayTime(float seconds);

private:
    struct Shown {
        std::string levels, time, lives, powerUps, ghosts, trophy;
    };
    void ShowFigures(const Shown& shown);

    std::optional<Shown> m_shown;  // the figures of the run, once shown
};
