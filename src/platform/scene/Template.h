// An object template from a level file: a subtree of objects with their components that code
// instantiates at a position and rotation, or as a child (World::Instantiate).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform {

class Template {
  public:
    Template(std::string name, nlohmann::json data, std::string file)
        : name_(std::move(name)), data_(std::move(data)), file_(std::move(file)) {}

    const std::string& name() const { return name_; }
    // The object description, as in the level file.
    const nlohmann::json& data() const { return data_; }
    // The level file it came from, for messages.
    const std::string& file() const { return file_; }

  private:
    std::string name_;
    nlohmann::json data_;
    std::string file_;
};

}  // namespace platform
