/*
 * Builds game objects from JSON level entries and templates, throwing LevelError with file, label
 * and field when something is wrong. BuildEntry is the hub: it creates or expands an object, then
 * applies transform, overrides, components and children, and is entered again for each child,
 * template and included file. Object paths met in fields are collected for ResolveReferences, and
 * CheckRules tests loaded values afterwards. Entries marked "later" can be set aside in LevelParts
 * and built by BuildLater. The message location lives in shared members, so steps set it again
 * after a nested build.
 */
#include "platform/level/LevelBuilder.h"

#include <algorithm>
#include <array>
#include <map>
#include <typeindex>

#include "platform/app/World.h"
#include "platform/level/LevelFiles.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace platform {
namespace {

// Serves the error message; CheckKeys does the actual matching, so a new key goes in both places.
// "file" is absent because such entries go to BuildFromFile before CheckKeys runs.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "name",       "active",   "position", "rotation",  "scale",
    "components", "children", "template", "overrides", "later"};

std::string Quoted(std::string_view text) {
    return std::string("\"").append(text).append("\"");
}

std::string ObjectKeyList() {
    std::string list;
    for (std::string_view key : kObjectKeys)
        list += (list.empty() ? "" : ", ") + std::string(key);
    return list;
}

constexpr float kMaxCoordinate = 1e6f;

// Names are joined with "/" into labels and override paths, so a slash inside one would read as
// two steps.
bool IsUsableName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." &&
           name != ".." && name != "~";
}

// Whether a live, active object of the world carries what `need` asks for.
bool HoldsIn(const GameObject& object, const RunWideNeed& need) {
    // An inactive or destroyed object rules out its whole subtree, so the children are not
    // visited.
    if (object.destroyed() || !object.activeInHierarchy())
        return false;
    if (need.carriedBy(object))
        return true;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        if (HoldsIn(object.child(i), need))
            return true;
    }
    return false;
}

// Looks through the roots of the whole world, not just what this builder made, so an object that
// was already there also meets the need.
bool WorldHolds(const World& world, const RunWideNeed& need) {
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        if (HoldsIn(world.root(i), need))
            return true;
    }
    return false;
}

}  // namespace

// Both pointers may be null: without fileTemplates names are looked up in the world alone, and
// without files any "file" entry is refused. Neither is copied, so they must outlive the builder.
LevelBuilder::LevelBuilder(World& world, const TemplateMap* fileTemplates, LevelFiles* files)
    : world_(world), fileTemplates_(fileTemplates), files_(files) {}

GameObject* LevelBuilder::Build(const nlohmann::json& entry, GameObject* parent,
                                const std::string& file, const std::string& label) {
    // The next object created is the top of this build, and it alone goes into built_.
    recordNext_ = true;
    // A top-level entry has no written siblings to be placed among.
    laterGroup_ = LevelParts::kNoGroup;
    return BuildEntry(entry, parent, Document{&file, nullptr}, label, std::string());
}

GameObject* LevelBuilder::BuildTemplate(const Template& t, GameObject* parent,
                                        const std::string& label) {
    // On the stack before the build starts, so a template that uses itself is caught, and "later"
    // and "file" are refused inside it.
    expanding_.push_back(&t);
    recordNext_ = true;
    GameObject* object =
        BuildEntry(t.data(), parent, Document{&t.file(), nullptr}, label, t.name());
    expanding_.pop_back();
    return object;
}

// Objects are recorded when created, not when finished, so this also takes back a build that threw
// halfway.
void LevelBuilder::DestroyBuilt() {
    for (GameObject* object : built_)
        world_.Destroy(object);
    built_.clear();
}

std::string LevelBuilder::EntryLabel(const nlohmann::json& entry, const std::string& fallback) {
    const std::string* label = UsableLabel(entry);
    return label ? *label : fallback;
}

