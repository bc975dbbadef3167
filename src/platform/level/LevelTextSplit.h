// Splits the text of a level file whose bytes a load checked whole before (LevelProofs) into its
// top-level members, parsing all but the templates, which it leaves as the spans of their texts:
// a launch then parses only the templates it builds (Template's text form). For LevelFiles. A scan
// of the text's structure alone (strings, comments, brackets): it relies on the text parsing, and
// anything it does not expect makes it give up, for the caller to parse the text whole.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class LevelTextSplit {
  public:
    // The file's top-level members other than "templates", parsed (an object).
    nlohmann::json document;
    // Each template's name and the text of its value, in written order; of two with one name,
    // the last (as the parser keeps it).
    std::vector<std::pair<std::string, std::string_view>> templates;

    // Splits `text` (which outlives the spans), comments allowed. False when the text is not an
    // object whose "templates" member is an object, or the scan meets anything it does not expect.
    bool Split(std::string_view text);
};

}  // namespace platform
