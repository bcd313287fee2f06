// The game service for tests: MyPlayGameServices on a client whose answers the test gives
// when it likes (sign-in results, score reports), recording what was asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/GameServiceClient.h"
#include "services/MyPlayGameServices.h"

namespace testing_support {

class FakeGameServiceClient : public engine::GameServiceClient {
public:
    std::string userName = "Tester";
    std::vector<std::function<void(bool)>> pendingSignIns;
    std::vector<std::int64_t> reportedScores;
    std::vector<std::function<void(bool)>> pendingReports;

    void Activate() override {}
    void Authenticate(std::function<void(bool)> done) override {
        pendingSignIns.push_back(std::move(done));
    }
    std::string LocalUserName() const override { return userName; }
    std::string LocalUserId() const override { return "tester"; }
    void ReportScore(std::int64_t score, const std::string&,
                     std::function<void(bool)> done) override {
        reportedScores.push_back(score);
        pendingReports.push_back(std::move(done));
    }
    void LoadScores(const std::string&, engine::ScoreStart, int, engine::ScoreCollection,
                    engine::ScoreTimeSpan, std::function<void(const engine::ScorePage&)>) override {}
    void LoadUsers(const std::vector<std::string>&,
                   std::function<void(const std::vector<engine::UserProfile>&)>) override {}

    // Ends the oldest sign-in still waiting.
    void AnswerSignIn(bool success) {
        if (pendingSignIns.empty()) return;
        auto done = std::move(pendingSignIns.front());
        pendingSignIns.erase(pendingSignIns.begin());
        done(success);
    }
    void AnswerReports(bool success) {
        auto pending = std::move(pendingReports);
        pendingReports.clear();
        for (auto& done : pending) done(success);
    }
};

// The game service on its own surviving object, talking to `client` (which must outlive it).
inline MyPlayGameServices& AddGameService(engine::Runtime& rt, FakeGameServiceClient& client) {
    engine::GameObject& o = rt.CreateObject("MyPlayGameServices");
    rt.DontDestroyOnLoad(o);
    return o.AddComponent<MyPlayGameServices>(
        [&](MyPlayGameServices& s) { s.m_client = &client; });
}

}  // namespace testing_support
