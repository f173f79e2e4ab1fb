/*
 * Turns raw Kestrel setting values into display texts. ISO values are found by scanning a
 * value–text table, and an unknown value gives "N/A". White balance and AF mode values serve
 * directly as row indexes into fixed-width text tables, read through tableText, so a value outside
 * a table gives an empty text. A quality value is split into two triples of size, format and
 * compression fields, and their texts are joined. Every const char* returned points into a static
 * table and stays valid for the program's life, while qualityName builds a new std::string on each
 * call.
 */
#include "kestrel_setting_names.h"

#include <cstdio>
#include <iterator>

namespace {

// One ISO value and its text; isoName returns the first entry whose value matches exactly.
struct IsoEntry {
    int32_t value;
    const char* text;
};

// Only exact values match: a value that falls between two entries is not rounded to a neighbour
// and gives "N/A".
constexpr IsoEntry kIsoNames[] = {
    {0x00, "Auto"},   {0x28, "6"},      {0x30, "12"},    {0x38, "25"},    {0x40, "50"},
    {0x48, "100"},    {0x4B, "125"},    {0x4D, "160"},   {0x50, "200"},   {0x53, "250"},
    {0x55, "320"},    {0x58, "400"},    {0x5B, "500"},   {0x5D, "640"},   {0x60, "800"},
    {0x63, "1000"},   {0x65, "1250"},   {0x68, "1600"},  {0x6B, "2000"},  {0x6D, "2500"},
    {0x70, "3200"},   {0x73, "4000"},   {0x75, "5000"},  {0x78, "6400"},  {0x7B, "8000"},
    {0x7D, "10000"},  {0x80, "12800"},  {0x88, "25600"}, {0x90, "51200"}, {0x98, "102400"},
    {0xA0, "204800"}, {0xA8, "409600"},
};

// The index is a size field, 0 to 31. Rows of 10 chars hold up to 9 letters plus the terminator,
// and any index from 19 up gives an empty text through tableText.
constexpr char kSizeNames[19][10] = {"Large",  "Medium", "Small",  "", "", "Medium 1", "Medium 2",
                                     "",       "",       "",       "", "", "",         "",
                                     "Small1", "Small2", "Small3", "", ""};
// The format and compression fields are 4 bits wide (0 to 15), but these tables have only 8 rows,
// so values 8 to 15 give an empty text.
constexpr char kFormatNames[8][10] = {"", "JPEG", "KRW", "", "RAW", "", "KR2", ""};
constexpr char kCompressionNames[8][10] = {"",         "",          "Normal", "Fine",
                                           "Loseless", "Superfine", "",       ""};

// The value is the row index, so 8 gives "Shade" and 24 gives the last, empty row.
constexpr char kWhiteBalanceNames[25][12] = {"Auto",
                                             "Daylight",
                                             "Cloud",
                                             "Tangsten",
                                             "Fluorescent",
                                             "Strobe",
                                             "WhitePaper",
                                             "",
                                             "Shade",
                                             "ColorTemp",
                                             "PCSet1",
                                             "PCSet2",
                                             "PCSet3",
                                             "",
                                             "",
                                             "WhitePaper2",
                                             "WhitePaper3",
                                             "",
                                             "WhitePaper4",
                                             "WhitePaper5",
                                             "PCSet4",
                                             "PCSet5",
                                             "",
                                             "AwbWhite",
                                             ""};

// Rows of 25 chars are the least that fits the longest text, "LiveSingleExpandSurround" (24
// letters), with its terminator.
constexpr char kAfModeNames[11][25] = {"Quick",
                                       "Live",
                                       "LiveFace",
                                       "LiveMulti",
                                       "LiveZone",
                                       "LiveSingleExpandCross",
                                       "LiveSingleExpandSurround",
                                       "LiveZoneLargeH",
                                       "LiveZoneLargeV",
                                       "Catch",
                                       "Spot"};

// The entry at value, or an empty text when the value lies outside the table.
template <std::size_t N, std::size_t L>
const char* tableText(const char (&table)[N][L], int64_t value) {
    // The value is widened to int64_t so that a negative int32_t and an index past N both fail the
    // range test. For example, -1 and N each give "".
    return value >= 0 && value < static_cast<int64_t>(N) ? table[value] : "";
}

} // namespace

const char* isoName(int32_t value) {
    // A linear scan of the 32 entries, in table order.
    for (const IsoEntry& entry : kIsoNames)
        if (entry.value == value)
            return entry.text;
    return "N/A";
}

std::string qualityName(uint32_t value) {
    // Bits 24–28, 20–23 and 16–19 hold the first image's size, format and compression, and bits
    // 8–12, 4–7 and 0–3 hold the second image's. Bits 13–15 and 29–31 are not read.
    const uint32_t firstSize = (value >> 24) & 0x1F;
    const uint32_t firstFormat = (value >> 20) & 0xF;
    const uint32_t firstCompression = (value >> 16) & 0xF;
    const uint32_t secondSize = (value >> 8) & 0x1F;
    const uint32_t secondFormat = (value >> 4) & 0xF;
    const uint32_t secondCompression = value & 0xF;
    // Six texts of at most 9 chars plus the separators stay far below 400 bytes, so snprintf never
    // cuts the result.
    char text[400];
    // A second size of 0x1F marks a single image. Example: 0x00131F0F gives sizes 0 and 0x1F,
    // format 1 and compression 3, which yields "Large JPEG Fine".
    if (secondSize == 0x1F) {
        std::snprintf(text, sizeof text, "%s %s %s", tableText(kSizeNames, firstSize),
                      tableText(kFormatNames, firstFormat),
                      tableText(kCompressionNames, firstCompression));
    } else {
        std::snprintf(text, sizeof text, "%s %s %s + %s %s %s", tableText(kSizeNames, firstSize),
                      tableText(kFormatNames, firstFormat),
                      tableText(kCompressionNames, firstCompression),
                      tableText(kSizeNames, secondSize), tableText(kFormatNames, secondFormat),
                      tableText(kCompressionNames, secondCompression));
    }
    // The char array is copied into the returned std::string, so the local buffer may end with the
    // call.
    return text;
}

const char* whiteBalanceName(int32_t value) {
    // Negative values and values past the last row give an empty text.
    return tableText(kWhiteBalanceNames, value);
}

const char* afModeName(int32_t value) {
    return tableText(kAfModeNames, value);
}
