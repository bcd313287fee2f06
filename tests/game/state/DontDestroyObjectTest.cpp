// Two different objects given the same keep-alive id are a mistake of the scene's assembly:
// it is named (and stops a debug build), and the later object is not silently destroyed.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/state/DontDestroyObject.h"
#include "support/Harness.h"
#include "support/LogRecorder.h"

using namespace engine;

namespace {

void Keep(Runtime& rt, const std::string& name, int id) {
    rt.CreateObject(name).AddComponent<DontDestroyObject>(
        [id](DontDestroyObject& d) { d.m_instanceID = id; });
}

TEST(DontDestroyObjectTest, TheSameIdOnADifferentObjectIsReportedAndBothStay) {
    auto run = [] {
        testing_support::Headless h;
        testing_support::LogRecorder log;
        Keep(h.rt, "GameController", 1);
        Keep(h.rt, "PlayGameServices", 1);
        h.Run(1);
        EXPECT_NE(h.rt.Find("GameController"), nullptr);
        EXPECT_NE(h.rt.Find("PlayGameServices"), nullptr);
        auto errors = log.Containing(LogType::Error, "keep-alive id 1 of \"GameController\"");
        EXPECT_EQ(errors.size(), 1u);
    };
    EXPECT_DEBUG_DEATH(run(), "same keep-alive id");
}

}  // namespace
