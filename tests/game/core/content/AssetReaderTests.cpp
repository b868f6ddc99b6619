/*
 * Pins how AssetReader turns JSON members into typed values or into problem lines naming the
 * document and the place inside it. A table drives the strict Take calls, with a fresh reader per
 * row; the remaining tests cover lenient reads, list traversal, whole documents, logging and the
 * quoting of unknown names. Problems pile up in the reader in the order they are met, so
 * expectations compare the exact texts and their positions as well as the return values.
 */
#include "game/core/content/AssetReader.h"

#include "engine/core/Debug.h"
#include "game/core/types/InventoryType.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace kuvo;
using Need = AssetReader::Need;

namespace {

// One table row: read runs on the parsed object inside the place "top", usable is the result it
// must give, and problem is the full line the reader must hold afterwards. A read may fold a check
// of the output value into its result.
struct StrictCase {
    const char* name;
    const char* object;
    std::function<bool(AssetReader&, const Json&)> read;
    bool usable;
    const char* problem;   // empty: none
};

TEST(AssetReaderStrict, MembersAreTakenOrRefusedWithTheirPlace) {
    // The output starts at 7, so true needs both a successful call and a changed value; {"n": -3}
    // leaves -3 and passes.
    const auto takeInt = [](Need need) {
        return [need](AssetReader& r, const Json& o) { int out = 7; return r.TakeInt(o, "n", out, need) && out != 7; };
    };
    // The opposite check: an absent optional member counts as success and must leave the 7 in
    // place.
    const auto keepsInt = [](AssetReader& r, const Json& o) { int out = 7; return r.TakeInt(o, "n", out, Need::Optional) && out == 7; };
    // The numbers sit just past a limit: 2147483648 is one above the largest 32-bit integer,
    // 18446744073709551615 would turn into -1 if it were narrowed, and 1e300 fits a double but not
    // a float.
    const StrictCase cases[] = {
        {"int", R"({"n": -3})", takeInt(Need::Required), true, ""},
        {"required missing", R"({})", takeInt(Need::Required), false, "cat.json: top.n is missing"},
        {"optional missing keeps value", R"({})", keepsInt, true, ""},
        {"null is not missing", R"({"n": null})", takeInt(Need::Optional), false, "cat.json: top.n is not a 32-bit integer"},
        {"int too big", R"({"n": 2147483648})", takeInt(Need::Required), false, "cat.json: top.n is not a 32-bit integer"},
        {"huge unsigned does not wrap", R"({"n": 18446744073709551615})", takeInt(Need::Required), false,
         "cat.json: top.n is not a 32-bit integer"},
        {"float for int", R"({"n": 1.5})", takeInt(Need::Required), false, "cat.json: top.n is not a 32-bit integer"},
        {"float", R"({"n": 2})",
         [](AssetReader& r, const Json& o) { float f = 0; return r.TakeFloat(o, "n", f) && f == 2.0f; }, true, ""},
        {"float out of range", R"({"n": 1e300})", [](AssetReader& r, const Json& o) { float f = 0; return r.TakeFloat(o, "n", f); },
         false, "cat.json: top.n is out of range"},
        {"float not a number", R"({"n": "1"})", [](AssetReader& r, const Json& o) { float f = 0; return r.TakeFloat(o, "n", f); },
         false, "cat.json: top.n is not a number"},
        {"bool", R"({"n": 1})", [](AssetReader& r, const Json& o) { bool b = false; return r.TakeBool(o, "n", b); }, false,
         "cat.json: top.n is not a boolean"},
        {"text", R"({"n": 1})", [](AssetReader& r, const Json& o) { std::string s; return r.TakeString(o, "n", s, Need::Required); },
         false, "cat.json: top.n is not a text"},
        {"enum by name", R"({"n": "ChestItem"})",
         [](AssetReader& r, const Json& o) { auto e = InventoryType::None; return r.TakeEnum(o, "n", e) && e == InventoryType::ChestItem; },
         true, ""},
        {"enum unknown", R"({"n": "Ruby"})",
         [](AssetReader& r, const Json& o) { auto e = InventoryType::None; return r.TakeEnum(o, "n", e); }, false,
         "cat.json: top.n names no member: Ruby"},
        {"enum must be text", R"({"n": 6})",
         [](AssetReader& r, const Json& o) { auto e = InventoryType::None; return r.TakeEnum(o, "n", e); }, false,
         "cat.json: top.n is not a text"},
        {"optional enum may be empty", R"({"n": ""})",
         [](AssetReader& r, const Json& o) {
             // Starting from ChestItem instead of None shows that the earlier value is kept rather
             // than reset.
             auto e = InventoryType::ChestItem;
             return r.TakeEnum(o, "n", e, Need::Optional) && e == InventoryType::ChestItem;
         },
         true, ""},
    };
    for (const StrictCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new reader per row, because the checks below count problems and must not see those of
        // an earlier row.
        AssetReader reader("cat.json");
        const Json object = Json::parse(c.object);
        bool usable = false;
        // Within supplies the "top." in the expected messages; the result leaves the callback
        // through the captured variable.
        reader.Within("top", [&] { usable = c.read(reader, object); });
        EXPECT_EQ(usable, c.usable);
        if (*c.problem == '\0') {
            EXPECT_FALSE(reader.HasProblems()) << reader.GetProblems().front();
        } else {
            // A wrong count ends the whole test here, which keeps the index below in range but
            // also leaves the later rows unchecked.
            ASSERT_EQ(reader.GetProblems().size(), 1u);
            EXPECT_EQ(reader.GetProblems()[0], c.problem);
        }
    }
}

TEST(AssetReaderStrict, LenientIntRefusesHugeUnsignedInsteadOfWrapping) {
    AssetReader reader("a.json");
    // The fallback 4 comes back where a wrapped value would have been -1, and the refusal is still
    // recorded as a problem.
    EXPECT_EQ(reader.ReadInt(Json::parse(R"({"n": 18446744073709551615})"), "n", 4), 4);
    EXPECT_TRUE(reader.HasProblems());
}

TEST(AssetReaderStrict, ForEachObjectSkipsFaultyElementsAndReplaysPlaces) {
    AssetReader reader("cat.json");
    // L holds a good element, a non-object and an object with a wrongly typed member; M is no list
    // at all. The callback should therefore run for indexes 0 and 2, with the skipped element
    // still counting towards the numbering.
    const Json root = Json::parse(R"({"L": [{"a": 1}, 5, {"a": "x"}], "M": 3})");
    std::vector<std::string> places;
    reader.Within("cat", [&] {
        reader.ForEachObject(root, "L", [&](const Json& e) {
            places.push_back(reader.Place());
            int a = 0;
            // The result can be ignored: for "x" the reader records the problem itself, under the
            // element's place.
            reader.TakeInt(e, "a", a);
        });
        reader.ForEachObject(root, "M", [&](const Json&) { ADD_FAILURE(); });
        // An absent list runs no callback and, as the expected problems below show, adds no line
        // either, unlike M, which exists with the wrong type.
        reader.ForEachObject(root, "absent", [&](const Json&) { ADD_FAILURE(); });
    });
    EXPECT_EQ(places, (std::vector<std::string>{"cat.L[0]", "cat.L[2]"}));
    const std::vector<std::string> expected = {"cat.json: cat.L[1] is not an object",
                                               "cat.json: cat.L[2].a is not a 32-bit integer",
                                               "cat.json: cat.M is not an array"};
    EXPECT_EQ(reader.GetProblems(), expected);

    // Coming back to a saved place later names it the same way.
    reader.Within(places[1], [&] { reader.AddProblemAt("a", "is late"); });
    EXPECT_EQ(reader.GetProblems().back(), "cat.json: cat.L[2].a is late");
}

TEST(AssetReaderStrict, ObjectDocumentsOnly) {
    AssetReader reader("cat.json");
    EXPECT_TRUE(reader.ParseObjectText(R"({"a": 1})").has_value());
    // An array is valid JSON and "{oops" doesn't parse, yet both end in the same message, since
    // neither yields an object.
    EXPECT_FALSE(reader.ParseObjectText("[1, 2]").has_value());
    EXPECT_FALSE(reader.ParseObjectText("{oops").has_value());
    const auto missing = std::filesystem::temp_directory_path() / "asset-reader-no-such-file.json";
    EXPECT_FALSE(reader.LoadObjectFile(missing).has_value());
    const std::vector<std::string> expected = {"cat.json: file is not a JSON object", "cat.json: file is not a JSON object",
                                               "cat.json: file can't be opened at " + missing.string()};
    // Three lines for four calls: the successful parse leaves nothing behind.
    EXPECT_EQ(reader.GetProblems(), expected);
}

TEST(AssetReaderStrict, ProblemsAreLoggedAsRecordedOnlyWhenAsked) {
    std::vector<std::string> logged;
    // The sink keeps error lines alone and writes into a local vector, so it has to be removed
    // before that vector goes away.
    const int sink = engine::Debug::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) logged.emplace_back(text);
    });
    AssetReader quiet("quiet.json");
    quiet.AddProblem("first");
    AssetReader loud("loud.json", /*logAsRecorded=*/true);
    loud.AddProblem("second");
    // Removed ahead of the ASSERT below, which could leave the test early with the sink still
    // registered.
    engine::Debug::RemoveSink(sink);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Error: loud.json: second"), std::string::npos);
    // Staying quiet affects the log and not the record: the first problem is held all the same.
    EXPECT_EQ(quiet.GetProblems().size(), 1u);
}

