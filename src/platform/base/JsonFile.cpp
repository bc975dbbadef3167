#include "platform/base/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

struct TooDeep {};

}  // namespace

Status JsonFile::Read(const std::string& path, bool allowComments, nlohmann::json& out) {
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
    std::string text;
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
    return Parse(text, path, allowComments, out);
}

Status JsonFile::Parse(const std::string& text, const std::string& path, bool allowComments,
                       nlohmann::json& out) {
    const nlohmann::json::parser_callback_t bound = [](int depth, nlohmann::json::parse_event_t,
                                                       nlohmann::json&) {
        if (depth > kMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = nlohmann::json::parse(text, bound, true, allowComments);
    } catch (const TooDeep&) {
        out = nullptr;
        return Status::Error(path + ": nested deeper than " + std::to_string(kMaxDepth) +
                             " levels");
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for a double ("1e999").
        out = nullptr;
        return Status::Error(path + ": " + ParserMessage(e));
    }
    return Status::Ok();
}

}  // namespace platform
