// Checked reads from a level-shaped document: values, defaults, and errors that say where.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonReader.h"

using engine::AssetError;
using engine::JsonReader;

namespace {

// Only a label for messages; the text is handed to Parse directly and no file of this name is
// read.
constexpr const char* kFile = "assets/levels/level1.json";
constexpr const char* kLevel = R"({
  "name": "Harbour",
  "camera": {"x": 0, "y": 1.5, "size": 12},
  "lines": [
    {"name": "red", "points": [{"x": 1, "y": 2, "station": true}, {"x": 3.5, "y": -4}]},
    {"name": "blue", "points": [{"x": 0, "y": 0}, {"x": 1, "y": 1}]},
    {"name": "green", "points": [{"x": "7", "y": 0}], "colour": null},
    {"points": [], "big scale": "yes", "count": 2.5, "huge": 3000000000, "wide": 1e39}
  ]
})";

JsonReader Level() {
    return JsonReader::Parse(kLevel, kFile);
}

// Takes a plain function pointer, which lambdas without captures convert to, so the cases can sit
// in a simple table. If nothing is thrown, the failure is recorded and the empty string then fails
// the comparison as well.
std::string ErrorOf(void (*read)(const JsonReader&)) {
    try {
        read(Level());
    } catch (const AssetError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no AssetError";
    return {};
}

TEST(JsonReaderTest, ReadsNestedValuesAndKnowsTheirPath) {
    const JsonReader level = Level();
    EXPECT_EQ(level.String("name"), "Harbour");
    EXPECT_FLOAT_EQ(level["camera"].Float("y"), 1.5f);
    EXPECT_EQ(level["camera"].Int("size"), 12);
    // Each index step adds to the path: a key is joined with a dot and an array position goes in
    // brackets, which gives lines[0].points[1].
    const JsonReader point = level["lines"][0]["points"][1];
    EXPECT_EQ(point.Path(), "lines[0].points[1]");
    EXPECT_DOUBLE_EQ(point.Double("x"), 3.5);
    EXPECT_EQ(level["lines"][0]["points"][0].Bool("station"), true);
    EXPECT_EQ(level["lines"].Size(), 4u);
    std::string names;
    for (const JsonReader& line : level["lines"].Elements()) {
        // The fourth line has no name, so the default puts the question mark at the end of the
        // expected text.
        names += line.String("name", "?") + " ";
    }
    EXPECT_EQ(names, "red blue green ? ");
}

TEST(JsonReaderTest, AReaderKeepsItsDocumentAlive) {
    // The readers in this chain are temporaries that die at the end of the statement, so the last
    // one has to share ownership of the document. If it held a plain reference, the reads below
    // would touch freed memory.
    const JsonReader point = Level()["lines"][1]["points"][1];  // the root reader is gone
    EXPECT_EQ(point.Int("x"), 1);
    EXPECT_EQ(point.File(), kFile);
}

TEST(JsonReaderTest, OptionalMembersTakeTheirDefaultOnlyWhenAbsent) {
    // This point has x and y alone, so the four reads with a default below all find their member
    // absent.
    const JsonReader point = Level()["lines"][1]["points"][0];
    EXPECT_EQ(point.Bool("station", false), false);
    EXPECT_FLOAT_EQ(point.Float("scale", 1.0f), 1.0f);
    EXPECT_EQ(point.Int("trainLevel", 1), 1);
    EXPECT_EQ(point.String("colour", "#fff"), "#fff");
    EXPECT_FALSE(point.Find("station").has_value());
    EXPECT_TRUE(point.Has("x"));
    // Present with the wrong type is an error, not the default.
    try {
        (void)Level()["lines"][2].String("colour", "#fff");
        // The colour is null in the document. That counts as present with the wrong type, so a
        // mistake in a level file is not hidden by the default.
        ADD_FAILURE() << "a null colour was taken as absent";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "assets/levels/level1.json: lines[2].colour: expected a string");
    }
}

