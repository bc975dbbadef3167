#include "platform/level/LevelLoader.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/app/World.h"
#include "platform/base/JsonFile.h"
#include "platform/level/LevelBuilder.h"
#include "platform/level/LevelFiles.h"
#include "platform/level/LevelParts.h"
#include "platform/level/LevelProofs.h"
#include "platform/scene/FieldContext.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace platform {
namespace {

// A document of the load: the file itself or one it includes. `owned` is the same document when
// the load read it itself (its templates can be moved out of it), else null.
struct Document {
    const nlohmann::json* level;
    const std::string* file;
    nlohmann::json* owned;
    const LevelFiles::TemplateTexts* templateTexts = nullptr;
};

// Checks the document's top level and lists the documents of its "include" list, theirs first,
// then the document itself.
void ListDocuments(const nlohmann::json& level, const std::string& file, nlohmann::json* owned,
                   const LevelFiles::TemplateTexts* templateTexts, LevelFiles& files,
                   std::vector<Document>& documents) {
    if (!level.is_object()) {
        throw LevelError(file + ": expected an object with \"templates\" and \"objects\"");
    }
    for (const auto& item : level.items()) {
        if (item.key() != "include" && item.key() != "templates" && item.key() != "objects") {
            throw LevelError(file + ": \"" + item.key() +
                             "\": unknown key (keys: include, templates, objects)");
        }
    }
    if (const auto list = level.find("include"); list != level.end()) {
        if (!list->is_array())
            throw LevelError(file + ": \"include\": expected an array of file names");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string where = file + ": \"include\"[" + std::to_string(i) + "]: ";
            const nlohmann::json& name = (*list)[i];
            if (!name.is_string())
                throw LevelError(where + "expected a file name");
            LevelFiles::File included;
            if (Status entered = files.Enter(file, name.get<std::string>(), included); !entered)
                throw LevelError(where + entered.message());
            ListDocuments(*included.document, *included.path, included.document,
                          included.templateTexts, files, documents);
            files.Leave();
        }
    }
    documents.push_back(Document{&level, &file, owned, templateTexts});
}

// Reads the document's templates; returns its objects (or null). A template name loaded before
// stays with its first file: objects built from it hold on to it.
const nlohmann::json* ReadDocument(const World& world, const Document& document,
                                   LevelBuilder::TemplateMap& templates) {
    const nlohmann::json& level = *document.level;
    const std::string& file = *document.file;
    if (const auto it = level.find("templates"); it != level.end()) {
        if (!it->is_object()) {
            throw LevelError(file + ": \"templates\": expected an object of templates by name");
        }
        // A file the load read itself gives its templates up rather than copying them: nothing
        // reads them from the file again.
        nlohmann::json* owned = document.owned ? &(*document.owned)["templates"] : nullptr;
        for (const auto& item : it->items()) {
            if (item.key().empty())
                throw LevelError(file + ": \"templates\": a template needs a name");
            if (!item.value().is_object()) {
                throw LevelError(file + ": templates/" + item.key() + ": expected an object");
            }
            const Template* loaded = world.FindTemplate(item.key());
            if (const auto same = templates.find(item.key()); same != templates.end())
                loaded = same->second.get();
            if (loaded) {
                throw LevelError(file + ": templates/" + item.key() + ": template \"" + item.key() +
                                 "\" is already loaded from " + loaded->file());
            }
            nlohmann::json data =
                owned ? std::move((*owned)[item.key()]) : nlohmann::json(item.value());
            templates.emplace(item.key(),
                              std::make_unique<Template>(item.key(), std::move(data), file));
        }
    }
    if (document.templateTexts) {
        const LevelFiles::TemplateTexts& texts = *document.templateTexts;
        for (const auto& [name, text] : texts.templates) {
            if (name.empty())
                throw LevelError(file + ": \"templates\": a template needs a name");
            if (!text.starts_with('{'))
                throw LevelError(file + ": templates/" + name + ": expected an object");
            const Template* loaded = world.FindTemplate(name);
            if (const auto same = templates.find(name); same != templates.end())
                loaded = same->second.get();
            if (loaded) {
                throw LevelError(file + ": templates/" + name + ": template \"" + name +
                                 "\" is already loaded from " + loaded->file());
            }
            templates.emplace(name, std::make_unique<Template>(name, texts.source, text, file));
        }
    }
    const auto objects = level.find("objects");
    if (objects == level.end())
        return nullptr;
    if (!objects->is_array())
        throw LevelError(file + ": \"objects\": expected an array");
    return &*objects;
}

// Calls `visit` with every component of `object` and its descendants that is not going away.
template <class Visit>
void ForEachLiveComponent(const GameObject& object, const Visit& visit) {
    if (object.destroyed())
        return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& component = object.component(i);
        if (!component.destroyed())
            visit(component);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        ForEachLiveComponent(object.child(i), visit);
}

