// The camera's 32-bit properties: the value in force, the allowed values, whether the program
// may write it, and the size the camera reports for it. UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kestrel_sdk {

struct PropertyEntry {
    int32_t value = 0;
    std::vector<int32_t> choices; // empty: any value
    bool writable = true;
};

class PropertyStore {
  public:
    // The camera's factory settings, with the given battery level.
    void resetDefaults(int32_t batteryLevel);

    const PropertyEntry* find(uint32_t property) const;
    int32_t value(uint32_t property) const;
    // Sets the value as the camera holds it, without checking the choices.
    void setValue(uint32_t property, int32_t value);
    void setChoices(uint32_t property, const std::vector<int32_t>& choices, int32_t current);
    bool allows(uint32_t property, int32_t value) const;

    std::optional<uint32_t> reportedSize(uint32_t property) const;
    void setReportedSize(uint32_t property, uint32_t size);
    // Element count of the description as reported, whatever the choices (hostile cameras).
    std::optional<int32_t> reportedChoiceCount(uint32_t property) const;
    void setReportedChoiceCount(uint32_t property, int32_t count);

  private:
    std::map<uint32_t, PropertyEntry> entries_;
    std::map<uint32_t, uint32_t> reportedSizes_;
    std::map<uint32_t, int32_t> reportedChoiceCounts_;
};

} // namespace kestrel_sdk
