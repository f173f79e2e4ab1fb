// The name a file is meant to take inside the session folder, and the names it takes instead
// when that one is taken: the first free of "stem_2.ext", "stem_3.ext"..., or, for names made
// of a prefix and a number ("Image001.jpg"), the next free number.
#pragma once

#include <cstdint>
#include <string>

namespace naming {

class FileName {
  public:
    // A relative path ("a/b.JPG"); when taken, "a/b_2.JPG", "a/b_3.JPG"...
    static FileName suffixed(std::string path);
    // prefix, the number with at least three digits, extension ("Image001.jpg"); when taken,
    // the next numbers. The number counts as taken while its partial file exists.
    static FileName numbered(std::string prefix, uint32_t number, std::string extension);

    // The name at a step of the series: step 0 is the meant name.
    std::string at(int step) const;
    // Whether a partial file holds the name's place (numbered names), so that a partial file
    // of another name is needed when it is taken.
    bool partialHoldsName() const { return numbered_; }

  private:
    FileName() = default;

    bool numbered_ = false;
    std::string path_; // suffixed: the whole path; numbered: the prefix
    uint32_t number_ = 0;
    std::string extension_;
};

// The hidden name a file grows under until it is whole: ".<name>.part" beside the name, cut
// to fit a file name; step 2 and later give ".<name>_2.part"... for a second download of
// the same name.
std::string partialNameOf(const std::string& path, int step = 1);

// The name with "_<number>" before the extension of its last part, cut so that the last part
// stays within a file name's length.
std::string withSuffix(const std::string& path, int number);

} // namespace naming
