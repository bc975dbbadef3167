// A quick reader for the plain JSON that level files are made of, for JsonFile: it builds the same
// document nlohmann's parser would (objects keyed in order, the last of two equal keys kept,
// integers as unsigned or signed, other numbers as doubles), several times faster, but only for
// text it is sure of. Anything else, every fault included, it leaves to nlohmann's parser, which
// then gives the document or the message: \u escapes, a byte order mark, a number that does not
// fit, text that is not well-formed UTF-8, a syntax error.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace platform {

class JsonFastParser {
  public:
    // True with the document in `out`; false when the text is left to nlohmann (`out` is then
    // unspecified), also when lists and objects nest deeper than `maxDepth`. `allowComments`: //
    // and /* */ comments count as white space.
    static bool Parse(std::string_view text, bool allowComments, int maxDepth, nlohmann::json& out);
};

}  // namespace platform