// The result points into entry and lives as long as it does. A name that is present but unusable
// gives null rather than falling back to the template's name.
const std::string* LevelBuilder::UsableLabel(const nlohmann::json& entry) {
    if (!entry.is_object())
        return nullptr;
    const auto name = entry.find("name");
    if (name != entry.end()) {
        const std::string* text = name->get_ptr<const std::string*>();
        return text && IsUsableName(*text) ? text : nullptr;
    }
    const auto t = entry.find("template");
    return t != entry.end() ? t->get_ptr<const std::string*>() : nullptr;
}

// For a template it recurses into the template's data first and then lays the entry's own keys
// over the finished object, so the entry wins. Returns null when the entry is set aside for later.
GameObject* LevelBuilder::BuildEntry(const nlohmann::json& entry, GameObject* parent,
                                     const Document& doc, const std::string& label,
                                     const std::string& defaultName) {
    At(*doc.file, label);
    if (!entry.is_object())
        Fail("expected an object");
    // Children and templates that use templates each build one level further down; a chain of a
    // few thousand would run the stack out.
    if (depth_ >= kMaxDepth)
        Fail("objects nest deeper than " + std::to_string(kMaxDepth) +
             " levels (children and templates used in templates)");
    ++depth_;
    // Leaves the level on every way out, a throw included, so the count stays right.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    // With later_ set, marked entries are held back. When it is null, a "later" entry is built at
    // once and its key merely checked.
    if (later_) {
        if (const std::string* part = ReadLater(entry)) {
            LeaveEntry(entry, *part, parent, doc, label);
            return nullptr;
        }
    }
    if (entry.contains("file"))
        return BuildFromFile(entry, parent, doc, label, defaultName);
    const EntryKeys keys = CheckKeys(entry);

    // Example: {"template": "Shelf"} in a level has an empty defaultName, so the object keeps the
    // name the template gave it; inside a template "Rack" made from "Shelf" the default is "Rack"
    // and the object is renamed.
    const bool fromTemplate = keys.fromTemplate != nullptr;
    // A template's object keeps the template's name unless the entry gives one.
    const std::string name = fromTemplate && !keys.name ? defaultName : ReadName(keys, defaultName);
    GameObject* object = nullptr;
    // References from here on come from the template, and an override may drop those but not
    // earlier ones.
    const std::size_t referencesBefore = references_.size();
    if (fromTemplate) {
        object = BuildFromTemplate(keys, parent, label);
        if (!name.empty())
            object->SetName(name);
    } else {
        object = world_.CreateObject(name, parent);
        // In a chain of templates this is reached at the innermost one, which creates the object
        // that the outer levels then change.
        if (recordNext_) {
            built_.push_back(object);
            recordNext_ = false;
        }
    }

    // The first object of a document becomes its root, which is stored with the object paths
    // written in that document.
    const Document inner{doc.file, doc.root ? doc.root : object};
    At(*doc.file, label);
    ApplyTransform(keys, *object);
    // Runs before the entry's own components and children are added, so overrides reach just what
    // the template made.
    ApplyOverrides(keys, *object, inner, label, referencesBefore);
    AddComponents(keys, *object, inner, label);
    AddChildren(keys, *object, inner, label);
    return object;
}

GameObject* LevelBuilder::BuildFromTemplate(const EntryKeys& keys, GameObject* parent,
                                            const std::string& label) {
    AtKey("template");
    const nlohmann::json& value = *keys.fromTemplate;
    if (!value.is_string())
        Fail("expected a template name");
    const std::string& name = value.get_ref<const std::string&>();
    const Template* t = FindTemplate(name);
    if (!t)
        Fail("no template named " + Quoted(name));
    // If A uses B and B uses A, the stack holds A and B when A comes up again.
    if (std::find(expanding_.begin(), expanding_.end(), t) != expanding_.end()) {
        Fail("template " + Quoted(name) + " contains itself");
    }
    expanding_.push_back(t);
    // The null root makes the template's object its own root, while the label stays that of the
    // instance so messages lead to the entry.
    GameObject* object =
        BuildEntry(t->data(), parent, Document{&t->file(), nullptr}, label, t->name());
    expanding_.pop_back();
    return object;
}

