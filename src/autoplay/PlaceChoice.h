// The planners' way of choosing among places: the best score wins, then the shortest walk across
// the floor. Also what they ask of every object first: that it is shown.
#pragma once

#include <cmath>
#include <limits>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectId.h"

namespace gf {

struct PlaceChoice {
    platform::ObjectId place;
    platform::ObjectId target;
    float score = -std::numeric_limits<float>::infinity();
    float distance = 0.0f;

    // Takes the offer if it is better; true if it did.
    bool Offer(platform::ObjectId p, platform::ObjectId t, float s, float d) {
        if (s < score || (s == score && d >= distance))
            return false;
        place = p;
        target = t;
        score = s;
        distance = d;
        return true;
    }
    bool found() const { return static_cast<bool>(place); }

    static float Across(const platform::Vec3& a, const platform::Vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    // Active in the scene.
    static bool Shown(const platform::Component* c) {
        return c != nullptr && c->gameObject().activeInHierarchy();
    }
};

}  // namespace gf
