// Builds scene objects from level files (JSON): the object tree with names, active flags,
// transforms, components with their configuration fields and references, and the object templates
// that code instantiates later. Any fault in a file fails the load with a message naming the file,
// the object path and the field. The building itself is done by a LevelBuilder.
//
// A level file:
//
//     {
//       "templates": { "Coin": { "name": "Coin", "components": [...], "children": [...] } },
//       "objects": [
//         { "name": "Game", "active": true,
//           "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//           "components": [ { "type": "SaveableVariable", "enabled": true, "_maxValue": 5 } ],
//           "children": [ { "name": "Child" } ] },
//         { "name": "Machine2", "template": "Machine", "position": [4, 0, 0],
//           "overrides": { "DyeMachine": { "_colorType": "BLUE" } } }
//       ]
//     }
//
// Top-level keys: "templates", "objects", and "include": [file names], documents of the same form
// loaded with this one (their includes first, then them, then this file): all templates of the
// load are known before any object is built. An object entry {"file": "rooms/room1.json"} (no
// other key) is the object written in that file, built in its place; "~" paths in it start where
// they would in the including file. A file name is relative to the folder of the file naming it
// and stays inside it (no absolute path, no ".."); each file is read once per load, files nest at
// most 16 deep, and templates take no objects from files. Messages name the file an object or
// template is written in.
//
// Object keys (any other is an error):
//   "name"       required, not empty, no "/" (and not ".", ".." or "~");
//   "active"     true or false, default true;
//   "position"   [x, y, z], local to the parent;
//   "rotation"   Euler degrees [x, y, z] (QuatFromEulerDegrees) or a quaternion [x, y, z, w];
//   "scale"      [x, y, z], or one number for a uniform scale;
//   "components" [{ "type": registered name, "enabled": true/false, then fields by name }];
//                missing fields keep the class default;
//   "children"   [objects];
//   "template"   the object is built from that template (of this file or one loaded before);
//                then the entry's name, active flag and transform replace the template's (the name
//                is optional here), "overrides" ({ component type: { fields } }) loads fields
//                again onto the first component of that exact type on the object (a key
//                "Child/Grandchild/Type" onto one of an object inside the instance), and the
//                entry's own components and children are added. Templates may use templates, not
//                themselves.
//   "later"      a part name: the object (with its subtree) belongs to that part of the level. A
//                load with proofs (see LoadFile) from files this build checked whole before leaves
//                it unbuilt, with an entry {"file": ...} read but not parsed, until the game asks
//                for the part (BuildLater); references of the level that name its objects stay
//                null until then. Any other load builds it at once, and checks it like the rest.
//                Not in templates. The only key an entry {"file": ...} takes besides "file".
// Templates are objects too; one without a name is named after its template.
//
// Object paths (reference fields), resolved once the whole file's tree, or the whole template
// instance, exists and before anything wakes:
//   "A/B" or "/A/B"   from the scene's top level;
//   ".", "./X/Y"      the object holding the component, a descendant of it;
//   "..", "../X"      from its parent;
//   "~", "~/X"        from the root of the document the field is written in: the template
//                     instance for a template's objects, else the level's top-level object the
//                     component sits under (overrides and added children of a template's entry
//                     belong to the level).
//
// Save keys: two components must not keep their progress under one preferences key made from
// object names (two same-named machines would open together). Once the file's objects are built
// and before anything wakes, every component of the world lists such keys (CollectSaveKeys); a key
// that a component of the file shares with any other component, of the file or of one loaded
// before, fails the load. Objects being destroyed do not count; objects instantiated from
// templates later are not checked.
//
// Messages: "<file>: <object path>: <ComponentType>.<field>[index]: <reason>", for object keys
// "<file>: <object path>: "<key>": <reason>", for syntax errors "<file>: <parser message>" and
// "<file>: cannot open", for a shared save key "<file>: <object path>: <ComponentType>: save key
// "<key>" is also used by <other object path> (<OtherType>)". Objects of a template being checked
// are named "templates/<Name>/...". A template name that a file loaded before already holds is
// refused: "<file>: templates/<Name>: template "<Name>" is already loaded from <first file>".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/base/Status.h"

namespace platform {

class GameObject;
class LevelFiles;
class LevelProofs;
class Template;
class World;

// A world position and rotation for a new object.
struct Placement {
    Vec3 position{0.0f};
    Quat rotation = IdentityQuat();
};

class LevelLoader {
  public:
    // Loads a level file into the world: its templates go into the world, its objects are built,
    // their references set and their save keys checked, then they wake (Awake, OnEnable). Each
    // template is also built once on the side and thrown away unwoken, so a bad template fails the
    // load rather than the game later. On failure nothing of the file stays in the world and no
    // hook of it has run. The load ends with the world's destruction point (FlushDestroyed).
    // With `proofs`, a load into an empty world whose files this build has checked whole before
    // skips the template, save key and field rule checks (their outcome is the same) and leaves
    // the entries marked "later" for BuildLater, and a load that passes them is remembered there.
    // Such a load reads the files the proof lists first, and when their bytes are the ones
    // checked, keeps each template of theirs as text, parsed when it is first built.
    // The parsed files stay with the world until it ends.
    static Status LoadFile(World& world, const std::string& path,
                           const LevelProofs* proofs = nullptr);
    // The same for a document already parsed; `file` names it in messages.
    static Status LoadJson(World& world, const nlohmann::json& level, const std::string& file);
    // Builds a template's objects under `parent` (or at the top level), placed at `placement` in
    // world space if given (before they wake), else at the template's own local transform; then
    // sets references and wakes them. Templates were checked when loaded, so this fails only when
    // the world changed since (an absolute path that finds nothing now): it then throws a
    // LevelError, and what was built is scheduled for destruction without having woken.
    static GameObject* Instantiate(World& world, const Template& t, GameObject* parent,
                                   const std::optional<Placement>& placement);
    // Builds the objects of the level's part `part` that the load left for later, each where
    // the load would have built it (under the same parent, in its written place among the
    // siblings), sets their references and those of the level that name them, then wakes them.
    // Nothing to do (Ok) when no entry of the part waits: the load built it, or this did before.
    // The part's files were checked whole, so this fails only when the world changed since (the
    // objects it goes under are gone); then nothing of the part stays.
    static Status BuildLater(World& world, std::string_view part);

  private:
    static Status Load(World& world, const nlohmann::json& level, const std::string& file,
                       LevelFiles& files, const LevelProofs* proofs);
};

}  // namespace platform
