// Reads a JSON document from a file for the level loader and input scripts: only a regular file
// (a folder or a pipe with no writer is refused rather than read or waited on), numbers that fit a
// double, and nesting no deeper than a bound, so that a hostile file gives a message, never a
// crash or a hang.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/Status.h"

namespace platform {

class JsonFile {
  public:
    // Deeper than any real level (the shipped one nests 16 deep) and shallow enough that walking
    // a document recursively never runs out of stack.
    static constexpr int kMaxDepth = 100;

    // Messages: "<path>: cannot open", "<path>: not a regular file", "<path>: <parser message>",
    // "<path>: nested deeper than 100 levels".
    static Status Read(const std::string& path, bool allowComments, nlohmann::json& out);
    // Only the text of the file, with the same refusals and messages as Read.
    static Status ReadText(const std::string& path, std::string& text);
    // The same for text already read; `path` names it in messages.
    static Status Parse(const std::string& text, const std::string& path, bool allowComments,
                        nlohmann::json& out);
};

}  // namespace platform
