// The two policies of the run-wide components: the first copy stays (FirstWinsSingleton) or the
// newest one replaces the older (NewestWinsSingleton). Each case is a script of copies made and
// destroyed and frames run, checked against who is the instance, what the copies did and which
// objects are left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/World.h"
#include "platform/scene/FirstWinsSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/NewestWinsSingleton.h"

namespace platform {
namespace {

std::vector<std::string> gEvents;

// Writes "<object> kept" / "<object> refused" when it wakes and "<object> released" when it goes
// as the instance.
class FirstKept : public FirstWinsSingleton<FirstKept> {
  public:
    void Awake() override {
        gEvents.push_back(gameObject().name() + (ClaimInstance() ? " kept" : " refused"));
    }
    void OnDestroy() override {
        if (ReleaseInstance())
            gEvents.push_back(gameObject().name() + " released");
    }
};

// Writes "<object> registered" when it wakes and "<object> released" when it goes as the instance.
class NewestKept : public NewestWinsSingleton<NewestKept> {
  public:
    void Awake() override {
        ClaimInstance();
        gEvents.push_back(gameObject().name() + " registered");
    }
    void OnDestroy() override {
        if (ReleaseInstance())
            gEvents.push_back(gameObject().name() + " released");
    }
};

struct Case {
    const char* name;
    // "make X" (an object X with the component), "destroy X", "frame".
    std::vector<std::string> script;
    std::string instance;  // the instance's object at the end, "" for none
    std::vector<std::string> events;
    std::vector<std::string> objectsLeft;  // the top-level objects at the end
};

template <class T>
void RunCase(const Case& c) {
    SCOPED_TRACE(c.name);
    gEvents.clear();
    {
        World world;
        for (const std::string& step : c.script) {
            if (step == "frame") {
                world.Step(1.0f / 60.0f);
            } else if (step.starts_with("make ")) {
                world.CreateObject(step.substr(5))->AddComponent<T>();
            } else if (step.starts_with("destroy ")) {
                world.Destroy(world.Find(step.substr(8)));
            } else {
                FAIL() << "unknown step " << step;
            }
        }
        const T* instance = T::Instance();
        EXPECT_EQ(instance != nullptr ? instance->gameObject().name() : "", c.instance);
        if (instance != nullptr) {
            EXPECT_TRUE(instance->gameObject().persistent()) << "the instance survives scene loads";
        }
        EXPECT_EQ(gEvents, c.events);
        std::vector<std::string> left;
        for (std::size_t i = 0; i < world.rootCount(); ++i)
            left.push_back(world.root(i).name());
        EXPECT_EQ(left, c.objectsLeft);
    }
    EXPECT_EQ(T::Instance(), nullptr) << "the world's end releases the instance";
}

TEST(SingletonPoliciesTest, TheFirstCopyStaysAndLaterCopiesGoAtTheEndOfTheFrame) {
    const std::vector<Case> cases = {
        {"a lone copy is the instance", {"make A", "frame"}, "A", {"A kept"}, {"A"}},
        {"a second copy is refused and goes at the end of the frame",
         {"make A", "make B"},
         "A",
         {"A kept", "B refused"},
         {"A", "B"}},
        {"the refused copy is gone after the frame, the first one stays",
         {"make A", "make B", "frame", "make C", "frame"},
         "A",
         {"A kept", "B refused", "C refused"},
         {"A"}},
        {"a copy made while the instance waits for its destruction is refused too",
         {"make A", "destroy A", "make B", "frame"},
         "",
         {"A kept", "B refused", "A released"},
         {}},
        {"after the instance is gone the next copy is kept",
         {"make A", "destroy A", "frame", "make B"},
         "B",
         {"A kept", "A released", "B kept"},
         {"B"}},
        {"destroying a refused copy leaves the instance alone",
         {"make A", "make B", "destroy B", "frame"},
         "A",
         {"A kept", "B refused"},
         {"A"}},
    };
    for (const Case& c : cases)
        RunCase<FirstKept>(c);
}

TEST(SingletonPoliciesTest, TheNewestCopyReplacesTheOlderOneAtOnce) {
    const std::vector<Case> cases = {
        {"a lone copy is the instance", {"make A", "frame"}, "A", {"A registered"}, {"A"}},
        {"a newer copy is the instance at once; the older goes at the end of the frame",
         {"make A", "make B"},
         "B",
         {"A registered", "B registered"},
         {"A", "B"}},
        {"the replaced copy goes and leaves the newer registered",
         {"make A", "make B", "frame"},
         "B",
         {"A registered", "B registered"},
         {"B"}},
        {"three copies in one frame leave the last",
         {"make A", "make B", "make C", "frame"},
         "C",
         {"A registered", "B registered", "C registered"},
         {"C"}},
        {"destroying the newest leaves none, not the older one",
         {"make A", "frame", "make B", "destroy B", "frame"},
         "",
         {"A registered", "B registered", "B released"},
         {}},
        {"after the instance is gone the next copy registers",
         {"make A", "destroy A", "frame", "make B"},
         "B",
         {"A registered", "A released", "B registered"},
         {"B"}},
    };
    for (const Case& c : cases)
        RunCase<NewestKept>(c);
}

}  // namespace
}  // namespace platform
