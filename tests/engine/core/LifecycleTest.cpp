/*
 * Runs a headless runtime a frame at a time and compares the exact order of component hooks, or
 * the state of objects, after each step. Probes and a few test-local components append to one
 * global list, which the fixture empties before each test and the tests empty again between
 * phases, so a comparison covers only what ran since the last clear. Hooks that run at once are
 * checked before any frame passes; destruction and a LoadScene request are checked after one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "support/Harness.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Records every hook it receives, tagged with its id.
class Probe : public Component {
public:
    // Tests set this in the callback given to AddComponent, which runs before Awake, so even the
    // first hook carries the chosen tag.
    std::string id = "p";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Sees its sibling during Awake: the prefab build is complete when hooks run.
class SiblingReader : public Component {
public:
    bool sawProbe = false;
    void Awake() override { sawProbe = GetComponent<Probe>() != nullptr; }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list outlives each test, so entries left by an earlier test in the same process have to
    // be dropped here.
    void SetUp() override { g_calls.clear(); }
    testing_support::Headless h;
};

TEST_F(LifecycleTest, CreationHooksRunAtOnceAndStartBeforeFirstUpdate) {
    GameObject& o = h.rt.CreateObject("o");
    o.AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_calls.clear();
    // A step of 0.02 yields exactly one FixedUpdate here, between Start and Update; the tests that
    // pass 0.001 expect none.
    h.rt.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update",
                                                 "p.LateUpdate"}));
}

TEST_F(LifecycleTest, PrefabBuildWakesComponentsOnlyWhenComplete) {
    Prefab prefab = [](GameObject& root) {
        // The reader is added ahead of the Probe, so waking on attachment would leave sawProbe
        // false for good and fail the check after Instantiate.
        auto& reader = root.AddComponent<SiblingReader>();
        EXPECT_FALSE(reader.sawProbe);
        root.AddComponent<Probe>([](Probe& p) { p.id = "configured"; });
        root.GetRuntime().CreateObject("child", &root).AddComponent<Probe>(
            [](Probe& p) { p.id = "child"; });
        EXPECT_TRUE(g_calls.empty()) << "no hook may run inside the build";
    };
    GameObject& o = h.rt.Instantiate(prefab, {1.f, 2.f, 0.f});
    EXPECT_TRUE(o.GetComponent<SiblingReader>()->sawProbe);
    // The root's components wake before the child's, and each gets Awake and OnEnable as a pair.
    // SiblingReader logs nothing, so it is absent here.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"configured.Awake", "configured.OnEnable",
                                                 "child.Awake", "child.OnEnable"}));
    EXPECT_EQ(o.transform.Position(), Vec3(1.f, 2.f, 0.f));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtEndOfFrameChildrenFirst) {
    GameObject& parent = h.rt.CreateObject("parent");
    parent.AddComponent<Probe>([](Probe& p) { p.id = "parent"; });
    GameObject& child = h.rt.CreateObject("child", &parent);
    child.AddComponent<Probe>([](Probe& p) { p.id = "child"; });
    Ref<GameObject> parentRef(parent), childRef(child);
    // Both probes start in this frame, so if marking them did not stop frame calls, the next frame
    // would add their Update and LateUpdate to the list.
    h.rt.Frame(0.01f);
    g_calls.clear();

    // Only the parent is named; the child goes with it. After the next frame only the Refs may be
    // asked about either.
    h.rt.Destroy(parent);
    EXPECT_TRUE(parentRef.Alive()) << "still there until the frame ends";
    EXPECT_TRUE(g_calls.empty());
    h.rt.Frame(0.01f);
    // Marked objects get no more frame calls; children are destroyed before their parent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy",
                                                 "parent.OnDisable", "parent.OnDestroy"}));
    EXPECT_FALSE(parentRef.Alive());
    EXPECT_FALSE(childRef.Alive());
    EXPECT_EQ(h.rt.Find("parent"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndSkipsFrames) {
    GameObject& o = h.rt.CreateObject("o");
    // Must come before AddComponent: on an active object the Probe would wake as it is added.
    o.SetActive(false);
    o.AddComponent<Probe>();
    h.rt.Frame(0.02f);
    EXPECT_TRUE(g_calls.empty());
    o.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_calls.clear();
    // Awake is spent after the first activation, so this round trip logs only the disable and
    // enable pair. Start is absent too, because no frame runs once the object is active.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
}

// Asked once before every change, so that an answer kept from before the change would show.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryActivationAndMove) {
    GameObject& root = h.rt.CreateObject("root");
    GameObject& mid = h.rt.CreateObject("mid", &root);
    GameObject& leaf = h.rt.CreateObject("leaf", &mid);
    GameObject& off = h.rt.CreateObject("off");
    off.SetActive(false);
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool mid, leaf;
    };
    // The steps build on each other, so inserting or reordering one changes what later rows must
    // expect. For example, after the fourth the leaf sits under the active root while mid is still
    // inactive, giving false and true; the seventh puts mid under an active leaf, and its own flag
    // keeps it false until the eighth sets it.
    const std::vector<Step> steps = {
        {"the root deactivated", [&] { root.SetActive(false); }, false, false},
        {"the root activated", [&] { root.SetActive(true); }, true, true},
        {"the middle one deactivated", [&] { mid.SetActive(false); }, false, false},
        {"the leaf moved to the root", [&] { leaf.SetParent(&root); }, false, true},
        {"the leaf moved under the inactive one", [&] { leaf.SetParent(&off); }, false, false},
        {"the inactive one activated", [&] { off.SetActive(true); }, false, true},
        {"the middle one, inactive, moved under the leaf", [&] { mid.SetParent(&leaf); }, false,
         true},
        {"the middle one activated", [&] { mid.SetActive(true); }, true, true},
        {"the leaf deactivated", [&] { leaf.SetActive(false); }, false, false},
        {"the middle one made a root", [&] { mid.SetParent(nullptr); }, true, false},
        {"a new object under the inactive leaf", [&] { h.rt.CreateObject("new", &leaf); }, true,
         false},
    };
    for (const Step& s : steps) {
        (void)mid.ActiveInHierarchy();
        (void)leaf.ActiveInHierarchy();
        s.apply();
        EXPECT_EQ(mid.ActiveInHierarchy(), s.mid) << s.change;
        EXPECT_EQ(leaf.ActiveInHierarchy(), s.leaf) << s.change;
    }
    // The new object was never deactivated itself; its answer comes from the inactive leaf above
    // it.
    EXPECT_FALSE(leaf.FindChild("new")->ActiveInHierarchy());
    EXPECT_TRUE(off.ActiveInHierarchy());
}

class Ticker : public Component {
public:
    int ticks = 0;
    // The wait comes before the count, so starting the routine adds nothing and each tick stands
    // for one resumption. The loop has no exit of its own.
    Routine Count() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    // Start does not run again on reactivation, so no second routine begins whose ticks could be
    // mistaken for the stopped one resuming.
    void Start() override { StartRoutine(Count()); }
};

TEST_F(LifecycleTest, DeactivationStopsRoutinesForGood) {
    GameObject& parent = h.rt.CreateObject("parent");
    GameObject& child = h.rt.CreateObject("child", &parent);
    Ticker& t = child.AddComponent<Ticker>();
    h.Run(3);
    int before = t.ticks;
    EXPECT_GT(before, 0);
    parent.SetActive(false);  // a parent's deactivation reaches the child
    h.Run(3);
    parent.SetActive(true);
    h.Run(3);
    EXPECT_EQ(t.ticks, before) << "a stopped routine never resumes";
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndDestroysTheRest) {
    int builds = 0;
    h.rt.RegisterScene(1, [&](Runtime& rt) {
        ++builds;
        rt.CreateObject("scenery").AddComponent<Probe>([](Probe& p) { p.id = "scenery"; });
    });
    h.rt.LoadSceneNow(1);
    GameObject& keeper = h.rt.CreateObject("keeper");
    h.rt.CreateObject("keeperChild", &keeper);
    h.rt.DontDestroyOnLoad(keeper);
    // Loading scene 1 again makes another object of the same name, so Find alone could not tell
    // old from new; the Ref follows the old one.
    Ref<GameObject> oldScenery(h.rt.Find("scenery"));

    h.rt.LoadScene(1);
    EXPECT_EQ(builds, 1) << "the load waits for the end of the frame";
    h.Run(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldScenery.Alive());
    EXPECT_NE(h.rt.Find("scenery"), nullptr);
    EXPECT_NE(h.rt.Find("keeper"), nullptr);
    EXPECT_NE(h.rt.Find("keeperChild"), nullptr);
    EXPECT_EQ(h.rt.ActiveScene(), 1);
}

TEST_F(LifecycleTest, HandlesToComponentsAnswerGoneAfterDestruction) {
    GameObject& o = h.rt.CreateObject("o");
    Probe& p = o.AddComponent<Probe>();
    Ref<Probe> ref(p);
    Ref<Component> base = ref;
    h.rt.Destroy(p);
    h.Run(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(o).Alive()) << "the object keeps living without it";
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            runtime().CreateObject("late").AddComponent<Probe>([](Probe& p) { p.id = "late"; });
        }
    };
    h.rt.CreateObject("s").AddComponent<Spawner>();
    h.Run(1);
    // Awake and OnEnable run inside the spawner's Update, but the newcomer gets no Start and no
    // LateUpdate in that same frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    h.rt.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

// Only components with frame hooks are walked by the frame loop; a hook is called however it is
// declared, and a component without any still gets its other hooks.
TEST_F(LifecycleTest, FrameHooksAreCalledHoweverTheyAreDeclared) {
    struct Inherited : Probe {};
    // The override is private, so detection that names the member from outside the class could not
    // reach it.
    class Hidden : public Component {
        void Update() override { g_calls.push_back("hidden.Update"); }
    };
    struct Plain : Component {
        void OnEnable() override { g_calls.push_back("plain.OnEnable"); }
        void OnDestroy() override { g_calls.push_back("plain.OnDestroy"); }
    };
    GameObject& o = h.rt.CreateObject("o");
    o.AddComponent<Plain>();
    o.AddComponent<Inherited>([](Probe& p) { p.id = "inherited"; });
    o.AddComponent<Hidden>();
    h.rt.Frame(0.001f);
    // Phases run across components: both Updates come before the LateUpdate, whatever object order
    // would suggest.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"plain.OnEnable", "inherited.Awake",
                                                 "inherited.OnEnable", "inherited.Start",
                                                 "inherited.Update", "hidden.Update",
                                                 "inherited.LateUpdate"}));
    g_calls.clear();
    h.rt.Destroy(o);
    h.rt.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"plain.OnDestroy", "inherited.OnDisable",
                                                 "inherited.OnDestroy"}));
}

TEST(TransformTest, ChildFollowsParentAndReparentingKeepsWorldPlace) {
    testing_support::Headless h;
    GameObject& parent = h.rt.CreateObject("parent");
    parent.transform.SetPosition({10.f, 0.f, 0.f});
    parent.transform.SetLocalScale({2.f, 2.f});
    GameObject& child = h.rt.CreateObject("child", &parent);
    child.transform.SetLocalPosition({1.f, 1.f, 0.f});
    // The local offset is scaled, then shifted: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(child.transform.Position(), Vec3(12.f, 2.f, 0.f));
    auto v = child.transform.Version();
    parent.transform.SetPosition({0.f, 0.f, 0.f});
    EXPECT_GT(child.transform.Version(), v) << "moving a parent moves the child";
    // With the parent at the origin the child stands at 2 * 1 = 2 on both axes. Detaching keeps
    // that place, so its local position has to change from (1, 1) to (2, 2).
    child.SetParent(nullptr);
    EXPECT_EQ(child.transform.Position(), Vec3(2.f, 2.f, 0.f));
}

}  // namespace
