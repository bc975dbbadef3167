// What the fuzz targets share: quiet standard streams (the game's messages would bury libFuzzer's
// own lines; the sanitizers write to the file descriptor, not through these) and a scratch folder
// of their own for the files a target writes.
#pragma once

#include <string>

namespace gf::fuzz {

// Sends std::cout and std::cerr nowhere for the rest of the process.
void SilenceStandardStreams();

// A new empty folder under $TMPDIR (or /dev/shm, else /tmp), made once per process and removed
// with what it holds when the process exits.
const std::string& ScratchDir();

// Removes everything inside `dir`, leaving the folder.
void EmptyDir(const std::string& dir);

}  // namespace gf::fuzz
