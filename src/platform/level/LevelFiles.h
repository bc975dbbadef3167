// The files a level file names: the documents of its "include" list (templates and objects loaded
// before its own) and the objects of {"file": ...} entries. For the LevelLoader and LevelBuilder of
// one load. A name is relative to the folder of the file that names it and stays inside that
// folder: no absolute path, no "..". A load reads each file once: a file named a second time (one
// that names itself, directly or not, or a copy of an object, which is what templates are for) is
// refused. What was read is kept until the load ends, since the objects built and the messages
// point into it (LevelLoader::LoadFile then leaves it with the world). The bytes of every file go
// into the load's proof key (LevelProofs).
#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Status.h"
#include "platform/level/LevelProofs.h"

namespace platform {

class LevelFiles {
  public:
    // The templates of a file read ahead (see Trust), as the texts of their values: each one's
    // name and text, which lies inside `source`.
    struct TemplateTexts {
        std::shared_ptr<const std::string> source;
        std::vector<std::pair<std::string, std::string_view>> templates;
    };

    // A file read: its document and its path (which names it in messages). The loader may move
    // the templates out of the document; nothing else in it changes. A file read ahead keeps its
    // templates out of the document, in `templateTexts`.
    struct File {
        nlohmann::json* document = nullptr;
        const std::string* path = nullptr;
        const TemplateTexts* templateTexts = nullptr;
    };

    // How many files may be open inside one another ("include" lists and "file" entries).
    static constexpr int kMaxDepth = 16;

    // Marks the file being loaded (the outermost) as being read; `key` holds what was read of it.
    explicit LevelFiles(const std::string& outermost, LevelProofs::Key key = {});

    // Reads `name` as written in the file `from`; it is open inside `from` until Leave. On failure
    // returns the reason alone (the caller knows where it was written).
    Status Enter(const std::string& from, const std::string& name, File& file);
    // Reads `name` as written in the file `from` the way Enter does (its bytes go into the key and
    // it counts as read), but leaves its text unparsed: `path` and `text` receive it, for Open to
    // parse when its objects are wanted. Opens nothing.
    Status Read(const std::string& from, const std::string& name, std::string& path,
                std::string& text);
    // Parses the text of a file Read gave and opens it inside the file being built, as Enter does
    // (Leave closes it). Fails with the parser's message.
    Status Open(const std::string& path, std::string text, File& file);
    // The file most recently entered is done with.
    void Leave();

    // Texts of the load's files read ahead, by path, from a load this build checked whole
    // before (the same files with the same bytes, LevelProofs::LastKept): Read takes a file's
    // text from here rather than from the disk, and Open keeps the templates of these texts
    // unparsed.
    void Trust(std::vector<std::pair<std::string, std::string>> texts) {
        trusted_ = std::move(texts);
    }

    // The paths of every file of the load so far, as named, in the order they were read.
    const std::vector<std::string>& paths() const { return readPaths_; }

    // Hands over the documents read (the File pointers stay valid): the caller decides when they
    // are freed.
    std::shared_ptr<const void> TakeDocuments() {
        return std::make_shared<std::deque<nlohmann::json>>(std::move(documents_));
    }

    // The proof key of the files read so far.
    const LevelProofs::Key& key() const { return key_; }

    // The path a name written in `from` stands for, or an empty string and the reason.
    static std::string PathFor(const std::string& from, const std::string& name,
                               std::string& reason);

  private:
    std::deque<nlohmann::json> documents_;
    std::deque<std::string> paths_;
    std::vector<std::string> read_;  // every file of the load, however it was named
    std::vector<std::string> readPaths_;
    std::vector<std::pair<std::string, std::string>> trusted_;
    std::vector<std::string> trustedPaths_;  // the trusted texts taken by Read
    std::deque<TemplateTexts> templateTexts_;
    int open_ = 1;  // files open inside one another, the outermost included
    LevelProofs::Key key_;
};

}  // namespace platform
