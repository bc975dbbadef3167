/*
 * Checks how JSON objects are loaded into plain structs through their field lists, and how
 * rotations are read. A struct's Fields template hands each key and member pointer to a visitor,
 * and LoadFields matches the JSON against that list, going down into Belt inside Station. The
 * context keeps a stack of the field names being loaded, so a failure or an object reference can
 * be reported with its full path. LoadError turns the thrown failure into text that the tests
 * compare whole.
 */
#include "platform/scene/Fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Stands in for the level loader: messages are "<field path>: <reason>", references are recorded.
class RecordingContext : public FieldContext {
  public:
    [[noreturn]] void Fail(const std::string& message) override {
        throw LevelError(Path() + ": " + message);
    }
    // The resolver is not called, so a test sees only which path was asked for and under which
    // field.
    void ResolveObject(const std::string& path, Resolver) override {
        references.push_back(Path() + " -> " + path);
    }
    const Template* FindTemplate(std::string_view) override { return nullptr; }
    void PushField(std::string name) override { fields.push_back(std::move(name)); }
    void PopField() override { fields.pop_back(); }

    // Names are joined with dots, but an index attaches directly: "belt", "levels", "[1]" becomes
    // "belt.levels[1]".
    std::string Path() const {
        std::string path;
        for (const std::string& f : fields)
            path += (path.empty() || f[0] == '[' ? "" : ".") + f;
        return path;
    }

    std::vector<std::string> fields;
    std::vector<std::string> references;
};

struct Belt {
    std::vector<int> levels;
    float speed = 1.0f;
    // The order of the calls is the order in which the unknown-field message lists the names.
    template <class F>
    static void Fields(F& f) {
        f("levels", &Belt::levels);
        f("speed", &Belt::speed);
    }
};

// The defaults differ from zero and empty, so a field left alone can be told from one that was
// reset.
struct Station {
    int count = 3;
    std::string label = "default";
    Belt belt;
    GameObject* target = nullptr;
    template <class F>
    static void Fields(F& f) {
        f("count", &Station::count);
        f("label", &Station::label);
        f("belt", &Station::belt);
        f("target", &Station::target);
    }
};

// The station belongs to the caller, who can therefore check what a failed load left in it. The
// message is complete when thrown, so it outlives the local context.
std::string LoadError(Station& station, const char* json,
                      std::initializer_list<std::string_view> reserved = {}) {
    RecordingContext context;
    try {
        LoadFields(FieldsOf<Station>(), &station, nlohmann::json::parse(json), context, reserved);
    } catch (const LevelError& e) {
        return e.what();
    }
    return "";
}

TEST(LoadFieldsTest, LoadsTheGivenFieldsAndKeepsTheDefaultsOfTheOthers) {
    Station station;
    RecordingContext context;
    LoadFields(FieldsOf<Station>(), &station,
               nlohmann::json::parse(R"({"count": 8, "belt": {"levels": [4, 5]}})"), context);

    EXPECT_EQ(station.count, 8);
    EXPECT_EQ(station.label, "default");
    EXPECT_EQ(station.belt.levels, (std::vector<int>{4, 5}));
    // The JSON gives a belt without a speed: a nested object is filled in place, not replaced by a
    // fresh one.
    EXPECT_EQ(station.belt.speed, 1.0f);
    EXPECT_TRUE(context.fields.empty()) << "every pushed field name is popped again";
}

TEST(LoadFieldsTest, HandsReferencesToTheContextUnderTheirFieldName) {
    Station station;
    RecordingContext context;
    LoadFields(FieldsOf<Station>(), &station, nlohmann::json::parse(R"({"target": "../Door"})"),
               context);
    EXPECT_EQ(context.references, (std::vector<std::string>{"target -> ../Door"}));
}

TEST(LoadFieldsTest, SkipsReservedKeys) {
    Station station;
    // Station has no field "type", so without the reserved list this key would be rejected as
    // unknown.
    EXPECT_EQ(LoadError(station, R"({"type": "Station", "count": 2})", {"type"}), "");
    EXPECT_EQ(station.count, 2);
}

// A typo anywhere stops the load before any field is applied.
TEST(LoadFieldsTest, RejectsAnUnknownKeyBeforeLoadingAnything) {
    Station station;
    const std::string message = LoadError(station, R"({"count": 9, "lable": "x"})");
    EXPECT_EQ(message, "lable: unknown field (fields: count, label, belt, target)");
    // "count" comes before the misspelt key, so a loader that applied fields as it met them would
    // already have written 9.
    EXPECT_EQ(station.count, 3);
}

TEST(LoadFieldsTest, NamesTheNestedFieldThatFailed) {
    Station station;
    EXPECT_EQ(LoadError(station, R"({"belt": {"levels": [1, "two"]}})"),
              "belt.levels[1]: expected an integer");
    EXPECT_EQ(LoadError(station, R"({"belt": {"sped": 2}})"),
              "belt.sped: unknown field (fields: levels, speed)");
    EXPECT_EQ(LoadError(station, R"({"belt": [1]})"), "belt: expected an object");
    EXPECT_EQ(LoadError(station, R"(["count"])"), ": expected an object");
}

// q and -q are the same rotation and their dot product is -1, hence the absolute value. Both must
// have unit length for the threshold to mean anything.
bool SameRotation(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

Quat LoadQuat(const char* json) {
    RecordingContext context;
    Quat q = IdentityQuat();
    FieldCodec<Quat>::Load(q, nlohmann::json::parse(json), context);
    return q;
}

TEST(QuatFieldTest, ReadsEulerDegreesOrAQuaternion) {
    EXPECT_TRUE(SameRotation(LoadQuat("[10, 90, -30]"), QuatFromEulerDegrees(Vec3(10, 90, -30))));

    // [x, y, z, w]: a quarter turn about z takes x to y.
    const Quat quarter = LoadQuat("[0, 0, 0.7071068, 0.7071068]");
    // A quaternion holds the half angle: for 90 degrees, sin 45 = cos 45 = 0.7071068 in z and w.
    const Vec3 turned = quarter * Vec3(1, 0, 0);
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);

    const Quat scaled = LoadQuat("[0, 0, 0, 4]");
    EXPECT_NEAR(glm::length(scaled), 1.0f, 1e-6f) << "quaternions are normalised";
    EXPECT_TRUE(SameRotation(scaled, IdentityQuat()));
}

TEST(QuatFieldTest, RejectsWhatIsNoRotation) {
    const std::string shape = "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    const struct {
        const char* json;
        std::string message;
    } cases[] = {
        {R"("up")", shape},
        {"[1, 2]", shape},
        {"[1, 2, 3, 4, 5]", shape},
        {R"([0, "a", 0])", shape},
        {"[0, 0, 0, 0]", "the quaternion has no usable length"},
    };
    for (const auto& c : cases) {
        RecordingContext context;
        // The codec is called directly, so the test supplies the field name that the messages
        // start with.
        context.fields = {"tilt"};
        Quat q = IdentityQuat();
        try {
            FieldCodec<Quat>::Load(q, nlohmann::json::parse(c.json), context);
            // Without this line a value that wrongly loads would skip the catch block and the case
            // would pass unchecked.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const LevelError& e) {
            EXPECT_EQ(e.what(), "tilt: " + c.message) << c.json;
        }
    }
}

}  // namespace
}  // namespace platform
