/*
 * Parses JSON model descriptions into lists of primitive parts with finished matrices. LoadFolder
 * hands each file to Add, which checks and builds a whole model before storing it under its name,
 * where Find looks it up. The first error ends the load.
 */
#include "platform/render/ModelLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// A single number fills all three axes, so 0.2 gives (0.2, 0.2, 0.2); otherwise exactly three
// numbers are needed. On false, `out` may be partly written and must not be used.
bool ReadVec3(const nlohmann::json& v, Vec3& out) {
    if (v.is_number()) {
        out = Vec3(v.get<float>());
        return true;
    }
    if (!v.is_array() || v.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number())
            return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

}  // namespace

Status ModelLibrary::LoadFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return Status::Ok();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting fixes the load order, and with it which bad file is
    // reported first.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        // With exceptions turned off, malformed or empty text comes back as a discarded value.
        const nlohmann::json model = nlohmann::json::parse(in, nullptr, false);
        if (model.is_discarded())
            return Status::Error(path.string() + ": not valid JSON");
        if (Status s = Add(path.stem().string(), model, path.string()); !s)
            return s;
    }
    return Status::Ok();
}

Status ModelLibrary::Add(const std::string& name, const nlohmann::json& model,
                         const std::string& file) {
    if (!model.is_object() || !model.contains("parts") || !model["parts"].is_array()) {
        return Status::Error(file + ": a model needs a \"parts\" list");
    }
    Model out;
    const auto& names = EnumNames<MeshKind>::names;
    for (std::size_t i = 0; i < model["parts"].size(); ++i) {
        const nlohmann::json& p = model["parts"][i];
        const std::string where = file + ": part " + std::to_string(i);
        if (!p.is_object())
            return Status::Error(where + " is not an object");
        ModelPart part;
        const std::string mesh = p.value("mesh", std::string("Box"));
        // The search stops before the last name, "Model", so that entry has to stay last in the
        // list.
        const auto found = std::find(names.begin(), names.end() - 1, mesh);  // no nested models
        if (found == names.end() - 1)
            return Status::Error(where + ": unknown mesh \"" + mesh + "\"");
        // The index is used as the enum value, so names must keep the order of MeshKind:
        // "Cylinder" at index 1 becomes MeshKind::Cylinder.
        part.mesh = static_cast<MeshKind>(found - names.begin());
        Vec3 position(0.0f), rotation(0.0f), scale(1.0f);
        if ((p.contains("position") && !ReadVec3(p["position"], position)) ||
            (p.contains("rotation") && !ReadVec3(p["rotation"], rotation)) ||
            (p.contains("scale") && !ReadVec3(p["scale"], scale))) {
            return Status::Error(where + ": position, rotation and scale are [x, y, z]");
        }
        if (p.contains("slot") && (!p["slot"].is_number_integer() || p["slot"].get<int>() < 0)) {
            return Status::Error(where + ": slot is a whole number from 0");
        }
        part.slot = p.value("slot", 0);
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (0, 1, 0), the point (0.5, 0, 0) lands at (1, 1, 0).
        part.local = glm::translate(Mat4(1.0f), position) *
                     glm::mat4_cast(QuatFromEulerDegrees(rotation)) * glm::scale(Mat4(1.0f), scale);
        out.parts.push_back(part);
    }
    // Reached only when every part passed, so an error leaves an earlier model of this name
    // untouched.
    models_[name] = std::move(out);
    return Status::Ok();
}

const Model* ModelLibrary::Find(std::string_view name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

}  // namespace platform
