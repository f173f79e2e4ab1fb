// File-name templates: what each gives, and what is refused.
#include "naming/file_name_template.h"

#include <gtest/gtest.h>

namespace {

using naming::FileNameTemplate;
using naming::NameFacts;

// Every case expands against these facts. tm_year counts from 1900 and tm_mon from zero, so the
// time is 2026-12-03 09:05:07. That is why {date} gives "2026-12-03" and {time} gives "090507",
// and the number 12 comes out as "0012" under {n:4}.
NameFacts facts() {
    NameFacts facts;
    facts.camera = "Kestrel KX-7";
    facts.original = "KST_0042";
    facts.session = "wedding";
    facts.time.tm_year = 2026 - 1900;
    facts.time.tm_mon = 11;
    facts.time.tm_mday = 3;
    facts.time.tm_hour = 9;
    facts.time.tm_min = 5;
    facts.time.tm_sec = 7;
    facts.number = 12;
    return facts;
}

// Parsing and expanding are folded into one string, so each case compares a single value. A parse
// failure and an expand failure both read "refused: " plus the error text. An empty path from
// expand counts as a failure.
std::string expanded(const std::string& text, const NameFacts& given = facts(),
                     const std::string& extension = ".JPG") {
    std::string error;
    const auto parsed = FileNameTemplate::parse(text, error);
    if (!parsed)
        return "refused: " + error;
    const std::string path = parsed->expand(given, extension, error);
    return path.empty() ? "refused: " + error : path;
}

// One template text with the exact string it must give, either a path or "refused: " and the
// reason.
struct Case {
    const char* text;
    const char* gives;
};

// The accepted widths of {n:k} run from 1 to 9: {n:9} pads 12 to "000000012", while {n:10} and
// {n:0} are unknown tokens. ".." is refused only as a whole path component, so "..{n}" still gives
// "..12.JPG".
TEST(FileNameTemplate, GivesNamesInsideTheSessionFolder) {
    const Case cases[] = {
        {"{session}_{n:4}", "wedding_0012.JPG"},
        {"{n}", "12.JPG"},
        {"{n:2}-{original}", "12-KST_0042.JPG"},
        {"{camera}/{date}/{time}_{n:3}", "Kestrel KX-7/2026-12-03/090507_012.JPG"},
        {"{original}", "KST_0042.JPG"},
        {"..{n}", "..12.JPG"},
        {"{session}/{camera}_{n:9}", "wedding/Kestrel KX-7_000000012.JPG"},
        {"{n:10}", "refused: unknown token {n:10}"},
        {"x/..", "refused: the template leaves the session folder ('..')"},
        {"a{b", "refused: the template has an unmatched brace"},
        {"a}b", "refused: the template has an unmatched brace"},
        {"{nope}", "refused: unknown token {nope}"},
        {"{n:0}", "refused: unknown token {n:0}"},
        {"", "refused: the template is empty"},
        {"/tmp/{n}", "refused: the template is an absolute path"},
        {"../{n}", "refused: the template leaves the session folder ('..')"},
        {"a/../{n}", "refused: the template leaves the session folder ('..')"},
        {"./{n}", "refused: the template leaves the session folder ('.')"},
        {"a//{n}", "refused: the template has an empty folder name"},
        {"{n}/", "refused: the template has an empty folder name"},
        {"a\\{n}", "refused: the template holds '\\'; use '/' for subfolders"},
        {"a\t{n}", "refused: the template holds a control character"},
    };
    // The template text streamed after the check names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(expanded(c.text), c.gives) << c.text;
}

// Token values are cleaned, not refused. In the first expectation, the camera "../../etc/x\n"
// comes out as "___.._etc_x_", the original ".." as "__" and the session "a/b" as "a_b". The
// template's own '_' separators join them.
TEST(FileNameTemplate, MakesTokenValuesSafe) {
    NameFacts hostile = facts();
    hostile.camera = "../../etc/x\n";
    hostile.original = "..";
    hostile.session = "a/b";
    EXPECT_EQ(expanded("{camera}_{original}_{session}", hostile), "___.._etc_x_____a_b.JPG");
    EXPECT_EQ(expanded("{original}", hostile), "__.JPG");
    // The extension is cleaned as well: its '/' becomes '_', so ".j/pg" gives "12.j_pg".
    EXPECT_EQ(expanded("{n}", facts(), ".j/pg"), "12.j_pg");
}

// These checks run on the expanded name, not on the template. With an empty original,
// "{original}/x" becomes "/x" and is refused as absolute. "x/{original}" with no extension ends in
// an empty last name. A 300-character original is over the length limit.
TEST(FileNameTemplate, RefusesResultsThatAreNoName) {
    NameFacts empty = facts();
    empty.original.clear();
    EXPECT_EQ(expanded("{original}", empty), "refused: the name is empty");
    EXPECT_EQ(expanded("{original}/x", empty), "refused: the name is an absolute path");
    EXPECT_EQ(expanded("x/{original}", empty, ""), "refused: the name is empty");
    NameFacts longName = facts();
    longName.original = std::string(300, 'a');
    EXPECT_EQ(expanded("{original}", longName),
              "refused: the name is longer than the file system allows");
}

// numberOf is given a name without its extension. It needs at least the template's width in digits
// ("007" fails against {n:4}) but takes more ("12345"). The number of folder levels must match,
// and no characters may trail the number.
TEST(FileNameTemplate, ReadsTheNumberBackFromItsNames) {
    std::string error;
    const auto parsed = FileNameTemplate::parse("{camera}/{date}_{n:4}", error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->numberOf("Heron H-1/2026-01-02_0007", "s"), 7u);
    EXPECT_EQ(parsed->numberOf("any/2026-01-02_12345", "s"), 12345u);
    EXPECT_FALSE(parsed->numberOf("any/2026-01-02_007", "s"));
    EXPECT_FALSE(parsed->numberOf("any/sub/2026-01-02_0007", "s"));
    EXPECT_FALSE(parsed->numberOf("any/2026-01-02_0007x", "s"));
    // {session} must match the session text passed in, so "other_3" gives nothing for "shoot".
    const auto session = FileNameTemplate::parse("{session}_{n}", error);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->numberOf("shoot_3", "shoot"), 3u);
    EXPECT_FALSE(session->numberOf("other_3", "shoot"));
}

} // namespace
