/*
 * Reads and writes whole files through binary streams, so line endings pass unchanged; writing
 * replaces whatever the file held before.
 */
#include "support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace gf::test {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace gf::test
