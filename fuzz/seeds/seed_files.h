// Writing seed files: corpus/<target>/<name>.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Call this before writeSeed. A relative folder is resolved against the working directory at the
// time of this call.
void setCorpusDirectory(const std::string& directory);
void writeSeed(const std::string& target, const std::string& name,
               const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);