GameObject* LevelBuilder::BuildFromFile(const nlohmann::json& entry, GameObject* parent,
                                        const Document& doc, const std::string& label,
                                        const std::string& defaultName) {
    ReadLater(entry);
    for (const auto& item : entry.items()) {
        if (item.key() == "file" || item.key() == "later")
            continue;
        AtKey(item.key());
        Fail(
            "an object taken from a file takes no other key but \"later\" (write it in that file)");
    }
    AtKey("file");
    // Instances are made while the game plays, which reads no files.
    if (!files_ || !expanding_.empty())
        Fail("only a level file takes objects from files, not a template");
    const nlohmann::json& name = *entry.find("file");
    if (!name.is_string())
        Fail("expected a file name");
    LevelFiles::File file;
    if (Status entered = files_->Enter(*doc.file, name.get<std::string>(), file); !entered)
        Fail(entered.message());
    // Pairs with Enter above, also when the build throws; a failed Enter does not get here.
    struct Leave {
        LevelFiles& files;
        ~Leave() { files.Leave(); }
    } leave{*files_};
    // Messages name the file's object by its own name, and the file it is written in.
    const std::size_t slash = label.rfind('/');
    const std::string outer =
        slash == std::string::npos ? std::string() : label.substr(0, slash + 1);
    // With the label "Room/Shelf/children[2]" and a file whose object is named "Lamp", outer is
    // "Room/Shelf/" and the new label "Room/Shelf/Lamp".
    const std::string own = EntryLabel(*file.document, label.substr(outer.size()));
    // Unlike a template, the file's object keeps doc.root, so it counts as part of the document
    // that includes it.
    return BuildEntry(*file.document, parent, Document{file.path, doc.root}, outer + own,
                      defaultName);
}

LevelBuilder::EntryKeys LevelBuilder::CheckKeys(const nlohmann::json& entry) {
    EntryKeys keys;
    for (const auto& item : entry.items()) {
        const std::string& key = item.key();
        const nlohmann::json* value = &item.value();
        const nlohmann::json** slot = nullptr;
        // Switching on the length leaves few comparisons per key. A key that matches nothing keeps
        // slot null and is reported as unknown.
        switch (key.size()) {
            case 4:
                slot = key == "name" ? &keys.name : nullptr;
                break;
            case 5:
                slot = key == "scale" ? &keys.scale : key == "later" ? &keys.later : nullptr;
                break;
            case 6:
                slot = key == "active" ? &keys.active : nullptr;
                break;
            case 8:
                slot = key == "position"   ? &keys.position
                       : key == "rotation" ? &keys.rotation
                       : key == "children" ? &keys.children
                       : key == "template" ? &keys.fromTemplate
                                           : nullptr;
                break;
            case 9:
                slot = key == "overrides" ? &keys.overrides : nullptr;
                break;
            case 10:
                slot = key == "components" ? &keys.components : nullptr;
                break;
            default:
                break;
        }
        if (slot) {
            *slot = value;
            continue;
        }
        AtKey(key);
        Fail("unknown key (keys: " + ObjectKeyList() + ")");
    }
    if (keys.overrides && !keys.fromTemplate) {
        AtKey("overrides");
        Fail("only an object built from a template takes overrides");
    }
    if (keys.later)
        ReadLater(entry);
    return keys;
}

const std::string* LevelBuilder::ReadLater(const nlohmann::json& entry) {
    const auto it = entry.find("later");
    if (it == entry.end())
        return nullptr;
    AtKey("later");
    const std::string* part = it->get_ptr<const std::string*>();
    if (!part || part->empty())
        Fail("expected the name of the part the object is built with");
    // A template's objects are built whole, whenever the game makes one.
    if (!expanding_.empty())
        Fail("only a level file's objects may be built later, not a template's");
    return part;
}

