// The parts of a level left to be built later: object entries marked "later": "<part>" that a load
// whose files were checked whole before (LevelProofs) did not build, so that a launch builds only
// what it shows. Held by the World; the LevelLoader records them while it builds and builds a part
// when the game asks for it (LevelLoader::BuildLater). Keeps what each entry needs to be built as
// the load would have built it: where it was written (for messages), its parent and its place
// among its siblings, the "~" root, and for an entry {"file": ...} the file's bytes, parsed only
// then. References of the load that name objects of a part not built yet wait here and are set
// once it is. Objects are held by ObjectId, never by address.
#pragma once

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FieldContext.h"
#include "platform/scene/ObjectId.h"

namespace platform {

class LevelParts {
  public:
    // One entry left for later.
    struct Entry {
        std::string part;
        // The entry as written, or null for an entry {"file": ...}; it points into a document
        // the world keeps until it ends.
        const nlohmann::json* entry = nullptr;
        // For an entry {"file": ...}: the file it names (its path) and its bytes.
        std::string path;
        std::string text;
        std::string file;   // the file the entry is written in
        std::string label;  // how messages name it
        ObjectId parent;    // none: the top level
        ObjectId root;      // where "~/" starts; none: at the entry's own object
        // Its place among the parent's written children: group and slot (see Group).
        std::size_t group = kNoGroup;
        std::size_t slot = 0;
        int depth = 0;  // how deep the load was when it came to the entry
        bool built = false;
    };

    // The written children of one parent holding an entry for later, in the order written: each
    // slot names the object built from it, or none while it is not built. An entry built later
    // goes before the first sibling written after it that exists, so that the order of the
    // children is that of the file.
    struct Group {
        ObjectId parent;
        std::vector<ObjectId> slots;
    };

    // A reference of the load whose object is in a part not built yet.
    struct Waiting {
        ObjectId owner;  // the object holding the component
        ObjectId root;   // where "~/" starts
        std::string path;
        FieldContext::Resolver resolve;
        std::string where;
    };

    static constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

    std::size_t Add(Entry entry) {
        entries_.push_back(std::move(entry));
        return entries_.size() - 1;
    }
    Entry& entry(std::size_t i) { return entries_[i]; }
    std::size_t entryCount() const { return entries_.size(); }

    std::size_t AddGroup(ObjectId parent, std::size_t slots) {
        groups_.push_back(Group{parent, std::vector<ObjectId>(slots)});
        return groups_.size() - 1;
    }
    Group& group(std::size_t i) { return groups_[i]; }

    // Whether `part` names entries not built yet.
    bool Holds(std::string_view part) const;

    std::vector<Waiting>& waiting() { return waiting_; }

  private:
    std::deque<Entry> entries_;
    std::deque<Group> groups_;
    std::vector<Waiting> waiting_;
};

}  // namespace platform
