// A value over normalised time (0 … 1) given by keys, for tweens and designer-tuned feel: linear
// between keys, or smooth (flat tangents at every key, a smoothstep between neighbours); before
// the first key it holds the first value, after the last key the last. Level files write one as
//     [[0, 0], [0.5, 1.2], [1, 1]]                  (linear)
//     {"keys": [[0, 0], [1, 1]], "smooth": true}
//     "ease_out_back"                               (a preset: see Preset)
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class FieldContext;

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

struct Curve {
    std::vector<CurveKey> keys;  // by time, non-decreasing
    bool smooth = false;

    // The curve's value at t; a curve without keys is 0 everywhere.
    float Evaluate(float t) const;

    // 0 → 1 in a straight line.
    static Curve Linear();
    // "linear"; "ease_in_out" (slow start and end); "ease_out_back" (overshoots to about 1.1, then
    // settles on 1). Unknown names give nothing.
    static std::optional<Curve> Preset(std::string_view name);
};

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<Curve> {
    static void Load(Curve& out, const nlohmann::json& v, FieldContext& c);
};

}  // namespace platform