void LevelBuilder::LeaveEntry(const nlohmann::json& entry, const std::string& part,
                              GameObject* parent, const Document& doc, const std::string& label) {
    LevelParts::Entry later;
    later.part = part;
    later.file = *doc.file;
    later.label = label;
    // Ids are kept instead of pointers, since the game may destroy these objects before the part
    // is built.
    if (parent)
        later.parent = parent->id();
    if (doc.root)
        later.root = doc.root->id();
    later.group = laterGroup_;
    later.slot = laterSlot_;
    // BuildEntry has counted this entry already and will count it again: at depth_ 3 it stores 2,
    // and the later build reaches 3 once more.
    later.depth = depth_ - 1;
    if (const auto name = entry.find("file"); name != entry.end()) {
        // The checks BuildFromFile makes, but the file is only read: it is parsed when built.
        for (const auto& item : entry.items()) {
            if (item.key() == "file" || item.key() == "later")
                continue;
            AtKey(item.key());
            Fail(
                "an object taken from a file takes no other key but \"later\" (write it in that "
                "file)");
        }
        AtKey("file");
        if (!files_)
            Fail("only a level file takes objects from files, not a template");
        if (!name->is_string())
            Fail("expected a file name");
        if (Status read = files_->Read(*doc.file, name->get<std::string>(), later.path, later.text);
            !read)
            Fail(read.message());
    } else {
        // Only the address is kept, so the JSON document must stay alive and unchanged until
        // BuildLater has run.
        later.entry = &entry;
    }
    later_->Add(std::move(later));
}

GameObject* LevelBuilder::BuildLater(LevelParts& parts, std::size_t index) {
    LevelParts::Entry& later = parts.entry(index);
    At(later.file, later.label);
    GameObject* parent = later.parent ? world_.Resolve(later.parent) : nullptr;
    GameObject* root = later.root ? world_.Resolve(later.root) : nullptr;
    // An unset id means there was no parent or root; a set id that no longer resolves means the
    // object is gone.
    if ((later.parent && !parent) || (later.root && !root))
        Fail("the objects it is built under are gone");
    // What the entry holds is built with it.
    LevelParts* const leaving = std::exchange(later_, nullptr);
    laterGroup_ = LevelParts::kNoGroup;
    recordNext_ = true;
    // Resumes the nesting count, so the limit holds across parts as if the entry had been built in
    // place.
    depth_ = later.depth;
    GameObject* object = nullptr;
    if (later.entry) {
        object = BuildEntry(*later.entry, parent, Document{&later.file, root}, later.label,
                            std::string());
    } else {
        AtKey("file");
        if (!files_)
            Fail("only a level file takes objects from files, not a template");
        LevelFiles::File file;
        // Takes the path and text LeaveEntry kept, so the entry does not have to be looked up
        // again.
        if (Status opened = files_->Open(later.path, later.text, file); !opened)
            Fail(opened.message());
        struct Leave {
            LevelFiles& files;
            ~Leave() { files.Leave(); }
        } leave{*files_};
        // Named as BuildFromFile names it.
        const std::size_t slash = later.label.rfind('/');
        const std::string outer =
            slash == std::string::npos ? std::string() : later.label.substr(0, slash + 1);
        const std::string own = EntryLabel(*file.document, later.label.substr(outer.size()));
        object = BuildEntry(*file.document, parent, Document{file.path, root}, outer + own,
                            std::string());
    }
    depth_ = 0;
    later_ = leaving;
    // Set after the build, so one that threw stays unbuilt.
    later.built = true;
    // In its written place among its siblings: before the first one written after it that exists.
    if (later.group != LevelParts::kNoGroup && parent) {
        LevelParts::Group& group = parts.group(later.group);
        group.slots[later.slot] = object->id();
        // Written A, B, C, D with B and C left for later: building B skips C's unfilled slot,
        // finds D at index 1 and goes there, giving A, B, D. C then finds D at index 2.
        for (std::size_t next = later.slot + 1; next < group.slots.size(); ++next) {
            const GameObject* sibling = world_.Resolve(group.slots[next]);
            if (!sibling || sibling->parent() != parent)
                continue;
            // The index is searched for afresh because children may have been added, removed or
            // reordered since.
            for (std::size_t i = 0; i < parent->childCount(); ++i) {
                if (&parent->child(i) == sibling) {
                    object->SetSiblingIndex(i);
                    break;
                }
            }
            break;
        }
    }
    return object;
}

