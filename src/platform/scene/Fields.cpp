/*
 * Turns a JSON object into field values through a class's declared field list. LoadFields matches
 * the keys to declarations first, then runs the loaders found; the loader of a nested struct comes
 * back to LoadFields with its own list. The text helpers word the failure messages, and the Quat
 * codec reads either of two notations.
 */
#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace platform {

FieldInfo::FieldInfo(std::string name, Loader load, Checker check, FieldRule rule)
    : name(std::move(name)), load(std::move(load)), check(std::move(check)), rule(rule) {}
FieldInfo::FieldInfo(FieldInfo&& other) noexcept = default;
FieldInfo& FieldInfo::operator=(FieldInfo&& other) noexcept = default;
FieldInfo::FieldInfo(const FieldInfo& other) = default;
FieldInfo& FieldInfo::operator=(const FieldInfo& other) = default;
FieldInfo::~FieldInfo() = default;

std::string UnsetEntryReason(std::size_t index) {
    char reason[48];
    // The longest text, with a 20-digit index, takes 33 bytes with its terminator, so 48 never
    // truncates.
    std::snprintf(reason, sizeof reason, "[%zu]: required", index);
    return reason;
}
namespace {

std::string Number(double n) {
    std::ostringstream text;
    // Stream formatting drops trailing zeros: 500.0 prints as 500, where std::to_string would give
    // 500.000000.
    text << n;
    return text.str();
}

}  // namespace

std::string RangeText(const FieldRule& rule) {
    return Number(rule.min) + " to " + Number(rule.max);
}

namespace {

std::string KnownFields(const std::vector<FieldInfo>& fields) {
    if (fields.empty())
        return "the class has no fields";
    std::string list = "fields: ";
    for (std::size_t i = 0; i < fields.size(); ++i)
        list += (i ? ", " : "") + fields[i].name;
    return list;
}

}  // namespace

// object must point to the class whose list produced `fields`, since the loaders cast the void
// pointer straight back to that type.
void LoadFields(const std::vector<FieldInfo>& fields, void* object, const nlohmann::json& value,
                FieldContext& context, std::initializer_list<std::string_view> reserved) {
    if (!value.is_object())
        context.Fail("expected an object");
    const auto isReserved = [&](std::string_view key) {
        return std::find(reserved.begin(), reserved.end(), key) != reserved.end();
    };
    // Every key is checked before anything loads, so a typo is never half applied. The fields
    // found are noted by their place in the declaration (a class has far more fields than an
    // entry sets).
    constexpr std::size_t kNoted = 32;
    std::pair<std::size_t, const nlohmann::json*> found[kNoted];
    std::size_t count = 0;
    bool overflow = false;
    for (const auto& item : value.items()) {
        if (isReserved(item.key()))
            continue;
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const FieldInfo& f) { return f.name == item.key(); });
        if (field == fields.end()) {
            context.PushField(item.key());
            context.Fail("unknown field (" + KnownFields(fields) + ")");
        }
        // Past 32 fields the notes are incomplete and go unused, but the loop carries on so that
        // later unknown keys are still rejected.
        if (count < kNoted)
            found[count++] = {static_cast<std::size_t>(field - fields.begin()), &item.value()};
        else
            overflow = true;
    }
    const auto load = [&](const FieldInfo& field, const nlohmann::json& fieldValue) {
        context.PushField(field.name);
        field.load(object, fieldValue, context);
        context.PopField();
    };
    // Declaration order: a base class's fields load before the derived class's.
    if (overflow) {
        for (const FieldInfo& field : fields) {
            if (const auto it = value.find(field.name); it != value.end())
                load(field, *it);
        }
        return;
    }
    // Pairs compare by declaration index first. JSON iterates its keys alphabetically, so with
    // speed declared before limit, found holds index 1, then 0, and sorting puts speed first. Keys
    // are unique, so the indices differ and the pointers never decide.
    std::sort(found, found + count);
    for (std::size_t i = 0; i < count; ++i)
        load(fields[found[i].first], *found[i].second);
}

void FieldCodec<Quat>::Load(Quat& out, const nlohmann::json& v, FieldContext& c) {
    static const std::string expected =
        "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        c.Fail(expected);
    float n[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            c.Fail(expected);
        n[i] = v[i].get<float>();
        if (!std::isfinite(n[i]))
            c.Fail(expected);
    }
    if (v.size() == 3) {
        out = QuatFromEulerDegrees(Vec3(n[0], n[1], n[2]));
        return;
    }
    const Quat q(n[3], n[0], n[1], n[2]);  // GLM takes w first
    const float length = glm::length(q);
    // Finite parts can still overflow when squared, and a length near zero gives no direction to
    // keep.
    if (!std::isfinite(length) || length < 1e-6f)
        c.Fail("the quaternion has no usable length");
    // Scaled to unit length: [0, 0, 0, 2] is stored as [0, 0, 0, 1].
    out = q / length;
}

}  // namespace platform
