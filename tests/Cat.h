// Joins strings by appending each piece to one buffer. Tests use it in place of a chain of `+` on
// literals and temporaries, on which g++ 12 at -O3 warns falsely (-Wstringop-overflow).
#pragma once

#include <string>
#include <string_view>

namespace gf::test {

template <class... Pieces>
std::string Cat(const Pieces&... pieces) {
    std::string out;
    (out.append(std::string_view(pieces)), ...);
    return out;
}

}  // namespace gf::test