std::string LevelBuilder::ReadName(const EntryKeys& keys, const std::string& defaultName) {
    AtKey("name");
    const nlohmann::json* it = keys.name;
    if (!it) {
        if (defaultName.empty())
            Fail("required");
        return defaultName;
    }
    if (!it->is_string())
        Fail("expected a string");
    std::string name = it->get<std::string>();
    if (name.empty())
        Fail("must not be empty");
    if (!IsUsableName(name))
        Fail(Quoted(name) + " is not a usable name (no \"/\", \".\", \"..\", \"~\")");
    return name;
}

// A key that is absent leaves the value alone, so an instance keeps what its template set.
void LevelBuilder::ApplyTransform(const EntryKeys& keys, GameObject& object) {
    Transform& transform = object.transform();
    if (const nlohmann::json* it = keys.active) {
        AtKey("active");
        bool active = true;
        FieldCodec<bool>::Load(active, *it, *this);
        object.SetActive(active);
    }
    if (const nlohmann::json* it = keys.position) {
        AtKey("position");
        Vec3 position{0.0f};
        FieldCodec<Vec3>::Load(position, *it, *this);
        // Far enough for any room; past it, grid cells and navigation lose their precision.
        if (glm::any(glm::greaterThan(glm::abs(position), Vec3(kMaxCoordinate))))
            Fail("out of range (-1e+06 to 1e+06)");
        transform.SetLocalPosition(position);
    }
    if (const nlohmann::json* it = keys.rotation) {
        AtKey("rotation");
        Quat rotation = IdentityQuat();
        FieldCodec<Quat>::Load(rotation, *it, *this);
        transform.SetLocalRotation(rotation);
    }
    if (const nlohmann::json* it = keys.scale) {
        AtKey("scale");
        Vec3 scale{1.0f};
        if (it->is_number()) {
            scale = Vec3(it->get<float>());
        } else if (it->is_array() && it->size() == 3) {
            FieldCodec<Vec3>::Load(scale, *it, *this);
        } else {
            Fail("expected a number or an array of 3 numbers");
        }
        transform.SetLocalScale(scale);
    }
}

void LevelBuilder::AddComponents(const EntryKeys& keys, GameObject& object, const Document& doc,
                                 const std::string& label) {
    const nlohmann::json* list = keys.components;
    if (!list)
        return;
    At(*doc.file, label);
    AtKey("components");
    if (!list->is_array())
        Fail("expected an array");
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& value = (*list)[i];
        // Loading the previous component moved the location, so it is set again for each one.
        At(*doc.file, label);
        AtIndex("components", i);
        if (!value.is_object())
            Fail("expected an object");
        PushField("type");
        const auto typeName = value.find("type");
        if (typeName == value.end())
            Fail("required");
        if (!typeName->is_string())
            Fail("expected a component type name");
        const ComponentRegistry::Type* type =
            registry.Find(typeName->get_ref<const std::string&>());
        if (!type)
            Fail("unknown component type " + Quoted(typeName->get<std::string>()));
        Component* component = type->add(object);
        LoadComponent(*component, *type, value, object, doc, false);
    }
}

void LevelBuilder::AddChildren(const EntryKeys& keys, GameObject& object, const Document& doc,
                               const std::string& label) {
    const nlohmann::json* list = keys.children;
    if (!list)
        return;
    At(*doc.file, label);
    AtKey("children");
    if (!list->is_array())
        Fail("expected an array");
    // While entries are left for later, the places of a parent's written children are kept for
    // those built later.
    std::size_t group = LevelParts::kNoGroup;
    if (later_) {
        for (const nlohmann::json& child : *list) {
            if (child.is_object() && child.contains("later")) {
                // One slot per written child, not just the later ones, since the built ones mark
                // where the others belong.
                group = later_->AddGroup(object.id(), list->size());
                break;
            }
        }
    }
    std::string childLabel;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& child = (*list)[i];
        // "<label>/<name>", or "<label>/children[i]" for a child without a usable name.
        childLabel.assign(label).push_back('/');
        if (const std::string* name = UsableLabel(child)) {
            childLabel.append(*name);
        } else {
            childLabel.append("children[").append(std::to_string(i)).push_back(']');
        }
        // Set for each child because building the one before may have replaced them with the group
        // of its own children.
        laterGroup_ = group;
        laterSlot_ = i;
        GameObject* built = BuildEntry(child, &object, doc, childLabel, std::string());
        if (group != LevelParts::kNoGroup && built)
            later_->group(group).slots[i] = built->id();
    }
}

