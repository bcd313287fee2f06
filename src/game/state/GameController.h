// The root of a run: the configuration of levels and difficulties, and the run statistics.
// Its object survives scene loads; every component reaches it through Instance.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "game/state/GameplayConfig.h"
#include "game/state/GameplayStats.h"

class GameController : public engine::Component {
public:
    static engine::InstanceRef<GameController> Instance;

    // Set by the scene before the controller wakes.
    bool m_useTestConfig = false;
    std::shared_ptr<const GameplayConfig> m_gameplayConfig;
    std::shared_ptr<const GameplayConfig> m_gameplayConfigTest;
    std::shared_ptr<const DifficultyConfig> m_difficultyConfigNormal;
    std::shared_ptr<const DifficultyConfig> m_difficultyConfigHeroic;
    std::shared_ptr<const DifficultyConfig> m_difficultyConfigTest;

    void Awake() override;

    // The test configuration when the test switch is on, else the play configuration.
    const GameplayConfig* _GameplayConfig() const;
    // The test difficulty with the test switch; else Heroic or Normal by the statistics.
    const DifficultyConfig* _DifficultyConfig() const;
    // The level after the completed ones. A stored count outside the level list never
    // reaches here (the load keeps it inside); an empty list answers an empty level.
    const LevelConfig& CurrentLevelConfig() const;
    // True once every configured level has been completed.
    bool IsFinalLevel() const;
    GameplayStats& _GameplayStats() { return *m_stats; }
    const GameplayStats& _GameplayStats() const { return *m_stats; }
    bool HasStats() const { return m_stats != nullptr; }

    // Prepares a new run in the chosen difficulty: the stored run is cleared, the difficulty
    // stored, and the statistics refilled in place with the difficulty's start lives.
    void ResetStatsData(bool isHeroic);

private:
    void LoadStoredRun();

    std::unique_ptr<GameplayStats> m_stats;
};
