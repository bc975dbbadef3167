// What a configuration field needs from the level loader while it reads its value: failing with
// the location of the field, resolving references to other objects once the whole tree exists, and
// looking up templates. Implemented by the LevelLoader.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class GameObject;
class Template;

// A bad level file: the message names the file, the object path and the field.
class LevelError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The field name of element i of a list: "[i]". (Appended rather than added with +: g++ 12 at -O2
// warns falsely about "literal" + a temporary string.)
inline std::string IndexField(std::size_t i) {
    std::string name = "[";
    name.append(std::to_string(i)).append("]");
    return name;
}

class FieldContext {
  public:
    // Resolves to an empty string on success, or a reason why the object does not fit.
    using Resolver = std::function<std::string(GameObject&)>;

    virtual ~FieldContext() = default;

    // Throws a LevelError naming the file, the object and the current field.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
    // Resolves `path` after the tree is built and calls `resolve` with the object found; a path
    // that finds nothing, or a resolver that returns a reason, fails the load.
    virtual void ResolveObject(const std::string& path, Resolver resolve) = 0;
    virtual const Template* FindTemplate(std::string_view name) = 0;
    // Nested names for messages ("_levels[2]", "speed").
    virtual void PushField(std::string name) = 0;
    virtual void PopField() = 0;
};

}  // namespace platform
