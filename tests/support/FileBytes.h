// Whole files for the tests: a file's bytes read at once (empty when it cannot be read), and a
// file written from bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gf::test {

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace gf::test