void LevelBuilder::ApplyOverrides(const EntryKeys& keys, GameObject& object, const Document& doc,
                                  const std::string& label, std::size_t referencesBefore) {
    const nlohmann::json* overrides = keys.overrides;
    if (!overrides)
        return;
    overriddenFrom_ = referencesBefore;
    At(*doc.file, label);
    AtKey("overrides");
    if (!overrides->is_object())
        Fail("expected an object of fields by component type");
    for (const auto& item : overrides->items()) {
        At(*doc.file, label);
        AtKey("overrides");
        PushField(item.key());
        // "Type" overrides the instance's root; "Child/Grandchild/Type" an object inside it.
        const std::size_t slash = item.key().rfind('/');
        // The key "Door/Handle/Lock" splits into the path "Door/Handle" and the type "Lock".
        const std::string typeName =
            slash == std::string::npos ? item.key() : item.key().substr(slash + 1);
        GameObject* target = &object;
        if (slash != std::string::npos) {
            const std::string path = item.key().substr(0, slash);
            // Any path containing ".." counts as not found, which keeps an override inside the
            // instance.
            target = path.find("..") == std::string::npos ? object.Find(path) : nullptr;
            if (!target)
                Fail("the template has no object " + Quoted(item.key().substr(0, slash)));
        }
        const ComponentRegistry::Type* type = ComponentRegistry::Instance().Find(typeName);
        if (!type)
            Fail("unknown component type " + Quoted(typeName));
        Component* component = nullptr;
        // Takes the first component of the type; a second one on the same object cannot be
        // overridden.
        for (std::size_t i = 0; i < target->componentCount() && !component; ++i) {
            if (target->component(i).typeName() == typeName)
                component = &target->component(i);
        }
        if (!component)
            Fail("the object has no " + typeName + " component");
        LoadComponent(*component, *type, item.value(), *target, doc, true);
    }
}

void LevelBuilder::LoadComponent(Component& component, const ComponentRegistry::Type& type,
                                 const nlohmann::json& value, GameObject& object,
                                 const Document& doc, bool again) {
    AtComponent(type.name);
    if (!value.is_object())
        Fail("expected an object of fields");
    // The registered fields cast from the class itself, which need not start at its Component
    // base (an interface may come first): the most derived object is that class.
    void* self = dynamic_cast<void*>(&component);
    // Only what CheckRules has something to check in is listed (with its place for the message).
    if (!again && type.hasRules)
        loaded_.push_back({self, &type.fields, Location(), &type.needs});
    // Context for ResolveObject calls made while the fields load; cleared afterwards, so that an
    // object path outside a component is refused.
    object_ = &object;
    root_ = doc.root;
    target_ = self;
    loadingAgain_ = again;
    // "enabled" is set on the component itself rather than through its registered fields, so it is
    // loaded here and LoadFields is told to skip it.
    if (const auto it = value.find("enabled"); it != value.end()) {
        PushField("enabled");
        bool enabled = true;
        FieldCodec<bool>::Load(enabled, *it, *this);
        component.SetEnabled(enabled);
        PopField();
    }
    if (again) {
        // The key of an override already names the type, so "type" is not skipped here.
        LoadFields(type.fields, self, value, *this, {"enabled"});
    } else {
        LoadFields(type.fields, self, value, *this, {"type", "enabled"});
    }
    object_ = nullptr;
    root_ = nullptr;
    target_ = nullptr;
    loadingAgain_ = false;
}

// Does not return. Callers depend on that, since they go on to use the value they just tested.
void LevelBuilder::Fail(const std::string& message) {
    throw LevelError(Location() + ": " + message);
}

