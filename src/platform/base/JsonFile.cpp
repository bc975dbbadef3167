#include "platform/base/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace platform {
namespace {

// "[json.exception.parse_error.101] parse error at line 2, ..." without the bracketed id.
std::string ParserMessage(const std::exception& e) {
    std::string message = e.what();
    if (message.starts_with('[')) {
        const std::size_t end = message.find("] ");
        if (end != std::string::npos)
            message.erase(0, end + 2);
    }
    return message;
}

// The deepest nesting of lists and objects in `text`, skipping strings and comments. A scan of
// its own: the parser's per-value callback would cost time growing with the square of a long
// list.
int NestingDepth(const std::string& text, bool allowComments) {
    int depth = 0;
    int deepest = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
        } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Status JsonFile::Read(const std::string& path, bool allowComments, nlohmann::json& out) {
    std::string text;
    if (Status read = ReadText(path, text); !read)
        return read;
    return Parse(text, path, allowComments, out);
}

Status JsonFile::ReadText(const std::string& path, std::string& text) {
    // Opened without blocking, so that a pipe with no writer is refused at once instead of
    // waiting for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::Error(path + ": cannot open");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status::Error(path + ": not a regular file");
    }
    text.clear();
    // Sized once for the whole file.
    if (info.st_size > 0)
        text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return Status::Error(path + ": cannot read");
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return Status::Ok();
}

Status JsonFile::Parse(const std::string& text, const std::string& path, bool allowComments,
                       nlohmann::json& out) {
    if (NestingDepth(text, allowComments) > kMaxDepth) {
        out = nullptr;
        return Status::Error(path + ": nested deeper than " + std::to_string(kMaxDepth) +
                             " levels");
    }
    try {
        out = nlohmann::json::parse(text, nullptr, true, allowComments);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for a double ("1e999").
        out = nullptr;
        return Status::Error(path + ": " + ParserMessage(e));
    }
    return Status::Ok();
}

}  // namespace platform
