// The game's one gateway to the game service: signs the player in, posts scores to the game's
// score leaderboard and fetches its pages, turning the service's answers into the game's own
// records. Reach it through `Instance`; its object is kept across scene loads by the scene
// (DontDestroyObject), not by this component.
//
// Every answer comes on the main thread, from the frame, never during the call that asked.
// Nothing is retried and nothing times out here: the loading screen has its own time-out and
// the leaderboard view a try-again button.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/GameServiceSettings.h"
#include "services/EditorTestParams.h"
#include "services/LeaderboardData.h"
#include "services/PlayerProfile.h"
#include "services/SignInState.h"

namespace engine {
class GameServiceClient;
class Runtime;
enum class ScoreStart;
}  // namespace engine

class MyPlayGameServices : public engine::Component {
public:
    static engine::InstanceRef<MyPlayGameServices> Instance;

    // Receives the service's success flag.
    using ResultHandler = std::function<void(bool success)>;
    // Receives the data and true, or no data and false.
    using LeaderboardCallback =
        std::function<void(std::optional<LeaderboardData> data, bool success)>;

    // --- Configuration (assets/config/game_service.json) ------------------------------------
    EditorTestParams m_testParams;
    // Rows asked for in every page request, and the length of each simulated page; 1 or more.
    int m_leaderboardSize = 20;
    // The game's score leaderboard on the service.
    std::string m_leaderboardId;
    // GetLeaderboardData answers from the simulated source instead of the service.
    bool m_useSimulatedSource = false;
    // The service client; when left unset, the runtime's LocalGameService.
    engine::GameServiceClient* m_client = nullptr;

    // Everything game_service.json holds: this component's fields and the local service's
    // settings (which hold the leaderboard above).
    struct Config {
        EditorTestParams testParams;
        int leaderboardSize = 20;
        std::string leaderboardId;
        bool useSimulatedSource = false;
        std::string fileName;  // the service's file in the data folder
        engine::GameServiceSettings service;

        // Reads the file; throws ConfigError naming the file and the field.
        static Config Load(const std::string& path);
    };
    // Configures the runtime's LocalGameService with `config.service`, its data in
    // `storePath` ("" keeps it in memory), refusing every request when `offline`.
    static void SetUpLocalService(engine::Runtime& runtime, const Config& config,
                                  const std::string& storePath, bool offline);
    // Sets the configured fields from `config`.
    void Configure(const Config& config);

    // --- State ------------------------------------------------------------------------------
    SignInState State() const { return m_state; }
    // The signed-in player; none until the first successful sign-in.
    const std::optional<PlayerProfile>& ProfileData() const { return m_profileData; }
    // Raised when a sign-in attempt ends, with its result. Components add a handler when they
    // start and remove it when they are destroyed.
    engine::Event<bool> DoneSigning;

    // --- Requests ---------------------------------------------------------------------------
    // Starts a sign-in attempt and returns at once. Attempts may overlap: the one started last
    // decides State, and each one raises DoneSigning with its own result when it ends.
    void SignIn();
    // Posts `score` whatever the sign-in state; `resultHandler` gets the service's flag.
    void PostToLeaderboard(std::int64_t score, ResultHandler resultHandler);
    // Fetches the top page and, when the player is not on it, the page around him. The
    // callback runs once per fetch that reaches a result; a failed page fails the whole fetch.
    void GetLeaderboardData(LeaderboardCallback doneCallback);

    // Publishes the instance (a copy, from a scene loaded again, leaves the live one in
    // charge) and activates the service client.
    void Awake() override;

private:
    using PageCallback =
        std::function<void(std::optional<std::vector<LeaderboardItemModel>> page, bool success)>;
    void GetLeaderboardPage(engine::ScoreStart start, PageCallback callback);
    engine::Routine SimulateLeaderboardData(LeaderboardCallback doneCallback);
    std::vector<LeaderboardItemModel> RandomPage();

    SignInState m_state = SignInState::NotSigned;
    std::optional<PlayerProfile> m_profileData;
    std::uint64_t m_signInAttempts = 0;  // the number of the last attempt started
};
