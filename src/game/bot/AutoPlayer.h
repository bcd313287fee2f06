// A bot that plays like a player, through the same named direction buttons the arrow buttons
// and the keyboard report to: short excursions from captured ground that fold back into a
// rectangle, and a quick way home when a cat comes near the mouse or its trail. It answers
// the dialogs and the main menu by tapping their buttons: resume or a new game (Normal, and
// Heroic every other run once unlocked), the level dialogs, and at the end of a run its
// result and the way back to the menu. Used by --autoplay, the scenario tests and the
// benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

class MainMenu;

class AutoPlayer : public engine::Component {
public:
    // Set by the scene before the bot wakes.
    int minDepth = 2;       // cells the mouse goes out before it turns
    int maxDepth = 9;
    int minWidth = 2;       // cells it runs along before it turns back
    int maxWidth = 14;
    float dangerRadius = 3.f;  // cells: a cat this close to the mouse or its trail sends it home
    float waitRadius = 4.5f;   // cells: on captured ground it waits while a cat is this close
    float dialogDelay = 0.8f;  // real seconds the bot "reads" a dialog before answering it
    // After the last life or the last level: the result, the menu and a new run.
    bool restartAfterRun = true;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The cells an excursion would cover, from `start` (a captured cell): `depth` cells along
    // `out`, `width` cells along `side`, then back along -out until captured ground. Answers
    // false when the path leaves the board or crosses anything but free ground before the
    // way back reaches captured ground.
    static bool PlanFits(const std::vector<std::vector<int>>& states, engine::Int2 start,
                         engine::Int2 out, engine::Int2 side, int depth, int width);

private:
    enum class Step { Idle, Out, Along, Back, Home };
    void Press(engine::Int2 dir);
    void ReleaseAll();
    // Answers the open play-scene dialog like a player tapping its main button; true while
    // one is open.
    bool AnswerDialogs();
    // Whether a recording of the run is being made.
    bool Recording() const;
    void AnswerMenu(MainMenu& menu);
    // Closes a full-screen advertisement like a player; true while one is up.
    bool AnswerAdvertisement();
    // True while the bot still "reads" what it is about to answer.
    bool Reading();
    void StartExcursion(engine::Int2 cell);
    bool CatNear(float radius, engine::Int2 heroCell) const;
    engine::Int2 HomeDirection(engine::Int2 cell) const;
    bool IsCaptured(engine::Int2 cell) const;
    bool IsFree(engine::Int2 cell) const;

    // The bot's own choices do not draw from the world's generator, so that a world replayed
    // without the bot draws exactly what it drew with it.
    engine::Random m_random{0x626f74u};
    std::uint64_t m_source = 0;
    std::string m_held;
    int m_holdFrames = 0;
    Step m_phase = Step::Idle;
    engine::Int2 m_out, m_side;
    int m_depth = 0;
    int m_width = 0;
    int m_steps = 0;
    engine::Int2 m_lastCell{-1, -1};
    int m_idleFrames = 0;
    double m_dialogSince = -1.0;
    double m_adSince = -1.0;
    // New runs the bots of this process started (each scene has its own bot).
    static int s_runs;
};