// The path is recorded, not followed, as the object may not have been built yet. The outermost
// field is stored with it: a path under "_list[2]._field" is filed under "_list", the name Drop is
// given.
void LevelBuilder::ResolveObject(const std::string& path, Resolver resolve) {
    if (!object_)
        Fail("an object path is not allowed here");
    references_.Add({object_, root_, target_, fields_.empty() ? std::string() : fields_.front(),
                     path, std::move(resolve), Location()});
}

// A template of the file hides one of the same name in the world; null if neither has it.
const Template* LevelBuilder::FindTemplate(std::string_view name) {
    if (fileTemplates_) {
        const auto it = fileTemplates_->find(name);
        if (it != fileTemplates_->end())
            return it->second.get();
    }
    return world_.FindTemplate(name);
}

void LevelBuilder::PushField(std::string name) {
    // An override loads a field a second time: the template's references for it no longer apply
    // (and may point into storage the new value replaced).
    if (loadingAgain_ && fields_.empty())
        references_.Drop(target_, name, overriddenFrom_);
    fields_.push_back(std::move(name));
}

void LevelBuilder::PopField() {
    if (!fields_.empty())
        fields_.pop_back();
}

// Call after the objects are built, so a path can name one written further down.
void LevelBuilder::ResolveReferences(std::vector<LevelReferences::Reference>* unfound) {
    references_.ResolveAll(world_, unfound);
}

void LevelBuilder::CheckRules() {
    // Taken out first, so each component is checked at most once, even if a rule throws.
    std::vector<Loaded> loaded;
    loaded.swap(loaded_);
    // Whether the world holds each run-wide object asked for, found once per check.
    std::map<std::type_index, bool> held;
    for (const Loaded& component : loaded) {
        for (const FieldInfo& field : *component.fields) {
            if (!field.check)
                continue;
            // A reason may begin with an index: "[2]: too small" for "_list" gives "_list[2]: too
            // small", while "too small" gives "_list: too small".
            if (std::string reason = field.check(component.self); !reason.empty())
                throw LevelError(component.where + "." + field.name +
                                 (reason.starts_with('[') ? "" : ": ") + reason);
        }
        for (const RunWideNeed& need : *component.needs) {
            // The first component to ask starts the search and the rest reuse the answer.
            const auto [it, added] = held.try_emplace(need.type, false);
            if (added)
                it->second = WorldHolds(world_, need);
            if (!it->second) {
                throw LevelError(component.where + ": needs a run-wide " +
                                 ComponentRegistry::Instance().NameOf(need.type) +
                                 ", and no active object of the level has one");
            }
        }
    }
}

void LevelBuilder::At(const std::string& file, const std::string& label) {
    file_ = file;
    label_ = label;
    where_.clear();
    fields_.clear();
}

void LevelBuilder::AtKey(std::string_view key) {
    where_.assign(1, '"').append(key).push_back('"');
    fields_.clear();
}

void LevelBuilder::AtComponent(std::string_view name) {
    where_.assign(name);
    fields_.clear();
}

void LevelBuilder::AtIndex(std::string_view list, std::size_t index) {
    where_.assign(list).push_back('[');
    where_.append(std::to_string(index)).push_back(']');
    fields_.clear();
}

std::string LevelBuilder::Location() const {
    // Made for every component and reference loaded, so in one allocation.
    std::size_t size = file_.size() + 2 + label_.size() + 2 + where_.size();
    // One extra character for the dot; an index piece takes none, so the size is an upper bound.
    for (const std::string& field : fields_)
        size += 1 + field.size();
    std::string location;
    location.reserve(size);
    location.append(file_).append(": ").append(label_);
    // The key or component, then its fields: "Type._list[2]._field".
    bool started = false;
    // The first piece shown is set off by ": "; an empty where_ is skipped, so a field can come
    // first.
    const auto put = [&](std::string_view piece) {
        if (piece.empty())
            return;
        if (!started)
            location.append(": ");
        started = true;
        location.append(piece);
    };
    put(where_);
    for (const std::string& field : fields_) {
        if (started && !field.starts_with('['))
            put(".");
        put(field);
    }
    return location;
}

}  // namespace platform
