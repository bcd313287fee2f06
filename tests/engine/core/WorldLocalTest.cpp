// World-local state: a second world running inside a WorldScope reads and writes its own
// Instance references and tracked variables, and leaves the first world's as they were.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"

using namespace engine;

namespace {

class Solo : public Component {
public:
    static InstanceRef<Solo> Instance;
    static int s_setting;
    void Awake() override {
        if (!Instance) Instance = this;
    }
};
InstanceRef<Solo> Solo::Instance;
int Solo::s_setting = WorldLocals::Track(Solo::s_setting, 7);

TEST(WorldLocalTest, EachWorldSeesItsOwnInstanceAndSettings) {
    Runtime first;
    Solo& mine = first.CreateObject("solo").AddComponent<Solo>();
    Solo::s_setting = 1;
    ASSERT_EQ(Solo::Instance.Get(), &mine);

    WorldLocals secondLocals;
    Runtime second;
    Solo* theirs = nullptr;
    {
        WorldScope scope(secondLocals);
        EXPECT_FALSE(Solo::Instance);       // a fresh world has none
        EXPECT_EQ(Solo::s_setting, 7);      // and the fresh value
        theirs = &second.CreateObject("solo").AddComponent<Solo>();
        EXPECT_EQ(Solo::Instance.Get(), theirs);  // its own copy became its Instance
        Solo::s_setting = 2;
    }
    EXPECT_EQ(Solo::Instance.Get(), &mine);
    EXPECT_EQ(Solo::s_setting, 1);
    {
        WorldScope scope(secondLocals);  // entering again finds the second world as it was left
        EXPECT_EQ(Solo::Instance.Get(), theirs);
        EXPECT_EQ(Solo::s_setting, 2);
    }
    first.Destroy(mine.gameObject());
    first.Frame(0.f);
    EXPECT_FALSE(Solo::Instance);  // a handle still, answering gone
    {
        WorldScope scope(secondLocals);
        EXPECT_EQ(Solo::Instance.Get(), theirs);
    }
}

}  // namespace