// A name from the file that matches nothing is quoted cut short, whatever its size, and a line
// break in it can't start a line of its own in the log.
TEST(AssetReaderStrict, QuotedNamesAreCutShort) {
    // Far longer than the 48 characters a quoted name may keep, so the messages end in 48 letters
    // and "...".
    const std::string huge(100'000, 'R');
    const Json object = {{"n", huge}, {"broken", "Ruby\n[error] forged"}, {"list", Json::array({1, 2, 3})}};
    AssetReader reader("cat.json");
    auto kind = InventoryType::None;
    EXPECT_FALSE(reader.TakeEnum(object, "n", kind));
    EXPECT_FALSE(reader.TakeEnum(object, "broken", kind));
    // The lenient read returns its fallback and still reports; a value that is no text is quoted
    // as compact JSON.
    EXPECT_EQ(reader.ReadEnum(object, "list", InventoryType::ChestItem), InventoryType::ChestItem);
    // Nothing is registered, so whatever "$type" says is unknown and Create gives null.
    KindRegistry<int> kinds;
    EXPECT_EQ(kinds.Create(Json{{"$type", huge}}, reader), nullptr);
    ASSERT_EQ(reader.GetProblems().size(), 4u);
    // No Within surrounds these reads, so the member name follows the document name directly.
    EXPECT_EQ(reader.GetProblems()[0], "cat.json: n names no member: " + std::string(48, 'R') + "...");
    EXPECT_EQ(reader.GetProblems()[1], "cat.json: broken names no member: Ruby?[error] forged");
    EXPECT_EQ(reader.GetProblems()[2], "cat.json: list names no member: [1,2,3]");
    EXPECT_EQ(reader.GetProblems()[3], "cat.json: unknown \"$type\" " + std::string(48, 'R') + "...");
}

}  // namespace
