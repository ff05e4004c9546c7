// save-dump and save-write: the inventory file as JSON and back, byte for byte.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "NrbfFixtures.h"
#include "core/save/SaveTools.h"
#include "tests/testkit/GameTest.h"

namespace pelagic {
namespace {

using testing::NrbfCase;
using testing::NrbfCases;
using testing::NrbfFixture;
using testing::ReadFile;

// The JSON a case should dump to, spelled out independently of the dumper.
std::string ExpectedJson(const NrbfCase& c) {
    // For a list of capacity 4 with one item added, amount 5 and kind 4, the result is {"items":
    // [[5, 4]], "size": 1, "capacity": 4, "version": 1}. An entry without a value becomes null and
    // keeps its position.
    std::string items;
    for (const auto& item : c.items) {
        if (!items.empty())
            items.append(", ");
        items.append(item ? fmt::format("[{}, {}]", item->first, item->second) : "null");
    }
    // The doubled brace is fmt's escape for a literal one. The object stays open here because the
    // aliases may still follow.
    std::string json = fmt::format(R"({{"items": [{}], "size": {}, "capacity": {}, "version": {})",
                                   items, c.size, c.capacity, c.version);
    // The key is left out when no record is shared. Otherwise a pair gives two positions of one
    // record, the earlier first: a record at 0 and 2 gives [[0, 2]].
    if (!c.aliases.empty()) {
        std::string pairs;
        for (auto [a, b] : c.aliases) {
            if (!pairs.empty())
                pairs.append(", ");
            pairs.append(fmt::format("[{}, {}]", a, b));
        }
        json.append(fmt::format(R"(, "aliases": [{}])", pairs));
    }
    json.append("}");
    return json;
}

class SaveToolsTest : public engine::testing::GameTest {
protected:
    // One path serves all rows of a test, so a later write replaces the file of the one before.
    std::filesystem::path Out() const { return dataDir() / "out.dat"; }
};

TEST_F(SaveToolsTest, DumpShowsEveryReferenceListAndWriteGivesItsBytesBack) {
    for (const NrbfCase& c : NrbfCases()) {
        if (!c.isItemList())
            continue;
        SCOPED_TRACE(c.file);
        auto json = SaveTools::Dump(NrbfFixture(c.file));
        ASSERT_TRUE(json) << json.error();
        EXPECT_EQ(json.value(), ExpectedJson(c));

        // Writes from the dumped text alone, so whatever the dump left out, such as a shared
        // record or spare capacity, would show in the bytes.
        auto written = SaveTools::Write(json.value(), Out());
        ASSERT_TRUE(written) << written.error();
        EXPECT_TRUE(ReadFile(Out()) == ReadFile(NrbfFixture(c.file)));
    }
}

TEST_F(SaveToolsTest, WriteWithoutCapacityOrCounterIsANewListWithTheItemsAdded) {
    // Without the optional keys the items count as added one by one, nulls included: three items
    // give capacity 4 and counter 3. The last row names 3 and 0 and so gets the file of a list
    // made from an array. A size is accepted but changes nothing.
    const struct {
        const char* json;
        const char* file;
    } cases[] = {
        {R"({"items": []})", "empty_default.bin"},
        {R"({"items": [[10, 6], [20, 7], [30, 8]]})", "three_added.bin"},
        {R"({"items": [[1, 9], [2, 10], [3, 11], [4, 12], [5, 13]], "size": 5})", "five_added.bin"},
        {R"({"items": [[11, 27], null, [12, 28]]})", "null_middle.bin"},
        {R"({"items": [[100, 1], [200, 2], [300, 3]], "capacity": 3, "version": 0})",
         "from_array.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto written = SaveTools::Write(c.json, Out());
        ASSERT_TRUE(written) << written.error();
        EXPECT_TRUE(ReadFile(Out()) == ReadFile(NrbfFixture(c.file)));
    }
}

TEST_F(SaveToolsTest, BadInputGivesOneLineAndNoFile) {
    // The numbers lie just outside 32 bits: 2147483648 is one above the maximum and -2147483649
    // one below the minimum. Keys are case-sensitive. The key with \n holds a real line break once
    // parsed, so the error must escape it again to stay on one line. The alias [1, 0] fails for
    // its order, although both items have equal values.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"", "not JSON"},
        {"{\"items\": [", "not JSON"},
        {"[]", "expected a JSON object"},
        {"{}", "\"items\" must be an array"},
        {R"({"items": 5})", "\"items\" must be an array"},
        {R"({"items": [[1]]})", "items[0]: expected [amount, resType]"},
        {R"({"items": [[1, 2], [1, 2, 3]]})", "items[1]: expected"},
        {R"({"items": [["1", 2]]})", "items[0]: expected"},
        {R"({"items": [[1.5, 2]]})", "items[0]: expected"},
        {R"({"items": [[2147483648, 2]]})", "items[0]: expected"},
        {R"({"items": [[1, -2147483649]]})", "items[0]: expected"},
        {R"({"items": [true]})", "items[0]: expected"},
        {R"({"items": [[1, 2]], "size": 2})", "\"size\" must be the number of items, 1"},
        {R"({"items": [[1, 2], [3, 4]], "capacity": 1})", "\"capacity\" must be"},
        {R"({"items": [], "capacity": -1})", "\"capacity\" must be"},
        {R"({"items": [], "version": "7"})", "\"version\" must be"},
        {R"({"items": [], "Version": 7})", "unknown key \"Version\""},
        {"{\"items\": [], \"a\\nb\": 1}", "unknown key \"a\\nb\""},
        {R"({"items": [[1, 2], [1, 2]], "aliases": [[1, 0]]})", "aliases[0]: expected"},
        {R"({"items": [[1, 2], [1, 3]], "aliases": [[0, 1]]})", "must hold the same item"},
        {R"({"items": [[1, 2], null], "aliases": [[0, 1]]})", "must hold the same item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto written = SaveTools::Write(c.json, Out());
        ASSERT_FALSE(written);
        EXPECT_NE(written.error().find(c.error), std::string::npos) << written.error();
        EXPECT_EQ(written.error().find('\n'), std::string::npos) << written.error();
        // No row here writes successfully, so a file at this path could only come from input that
        // was refused too late.
        EXPECT_FALSE(std::filesystem::exists(Out()));
    }
    // A folder that is not there is an error of its own, also on one line.
    auto nowhere = SaveTools::Write(R"({"items": []})", dataDir() / "missing" / "Data.dat");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().find('\n'), std::string::npos);
}

TEST_F(SaveToolsTest, DumpOfAMissingOrDamagedFileIsAnError) {
    auto missing = SaveTools::Dump(dataDir() / "nothing.dat");
    ASSERT_FALSE(missing);
    auto other = SaveTools::Dump(NrbfFixture("other_item.bin"));
    ASSERT_FALSE(other);
    // The file is valid but its root is a single item, so the error names the file and the type
    // found. Searching for the text leaves room for a folder in front of the name.
    EXPECT_NE(other.error().find("other_item.bin: the root is a Item, not a list of Item"),
              std::string::npos)
        << other.error();
    EXPECT_EQ(other.error().find('\n'), std::string::npos);
}

}  // namespace
}  // namespace pelagic
