/*
 * Evaluates keyed curves and reads them from JSON. The three written forms, a preset name, a bare
 * key list and an object, end up as the same list of keys plus a smooth flag. Loading rejects
 * empty lists and decreasing times, and the search in Evaluate relies on that order.
 */
#include "platform/scene/Curve.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/FieldContext.h"

namespace platform {
namespace {

CurveKey LoadKey(const nlohmann::json& v, FieldContext& c) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        c.Fail("expected a key [time, value]");
    }
    return CurveKey{v[0].get<float>(), v[1].get<float>()};
}

std::vector<CurveKey> LoadKeys(const nlohmann::json& v, FieldContext& c) {
    if (!v.is_array() || v.empty())
        c.Fail("expected a list of keys [[time, value], ...]");
    std::vector<CurveKey> keys;
    keys.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        c.PushField(IndexField(i));
        keys.push_back(LoadKey(v[i], c));
        // Checked before PopField so that the message names the offending key, such as [2]. Equal
        // times pass and make a step.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            c.Fail("key times must not decrease");
        c.PopField();
    }
    return keys;
}

}  // namespace

float Curve::Evaluate(float t) const {
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The first key after t; the one before it is at or before t.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const CurveKey& k) { return time < k.time; });
    // With t strictly between the first and last key times, next is neither begin nor end. b.time
    // is above t and a.time is not, so the division below has a positive divisor even with equal
    // times: for keys at 0, 0.5, 0.5 and 1, t = 0.5 takes the second 0.5 key as a.
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    float s = (t - a.time) / (b.time - a.time);
    // Smoothstep: s = 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 stay put.
    if (smooth)
        s = s * s * (3.0f - 2.0f * s);
    return a.value + (b.value - a.value) * s;
}

Curve Curve::Linear() {
    return Curve{{{0.0f, 0.0f}, {1.0f, 1.0f}}, false};
}

std::optional<Curve> Curve::Preset(std::string_view name) {
    if (name == "linear")
        return Linear();
    if (name == "ease_in_out")
        return Curve{{{0.0f, 0.0f}, {1.0f, 1.0f}}, true};
    // The peak of the classic back-out ease (overshoot 1.70158) is 1.1 at t ≈ 0.58.
    if (name == "ease_out_back")
        return Curve{{{0.0f, 0.0f}, {0.58f, 1.1f}, {1.0f, 1.0f}}, true};
    return std::nullopt;
}

void FieldCodec<Curve>::Load(Curve& out, const nlohmann::json& v, FieldContext& c) {
    if (v.is_string()) {
        std::optional<Curve> preset = Curve::Preset(v.get<std::string>());
        if (!preset) {
            c.Fail("unknown curve \"" + v.get<std::string>() +
                   "\" (expected linear, ease_in_out or ease_out_back)");
        }
        out = std::move(*preset);
        return;
    }
    if (v.is_array()) {
        out = Curve{LoadKeys(v, c), false};
        return;
    }
    if (!v.is_object())
        c.Fail("expected a curve: keys, {\"keys\": ..., \"smooth\": ...} or a name");
    // Filled aside and moved into out at the end, so a failed load leaves out as it was.
    Curve curve;
    bool hasKeys = false;
    for (const auto& [key, value] : v.items()) {
        c.PushField(key);
        if (key == "keys") {
            curve.keys = LoadKeys(value, c);
            hasKeys = true;
        } else if (key == "smooth") {
            if (!value.is_boolean())
                c.Fail("expected true or false");
            curve.smooth = value.get<bool>();
        } else {
            c.Fail("unknown key (expected \"keys\" or \"smooth\")");
        }
        c.PopField();
    }
    // An object such as {"smooth": true} gets through the loop without keys.
    if (!hasKeys)
        c.Fail("a curve needs \"keys\"");
    out = std::move(curve);
}

}  // namespace platform
