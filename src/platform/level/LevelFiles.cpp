/*
 * Turns file names written in level files into parsed documents, reading a file at most once per
 * load. Read resolves the name, refuses repeats and fetches the text; Open parses it and keeps the
 * document; Enter runs both. What was read stays recorded for good, while open_ counts the current
 * nesting, so a successful Open needs a matching Leave.
 */
#include "platform/level/LevelFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/JsonFile.h"
#include "platform/level/LevelTextSplit.h"

namespace platform {
namespace {

// The same file, however it was named: its device and inode, found with one call (a path made
// canonical would cost a call per folder on the way). A file that cannot be found is named by its
// path, and fails to open next.
std::string Identity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::filesystem::path(path).lexically_normal().string();
    // Led by a NUL, which no path holds.
    return std::string(1, '\0') + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

}  // namespace

// The outermost file counts as read from the start, so an entry that names it again is refused
// instead of looping.
LevelFiles::LevelFiles(const std::string& outermost, LevelProofs::Key key) : key_(key) {
    read_.push_back(Identity(outermost));
    readPaths_.push_back(outermost);
}

std::string LevelFiles::PathFor(const std::string& from, const std::string& name,
                                std::string& reason) {
    const std::filesystem::path relative(name);
    if (name.empty()) {
        reason = "expected a file name";
        return std::string();
    }
    // A root name without a root directory, such as "C:a.json" on Windows, is not absolute but
    // could still replace the folder when joined.
    if (relative.is_absolute() || relative.has_root_name()) {
        reason = "\"" + name + "\": expected a name relative to this file's folder";
        return std::string();
    }
    // Whole path parts are compared: "a..b.json" passes, while "x/../a.json" is refused even
    // though it would stay in the folder.
    for (const auto& part : relative) {
        if (part == "..") {
            reason = "\"" + name + "\": a file name may not leave this file's folder (\"..\")";
            return std::string();
        }
    }
    // From "levels/one.json", the name "parts/a.json" gives "levels/parts/a.json". An empty result
    // is kept for failures, with `reason` set.
    return (std::filesystem::path(from).parent_path() / relative).lexically_normal().string();
}

Status LevelFiles::Enter(const std::string& from, const std::string& name, File& file) {
    std::string path;
    std::string text;
    if (Status read = Read(from, name, path, text); !read)
        return read;
    return Open(path, std::move(text), file);
}

Status LevelFiles::Read(const std::string& from, const std::string& name, std::string& path,
                        std::string& text) {
    std::string reason;
    path = PathFor(from, name, reason);
    if (path.empty())
        return Status::Error(reason);
    if (open_ >= kMaxDepth)
        return Status::Error("files nest deeper than " + std::to_string(kMaxDepth) + " levels");
    std::string identity = Identity(path);
    if (std::find(read_.begin(), read_.end(), identity) != read_.end()) {
        return Status::Error(path +
                             ": this file is already read by this load (a file may be "
                             "named once; copies of an object are made from templates)");
    }
    // Texts supplied ahead match by exact path. A taken entry has its name cleared, as its text
    // has been moved out.
    const auto ahead = std::find_if(trusted_.begin(), trusted_.end(),
                                    [&](const auto& file) { return file.first == path; });
    if (ahead != trusted_.end() && !ahead->first.empty()) {
        text = std::move(ahead->second);
        ahead->first.clear();  // taken
        trustedPaths_.push_back(path);
    } else if (Status read = JsonFile::ReadText(path, text); !read) {
        return read;
    }
    // Reached only once the text is in hand, so a failed read leaves neither the key nor the lists
    // changed.
    key_.AddFile(path, text);
    read_.push_back(std::move(identity));
    readPaths_.push_back(path);
    return Status::Ok();
}

Status LevelFiles::Open(const std::string& path, std::string text, File& file) {
    nlohmann::json document;
    file.templateTexts = nullptr;
    const bool trusted =
        std::find(trustedPaths_.begin(), trustedPaths_.end(), path) != trustedPaths_.end();
    if (trusted && text.find("\"templates\"") != std::string::npos) {
        // Checked whole before: its templates wait as text until built, sharing the file's text.
        auto source = std::make_shared<const std::string>(std::move(text));
        LevelTextSplit split;
        if (split.Split(*source)) {
            TemplateTexts& texts = templateTexts_.emplace_back();
            texts.source = std::move(source);
            texts.templates = std::move(split.templates);
            document = std::move(split.document);
            file.templateTexts = &texts;
        } else {
            // The split failed after `text` was moved away, so it is copied back for the full
            // parse below.
            text = *source;
        }
    }
    if (!file.templateTexts) {
        if (Status parsed = JsonFile::Parse(text, path, /*allowComments=*/true, document); !parsed)
            return parsed;
    }
    documents_.push_back(std::move(document));
    paths_.push_back(path);
    ++open_;
    // The caller gets pointers into these containers, so they must keep their elements in place as
    // they grow.
    file.document = &documents_.back();
    file.path = &paths_.back();
    return Status::Ok();
}

// Lowers the nesting depth only: documents stay alive, and the file still counts as read.
void LevelFiles::Leave() {
    --open_;
}

}  // namespace platform
