// The models MeshRenderers name (mesh "Model", model "phone"): each is a list of primitive parts,
// each part with a local placement and the material slot it is drawn with. Models are small JSON
// files, one per model, named after it, in the content's models folder:
//
//     { "parts": [ { "mesh": "Box", "position": [0, 0.5, 0], "rotation": [0, 45, 0],
//                    "scale": [0.6, 1, 0.1], "slot": 0 },
//                  { "mesh": "Cylinder", "position": [0, 1.1, 0], "scale": 0.2, "slot": 1 } ] }
//
// "mesh" is a primitive (Box, Cylinder, Sphere, Capsule, Plane); the placement keys default to
// identity and "slot" to 0; rotation is Euler degrees as in level files. SceneDrawList reads it.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/base/Status.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

struct ModelPart {
    MeshKind mesh = MeshKind::Box;
    Mat4 local{1.0f};
    int slot = 0;
};

struct Model {
    std::vector<ModelPart> parts;
};

class ModelLibrary {
  public:
    // Loads every *.json file of `folder` (a missing folder is no error: no models). A bad file
    // fails the load with a message naming it; the models read before it stay.
    Status LoadFolder(const std::string& folder);
    // Adds or replaces one model from its JSON text.
    Status Add(const std::string& name, const nlohmann::json& model, const std::string& file);

    const Model* Find(std::string_view name) const;
    std::size_t size() const { return models_.size(); }

  private:
    std::map<std::string, Model, std::less<>> models_;
};

}  // namespace platform