// Fails when a component of `built` (the file's top-level objects) lists a save key that another
// component of the world lists too. The world's other objects claim their keys first, so that the
// message names the file's object and a clash among older objects alone does not fail this file.
void CheckSaveKeys(const World& world, const std::vector<GameObject*>& built,
                   const std::string& file) {
    std::unordered_map<std::string, const Component*> owners;
    std::vector<std::string> keys;
    const auto listKeys = [&keys](const Component& component) {
        keys.clear();
        component.CollectSaveKeys(keys);
    };

    const std::unordered_set<const GameObject*> fromFile(built.begin(), built.end());
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        if (fromFile.contains(&world.root(i)))
            continue;
        ForEachLiveComponent(world.root(i), [&](const Component& component) {
            listKeys(component);
            for (std::string& key : keys)
                owners.try_emplace(std::move(key), &component);
        });
    }
    for (const GameObject* object : built) {
        ForEachLiveComponent(*object, [&](const Component& component) {
            listKeys(component);
            for (const std::string& key : keys) {
                const auto [owner, added] = owners.try_emplace(key, &component);
                if (added || owner->second == &component)
                    continue;
                const Component& other = *owner->second;
                throw LevelError(file + ": " + component.gameObject().Path() + ": " +
                                 component.typeName() + ": save key \"" + key +
                                 "\" is also used by " + other.gameObject().Path() + " (" +
                                 other.typeName() + ")");
            }
        });
    }
}

}  // namespace

Status LevelLoader::LoadFile(World& world, const std::string& path, const LevelProofs* proofs) {
    std::string text;
    // When the files of the load kept last still hold the same bytes, this is that load: its
    // files are read first, and their templates parsed only when built.
    std::vector<std::pair<std::string, std::string>> ahead;
    if (proofs && world.rootCount() == 0 && world.templateCount() == 0) {
        LevelProofs::Last last = proofs->LastKept();
        if (!last.files.empty() && last.files.front() == path) {
            LevelProofs::Key same;
            for (std::string& file : last.files) {
                std::string bytes;
                if (!JsonFile::ReadText(file, bytes))
                    break;
                same.AddFile(file, bytes);
                ahead.emplace_back(std::move(file), std::move(bytes));
            }
            if (ahead.size() != last.files.size() || same.value() != last.key)
                ahead.clear();
        }
    }
    if (!ahead.empty()) {
        text = std::move(ahead.front().second);
        ahead.erase(ahead.begin());
    } else if (Status read = JsonFile::ReadText(path, text); !read) {
        return read;
    }
    auto level = std::make_shared<nlohmann::json>();
    if (Status parsed = JsonFile::Parse(text, path, /*allowComments=*/true, *level); !parsed)
        return parsed;
    LevelProofs::Key key;
    key.AddFile(path, text);
    text = std::string();
    LevelFiles files(path, key);
    files.Trust(std::move(ahead));
    Status loaded = Load(world, *level, path, files, proofs);
    // The documents are freed with the world rather than before the first frame.
    if (loaded) {
        world.KeepUntilEnd(std::move(level));
        world.KeepUntilEnd(files.TakeDocuments());
    }
    return loaded;
}

Status LevelLoader::LoadJson(World& world, const nlohmann::json& level, const std::string& file) {
    LevelFiles files(file);
    return Load(world, level, file, files, nullptr);
}

