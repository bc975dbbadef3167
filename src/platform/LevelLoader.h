// Builds scene objects from level files (JSON): the object tree with names, active flags,
// transforms, components with their configuration fields and references, and the object templates
// that code instantiates later. Any fault in a file fails the load with a message naming the file,
// the object path and the field.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Math.h"
#include "platform/Status.h"

namespace platform {

class GameObject;
class Template;
class World;

// A world position and rotation for a new object.
struct Placement {
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
};

class LevelLoader {
public:
    // Loads a level file into the world. On failure nothing of the file stays in the world.
    static Status LoadFile(World& world, const std::string& path);
    // The same for a document already parsed; `file` names it in messages.
    static Status LoadJson(World& world, const nlohmann::json& level, const std::string& file);
    // Builds a template's objects under `parent` (or at the top level), placed at `placement` in
    // world space if given, else at the template's own local transform; then wakes them.
    static GameObject* Instantiate(World& world, const Template& t, GameObject* parent,
                                   const std::optional<Placement>& placement);
};

}  // namespace platform