TEST(JsonReaderTest, ErrorsNameTheFileAndTheFieldPath) {
    struct Case {
        void (*read)(const JsonReader&);
        const char* message;
    };
    // The cases run from wrong types and missing members to numbers that do not fit. 2.5 is not
    // whole, 3000000000 is above the int limit of 2147483647, and 1e39 is above the float limit of
    // about 3.4e38. A key with a space appears quoted in brackets, and an error at the root has no
    // path part at all.
    const Case cases[] = {
        {[](const JsonReader& l) { (void)l["lines"][2]["points"][0].Float("x"); },
         "assets/levels/level1.json: lines[2].points[0].x: expected a number"},
        {[](const JsonReader& l) { (void)l["lines"][3].String("name"); },
         "assets/levels/level1.json: lines[3].name: missing required field"},
        {[](const JsonReader& l) { (void)l["lines"][0]["points"][5]; },
         "assets/levels/level1.json: lines[0].points[5]: missing (the array has 2 elements)"},
        {[](const JsonReader& l) { (void)l["camera"][0]; },
         "assets/levels/level1.json: camera: expected an array"},
        {[](const JsonReader& l) { (void)l["name"]["x"]; },
         "assets/levels/level1.json: name: expected an object"},
        {[](const JsonReader& l) { (void)l["lines"][3].Bool("big scale"); },
         "assets/levels/level1.json: lines[3][\"big scale\"]: expected true or false"},
        {[](const JsonReader& l) { (void)l["lines"][3].Int("count"); },
         "assets/levels/level1.json: lines[3].count: expected a whole number"},
        {[](const JsonReader& l) { (void)l["lines"][3].Int("huge"); },
         "assets/levels/level1.json: lines[3].huge: expected a whole number within int range"},
        {[](const JsonReader& l) { (void)l["lines"][3].Float("wide"); },
         "assets/levels/level1.json: lines[3].wide: expected a number within float range"},
        {[](const JsonReader& l) { (void)l.Int("name"); },
         "assets/levels/level1.json: name: expected a whole number"},
        {[](const JsonReader& l) { (void)l["camera"]["size"].Fail("must be at least 20"); },
         "assets/levels/level1.json: camera.size: must be at least 20"},
        {[](const JsonReader& l) { (void)l[0]; }, "assets/levels/level1.json: expected an array"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.read), c.message);
    }
}

TEST(JsonReaderTest, TheErrorCarriesItsPartsSeparately) {
    try {
        (void)Level()["lines"][2]["points"][0].Float("x");
        ADD_FAILURE();
    } catch (const AssetError& error) {
        // The full message joins these three parts with a colon and a space, so callers can use
        // one of them without taking the text apart.
        EXPECT_EQ(error.File(), kFile);
        EXPECT_EQ(error.Field(), "lines[2].points[0].x");
        EXPECT_EQ(error.Reason(), "expected a number");
    }
}

TEST(JsonReaderTest, WholeNumbersWrittenWithAFractionReadAsInt) {
    const JsonReader doc =
        JsonReader::Parse(R"({"a": 2.0, "b": -2147483648, "c": 2147483647})", "t.json");
    // 2.0 has no fractional part and is accepted, unlike the 2.5 in the level document. The other
    // two values are the exact limits of a 32-bit int.
    EXPECT_EQ(doc.Int("a"), 2);
    EXPECT_EQ(doc.Int("b"), -2147483648);
    EXPECT_EQ(doc.Int("c"), 2147483647);
}

// A double ends near 1.8e308, so these literals have no finite value. The message must still give
// the field path, along with the number as it was written.
TEST(JsonReaderTest, NumbersBeyondTheRangeOfADoubleNameTheirField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The column is where the number begins: in the first text it is the sixth character. In the
    // nested array the path starts with an index and no dot, as [1][1], and a bare number at the
    // root has no path.
    const Case cases[] = {
        {R"({"a":1e400})", "t.json: a: number too large for a double: 1e400 (line 1, column 6)"},
        {"{\n  \"lines\": [\n    {\"x\": 1, \"y\": -2E+999}\n  ]\n}",
         "t.json: lines[0].y: number too large for a double: -2E+999 (line 3, column 19)"},
        {R"([[1, 2], [3, 1e309]])",
         "t.json: [1][1]: number too large for a double: 1e309 (line 1, column 14)"},
        {R"({"a": {"b": [], "big scale": 1e400}})",
         "t.json: a[\"big scale\"]: number too large for a double: 1e400 (line 1, column 30)"},
        {"1e400", "t.json: number too large for a double: 1e400 (line 1, column 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)JsonReader::Parse(c.text, "t.json");
            ADD_FAILURE() << "no AssetError";
        } catch (const AssetError& error) {
            // Compared as a whole, so the path, the spelling of the number and the position are
            // all fixed.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(JsonReaderTest, TheBuiltDocumentIsTheLibrarysOwn) {
    const char* text =
        R"({"a": [1, -2, 3.5, "x", true, null, {}, []], "b": {"c": {"d": [[], [{"e": 0}]]}},)"
        R"( "a": "last wins", "big": 18446744073709551615, "": 1})";
    // The JSON library parses the same text as the reference. The text covers nested empty
    // containers, each kind of value, the largest unsigned 64-bit number and an empty key. The key
    // a appears twice, and the later value has to win.
    EXPECT_EQ(JsonReader::Parse(text, "t.json").Json(), nlohmann::json::parse(text));
}

}  // namespace
