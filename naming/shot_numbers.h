// The numbers a session's shots take: every file of one shot shares its shot's number, and the
// next shot takes a number no file in the folder carries yet, so numbering goes on after a
// restart and never meets a file that another program made meanwhile.
#pragma once

#include "file_name_template.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace naming {

// The highest number that a file in the folder carries as a result of the template (files in
// subfolders as deep as the template makes them, hidden partial files for the names they stand
// for); 0 when there is none.
uint32_t highestNumberIn(const std::filesystem::path& folder, const FileNameTemplate& nameTemplate,
                         std::string_view session);

// The lowest number from 1 up for which the folder holds no file named prefix, the number with
// at least three digits, and then nothing or an extension ("Image001", "Image001.jpg"), and no
// partial file of such a name (".Image001.jpg.part").
uint32_t lowestFreeNumber(const std::filesystem::path& folder, std::string_view prefix);

// Numbers for the shots of one session and template: each after the highest found in the
// folder and after every number given before.
class ShotNumbers {
  public:
    uint32_t next(const std::filesystem::path& folder, const FileNameTemplate& nameTemplate,
                  std::string_view session);
    // A number next() gave that no file took: the next shot may take it again.
    void giveBack(uint32_t number);
    // The number next() would give now.
    uint32_t peek(const std::filesystem::path& folder, const FileNameTemplate& nameTemplate,
                  std::string_view session) const;

  private:
    uint32_t lastGiven_ = 0;
};

} // namespace naming
