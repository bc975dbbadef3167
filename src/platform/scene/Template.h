// An object template from a level file: a subtree of objects with their components that code
// instantiates at a position and rotation, or as a child (World::Instantiate). A template from
// level files checked whole before may be kept as its text, parsed the first time it is asked
// for: a launch then parses only the templates it builds.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

class Template {
  public:
    Template(std::string name, nlohmann::json data, std::string file)
        : name_(std::move(name)), data_(std::move(data)), file_(std::move(file)), parsed_(true) {}
    // Kept as `text` (the template's value as written, inside `source`, which it shares) until
    // data() is first asked for. The text must be JSON that parses (comments allowed): a text
    // that does not gives a discarded value, which no level builds.
    Template(std::string name, std::shared_ptr<const std::string> source, std::string_view text,
             std::string file)
        : name_(std::move(name)),
          file_(std::move(file)),
          source_(std::move(source)),
          text_(text),
          parsed_(false) {}

    const std::string& name() const { return name_; }
    // The object description, as in the level file.
    const nlohmann::json& data() const {
        if (!parsed_)
            Parse();
        return data_;
    }
    // Whether data() holds its value already (a template kept as text has not been asked for).
    bool parsed() const { return parsed_; }
    // The level file it came from, for messages.
    const std::string& file() const { return file_; }

  private:
    void Parse() const {
        data_ = nlohmann::json::parse(text_, nullptr, /*allow_exceptions=*/false,
                                      /*ignore_comments=*/true);
        parsed_ = true;
        source_.reset();
        text_ = {};
    }

    std::string name_;
    mutable nlohmann::json data_;
    std::string file_;
    mutable std::shared_ptr<const std::string> source_;
    mutable std::string_view text_;
    mutable bool parsed_;
};

}  // namespace platform
