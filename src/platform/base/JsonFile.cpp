#include "platform/base/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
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

// The characters the nesting scan stops at outside strings: the quote, the brackets and the
// slash that may open a comment.
constexpr std::array<bool, 256> kScanStops = [] {
    std::array<bool, 256> stops{};
    for (const char c : std::string_view("\"[]{}/"))
        stops[static_cast<unsigned char>(c)] = true;
    return stops;
}();

// The closing quote of the string whose opening quote is at `open`: the next quote not escaped by
// an odd run of backslashes, or `n` if the text ends first.
std::size_t StringEnd(const std::string& text, std::size_t open) {
    const std::size_t n = text.size();
    for (std::size_t at = open + 1; at < n; ++at) {
        const void* quote = std::memchr(text.data() + at, '"', n - at);
        if (!quote)
            return n;
        at = static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
        std::size_t slashes = 0;
        while (text[at - 1 - slashes] == '\\')  // stops at the opening quote at the latest
            ++slashes;
        if (slashes % 2 == 0)
            return at;
    }
    return n;
}

// The deepest nesting of lists and objects in `text`, skipping strings and comments. A scan of
// its own: the parser's per-value callback would cost time growing with the square of a long
// list. It runs over every byte of every level file at each launch, so strings are skipped with
// memchr and other bytes against a table.
int NestingDepth(const std::string& text, bool allowComments) {
    int depth = 0;
    int deepest = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (!kScanStops[static_cast<unsigned char>(c)])
            continue;
        if (c == '"') {
            i = StringEnd(text, i);
        } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '/') {
            const void* end = std::memchr(text.data() + i, '\n', n - i);
            i = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) : n;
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