Status LevelLoader::Load(World& world, const nlohmann::json& level, const std::string& file,
                         LevelFiles& files, const LevelProofs* proofs) {
    // What the checks find depends on the files and the code alone only in an empty world.
    if (world.rootCount() > 0 || world.templateCount() > 0)
        proofs = nullptr;
    LevelBuilder::TemplateMap templates;
    LevelBuilder builder(world, &templates, &files);
    // Nothing wakes before the whole file is built and checked.
    world.BeginBuild();
    const auto abandon = [&](std::string message) {
        builder.DestroyBuilt();
        world.EndBuild();  // skips what was just scheduled for destruction
        world.FlushDestroyed();
        return Status::Error(std::move(message));
    };
    std::vector<GameObject*> built;
    bool proven = false;
    // A load that may be proven leaves the entries marked "later" unbuilt until it knows.
    std::unique_ptr<LevelParts> later;
    if (proofs) {
        later = std::make_unique<LevelParts>();
        builder.LeaveForLater(later.get());
    }
    try {
        std::vector<Document> documents;
        ListDocuments(level, file, nullptr, nullptr, files, documents);
        // Every document's templates first: an included file's objects may use the templates of
        // the file that includes it.
        std::vector<const nlohmann::json*> objectLists;
        for (const Document& document : documents)
            objectLists.push_back(ReadDocument(world, document, templates));
        for (std::size_t d = 0; d < documents.size(); ++d) {
            if (!objectLists[d])
                continue;
            const nlohmann::json& objects = *objectLists[d];
            for (std::size_t i = 0; i < objects.size(); ++i) {
                const nlohmann::json& entry = objects[i];
                const std::string fallback = "objects[" + std::to_string(i) + "]";
                if (GameObject* object = builder.Build(entry, nullptr, *documents[d].file,
                                                       LevelBuilder::EntryLabel(entry, fallback)))
                    built.push_back(object);
            }
        }
        // Every file of the load has been read by now.
        proven = proofs && proofs->Holds(files.key().value());
        if (later && (!proven || later->entryCount() == 0)) {
            // Files not checked before are built and checked whole, as any load.
            builder.LeaveForLater(nullptr);
            for (std::size_t i = 0; i < later->entryCount(); ++i) {
                GameObject* object = builder.BuildLater(*later, i);
                if (!later->entry(i).parent)
                    built.push_back(object);
            }
            later.reset();
        }
        if (later) {
            // Those of the proven level's references that name objects of the parts left for
            // later wait for them.
            std::vector<LevelReferences::Reference> unfound;
            builder.ResolveReferences(&unfound);
            for (LevelReferences::Reference& reference : unfound) {
                later->waiting().push_back({reference.owner->id(),
                                            reference.root ? reference.root->id() : ObjectId{},
                                            std::move(reference.path), std::move(reference.resolve),
                                            std::move(reference.where)});
            }
        } else {
            builder.ResolveReferences();
        }
        // A proven load passed every rule with these bytes before.
        if (!proven)
            builder.CheckRules();
        if (!proven) {
            // One template at a time, so that one check never finds another's objects by path.
            for (const auto& [name, t] : templates) {
                GameObject* check = builder.BuildTemplate(*t, nullptr, "templates/" + name);
                builder.ResolveReferences();
                builder.CheckRules();
                world.Destroy(check);
            }
            CheckSaveKeys(world, built, file);
        }
    } catch (const LevelError& e) {
        return abandon(e.what());
    } catch (const std::exception& e) {
        return abandon(file + ": " + e.what());
    } catch (...) {
        abandon(std::string());
        throw;
    }
    // Awake may look templates up by name.
    for (auto& [name, t] : templates)
        world.AddTemplate(std::move(t));
    if (later)
        world.SetLevelParts(std::move(later));
    world.EndBuild();
    world.FlushDestroyed();  // the template checks
    // Not being able to remember it only costs the next launch the checks.
    if (proofs && !proven)
        (void)proofs->Keep(files.key().value(), files.paths());
    return Status::Ok();
}

Status LevelLoader::BuildLater(World& world, std::string_view part) {
    LevelParts* parts = world.levelParts();
    if (!parts || !parts->Holds(part))
        return Status::Ok();
    // Reads no file: what a part's files hold was read by the load.
    LevelFiles files{std::string(part)};
    LevelBuilder builder(world, nullptr, &files);
    world.BeginBuild();
    try {
        for (std::size_t i = 0; i < parts->entryCount(); ++i) {
            if (!parts->entry(i).built && parts->entry(i).part == part)
                builder.BuildLater(*parts, i);
        }
        std::vector<LevelReferences::Reference> unfound;
        builder.ResolveReferences(&unfound);
        std::vector<LevelParts::Waiting>& waiting = parts->waiting();
        // What the part names in parts still to come waits too; what waited for it is set.
        for (LevelReferences::Reference& reference : unfound) {
            waiting.push_back({reference.owner->id(),
                               reference.root ? reference.root->id() : ObjectId{},
                               std::move(reference.path), std::move(reference.resolve),
                               std::move(reference.where)});
        }
        std::erase_if(waiting, [&](const LevelParts::Waiting& reference) {
            GameObject* owner = world.Resolve(reference.owner);
            if (!owner)
                return true;  // gone with what it would have been set on
            GameObject* root = reference.root ? world.Resolve(reference.root) : nullptr;
            GameObject* found = LevelReferences::Find(world, owner, root, reference.path);
            if (!found)
                return false;
            if (std::string reason = reference.resolve(*found); !reason.empty())
                throw LevelError(reference.where + ": \"" + reference.path + "\": " + reason);
            return true;
        });
    } catch (const std::exception& e) {
        // What was built goes; the part is left as it was, unbuilt.
        builder.DestroyBuilt();
        for (std::size_t i = 0; i < parts->entryCount(); ++i) {
            if (parts->entry(i).part == part)
                parts->entry(i).built = false;
        }
        world.EndBuild();
        return Status::Error(e.what());
    }
    world.KeepUntilEnd(files.TakeDocuments());
    world.EndBuild();
    return Status::Ok();
}

GameObject* LevelLoader::Instantiate(World& world, const Template& t, GameObject* parent,
                                     const std::optional<Placement>& placement) {
    LevelBuilder builder(world);
    GameObject* object = nullptr;
    world.BeginBuild();
    try {
        const std::string label =
            (parent ? parent->Path() + "/" : "") + LevelBuilder::EntryLabel(t.data(), t.name());
        object = builder.BuildTemplate(t, parent, label);
        if (placement) {
            object->transform().SetPosition(placement->position);
            object->transform().SetRotation(placement->rotation);
        }
        builder.ResolveReferences();
    } catch (...) {
        builder.DestroyBuilt();
        world.EndBuild();
        throw;
    }
    world.EndBuild();
    return object;
}

}  // namespace platform
