// A setting offered as a list of names: one block of NUL-terminated texts, as the camera
// reports it (the block's byte length is the list's count), and the position in force.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace heron_module {

class NameList {
  public:
    NameList() = default;
    NameList(const std::vector<std::string>& names, uint32_t current);
    // A block as given, possibly without a final NUL; its texts are the names.
    static NameList fromBlock(std::vector<char> block, uint32_t current);

    const std::vector<char>& block() const { return block_; }
    uint32_t current() const { return current_; }
    std::vector<std::string> names() const;
    // The name in force; empty when the position is outside the list.
    std::string currentName() const;
    // False (and no change) when the position names no entry.
    bool select(uint32_t position);

  private:
    std::vector<char> block_;
    uint32_t current_ = 0;
};

} // namespace heron_module
