/*
 * Keeps a setting's names as the camera's NUL-separated block and parses it on demand. names,
 * currentName and select each parse it again.
 */
#include "name_list.h"

#include <algorithm>

namespace heron_module {

NameList::NameList(const std::vector<std::string>& names, uint32_t current) : current_(current) {
    for (const std::string& name : names) {
        block_.insert(block_.end(), name.begin(), name.end());
        // Each name ends in a NUL, so the block's length is the total of the name lengths plus one
        // per name.
        block_.push_back('\0');
    }
}

NameList NameList::fromBlock(std::vector<char> block, uint32_t current) {
    NameList list;
    list.block_ = std::move(block);
    list.current_ = current;
    return list;
}

std::vector<std::string> NameList::names() const {
    std::vector<std::string> names;
    auto start = block_.begin();
    while (start != block_.end()) {
        auto end = std::find(start, block_.end(), '\0');
        names.emplace_back(start, end);
        // A final text without a NUL still counts: "A\0B" gives A and B, while "A\0" gives only A.
        start = end == block_.end() ? end : end + 1;
    }
    return names;
}

std::string NameList::currentName() const {
    std::vector<std::string> all = names();
    return current_ < all.size() ? all[current_] : std::string();
}

bool NameList::select(uint32_t position) {
    // The position is checked against the number of parsed names.
    if (position >= names().size())
        return false;
    current_ = position;
    return true;
}

} // namespace heron_module
