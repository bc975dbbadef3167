// Builds scene objects from object entries of a level file or a template, for the LevelLoader. It
// is the FieldContext the configuration fields load through: it knows where in the file it is (for
// messages), records references (LevelReferences) and resolves them once the tree exists, and
// looks templates up in the file being loaded first, then in the world.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/level/LevelParts.h"
#include "platform/level/LevelReferences.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldContext.h"

namespace platform {

class Component;
class GameObject;
class LevelFiles;
class Template;
class World;

class LevelBuilder : public FieldContext {
  public:
    using TemplateMap = std::map<std::string, std::unique_ptr<Template>, std::less<>>;

    // `fileTemplates`: the templates of the file being loaded, which the world does not hold yet;
    // `files`: where entries {"file": name} are read from (without it they are refused).
    explicit LevelBuilder(World& world, const TemplateMap* fileTemplates = nullptr,
                          LevelFiles* files = nullptr);

    // Builds one object entry with its subtree under `parent` (nullptr: the top level). `label`
    // names the object in messages. Throws LevelError; after one, only DestroyBuilt is of use.
    GameObject* Build(const nlohmann::json& entry, GameObject* parent, const std::string& file,
                      const std::string& label);
    // The same for a template's object; `label` as above.
    GameObject* BuildTemplate(const Template& t, GameObject* parent, const std::string& label);
    // From now on, entries marked "later" are not built but recorded in `parts` (null: built
    // like any other).
    void LeaveForLater(LevelParts* parts) { later_ = parts; }
    // Builds an entry recorded for later where the load would have built it, unwoken. Throws
    // LevelError.
    GameObject* BuildLater(LevelParts& parts, std::size_t entry);
    // Resolves every reference recorded so far and forgets them. Throws LevelError. With
    // `unfound`, a reference that finds no object goes there instead.
    void ResolveReferences(std::vector<LevelReferences::Reference>* unfound = nullptr);
    // Checks the Required and NonEmpty fields of every component loaded since the last call (call
    // after ResolveReferences), and that the world holds the run-wide objects each one needs,
    // then forgets them. Throws LevelError naming the first fault.
    void CheckRules();
    // Schedules for destruction every object the Build calls made.
    void DestroyBuilt();

    [[noreturn]] void Fail(const std::string& message) override;
    void ResolveObject(const std::string& path, Resolver resolve) override;
    const Template* FindTemplate(std::string_view name) override;
    void PushField(std::string name) override;
    void PopField() override;

    // How messages name an entry: by its name if it has a usable one, else by `fallback`.
    static std::string EntryLabel(const nlohmann::json& entry, const std::string& fallback);
    // The same without a fallback: the name (or template name) to use, or null.
    static const std::string* UsableLabel(const nlohmann::json& entry);

    // How deep objects may nest, counting each template an object is built from.
    static constexpr int kMaxDepth = 64;

  private:
    // The document an entry was written in: its file and the object "~/" starts from (nullptr
    // while building that document's root, which becomes it).
    struct Document {
        const std::string* file;
        GameObject* root;
    };

    // The keys of an object entry, found in one pass; null where the entry has none.
    struct EntryKeys {
        const nlohmann::json* name = nullptr;
        const nlohmann::json* active = nullptr;
        const nlohmann::json* position = nullptr;
        const nlohmann::json* rotation = nullptr;
        const nlohmann::json* scale = nullptr;
        const nlohmann::json* components = nullptr;
        const nlohmann::json* children = nullptr;
        const nlohmann::json* fromTemplate = nullptr;
        const nlohmann::json* overrides = nullptr;
        const nlohmann::json* later = nullptr;
    };

    GameObject* BuildEntry(const nlohmann::json& entry, GameObject* parent, const Document& doc,
                           const std::string& label, const std::string& defaultName);
    GameObject* BuildFromTemplate(const EntryKeys& keys, GameObject* parent,
                                  const std::string& label);
    GameObject* BuildFromFile(const nlohmann::json& entry, GameObject* parent, const Document& doc,
                              const std::string& label, const std::string& defaultName);
    EntryKeys CheckKeys(const nlohmann::json& entry);
    // The part an entry's "later" names, or null when it has none; fails on a bad one.
    const std::string* ReadLater(const nlohmann::json& entry);
    // Records an entry for later in later_ instead of building it.
    void LeaveEntry(const nlohmann::json& entry, const std::string& part, GameObject* parent,
                    const Document& doc, const std::string& label);
    std::string ReadName(const EntryKeys& keys, const std::string& defaultName);
    void ApplyTransform(const EntryKeys& keys, GameObject& object);
    void AddComponents(const EntryKeys& keys, GameObject& object, const Document& doc,
                       const std::string& label);
    void AddChildren(const EntryKeys& keys, GameObject& object, const Document& doc,
                     const std::string& label);
    // `referencesBefore`: how many references were recorded before the instance was built.
    void ApplyOverrides(const EntryKeys& keys, GameObject& object, const Document& doc,
                        const std::string& label, std::size_t referencesBefore);
    void LoadComponent(Component& component, const ComponentRegistry::Type& type,
                       const nlohmann::json& value, GameObject& object, const Document& doc,
                       bool again);

    // Where the next message points: the file, the object, then a key or a component type.
    void At(const std::string& file, const std::string& label);
    void AtKey(std::string_view key);
    void AtComponent(std::string_view name);
    // At the entry `index` of a list key ("components[2]").
    void AtIndex(std::string_view list, std::size_t index);
    std::string Location() const;

    World& world_;
    const TemplateMap* fileTemplates_;
    LevelFiles* files_;
    LevelParts* later_ = nullptr;
    // The place of the child entry being built among its written siblings, while its parent
    // holds an entry for later.
    std::size_t laterGroup_ = LevelParts::kNoGroup;
    std::size_t laterSlot_ = 0;
    std::vector<GameObject*> built_;
    std::vector<const Template*> expanding_;  // templates being built, innermost last
    LevelReferences references_;
    // The components loaded that have rules to check, for CheckRules: the class object, its
    // fields, the message prefix and the run-wide objects it needs.
    struct Loaded {
        const void* self;
        const std::vector<FieldInfo>* fields;
        std::string where;
        const std::vector<RunWideNeed>* needs;
    };
    std::vector<Loaded> loaded_;
    bool recordNext_ = false;
    int depth_ = 0;

    std::string file_;
    std::string label_;
    std::string where_;
    std::vector<std::string> fields_;
    // The component whose fields are loading.
    GameObject* object_ = nullptr;
    GameObject* root_ = nullptr;
    const void* target_ = nullptr;
    bool loadingAgain_ = false;
    // While overrides load: the references of the instance they load onto start here.
    std::size_t overriddenFrom_ = 0;
};

}  // namespace platform
