// The inventory file's MS-NRBF codec against reference files of the standard serialiser: our
// bytes must be theirs, their files must read back, and damaged files must be refused cleanly.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

#include "NrbfFixtures.h"
#include "core/save/NrbfReader.h"
#include "core/save/NrbfWriter.h"

namespace pelagic {
namespace {

using testing::ExpectListIs;
using testing::ListOf;
using testing::NrbfCase;
using testing::NrbfCaseFor;
using testing::NrbfCases;
using testing::NrbfFixture;
using testing::ReadFile;

// Walks both strings to the first mismatch or to the end of the shorter one. When one is a prefix
// of the other, the walk stops at the shorter size and that side prints "end": "ab" against "abc"
// gives offset 0x2, ours end, theirs 63, sizes 2 / 3.
std::string FirstDifference(const std::string& got, const std::string& want) {
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i])
        ++i;
    if (i == got.size() && i == want.size())
        return "identical";
    auto byte = [](const std::string& s, size_t at) {
        // The cast keeps bytes from 0x80 up at two digits where char is signed; without it ff
        // would be formatted as a negative number.
        return at < s.size() ? fmt::format("{:02x}", static_cast<uint8_t>(s[at])) : "end";
    };
    return fmt::format("first difference at offset {:#x}: ours {} theirs {} (sizes {} / {})", i,
                       byte(got, i), byte(want, i), got.size(), want.size());
}

// Compares inside EXPECT_TRUE because EXPECT_EQ would print both binary strings in full.
// FirstDifference costs nothing on a match, since gtest evaluates the streamed message only after
// a failure.
void ExpectSameBytes(const std::string& got, const std::string& file) {
    const std::string want = ReadFile(NrbfFixture(file));
    EXPECT_TRUE(got == want) << file << ": " << FirstDifference(got, want);
}

// Puts the length in front as a single byte. The format stores 7 bits of a length per byte, so 127
// is the most that fits here; kListName, with 106 bytes, does.
std::string Lps(const std::string& s) {
    EXPECT_LT(s.size(), 128u);
    return std::string(1, static_cast<char>(s.size())) + s;
}

// Little-endian, as the stream stores its integers: -5 becomes fb ff ff ff. The value is made
// unsigned before the shift so that the sign plays no part in it.
std::string Int32Bytes(int32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] =
            static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

// Replaces the one occurrence of `from` in `bytes`.
std::string Replace(std::string bytes, const std::string& from, const std::string& to) {
    // A missing pattern is recorded as a failure and the bytes go back unchanged. ASSERT_ macros
    // are no choice here, as they cannot be used in a function that returns a value.
    const size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "pattern not in the file";
    if (at == std::string::npos)
        return bytes;
    // Searches again from one byte further on, not from behind the match, so an overlapping second
    // occurrence counts too. This is why many callers add a neighbouring byte to their pattern.
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "pattern is not unique";
    return bytes.replace(at, from.size(), to);
}

// Has to stand before kListName, which is built from it: these strings are initialised in the
// order of their definitions.
const std::string kFullName = "GameCode, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kListName = "System.Collections.Generic.List`1[[Item, " + kFullName + "]]";
// The array record's element class: element type Class, "Item", library 2.
const std::string kArrayElementType = std::string("\x04\x04Item\x02\x00\x00\x00", 10);

TEST(NrbfWriterTest, EveryReferenceListIsWrittenByteForByte) {
    int lists = 0;
    for (const NrbfCase& c : NrbfCases()) {
        if (!c.isItemList())
            continue;
        ++lists;
        const std::string bytes = NrbfWriter::WriteItemList(ListOf(c));
        EXPECT_EQ(bytes.size(), c.bytes) << c.file;
        ExpectSameBytes(bytes, c.file);
    }
    // Guards the loop, which would pass without writing anything if no case counted as an item
    // list.
    EXPECT_EQ(lists, 18);
}

// The lists built the way the reference files were made, through the list's own operations:
// capacity growth and the change counter have to come out as the standard list's did.
TEST(NrbfWriterTest, ListOperationsGiveTheReferenceCapacityAndCounter) {
    auto item = [](int32_t amount, int32_t kind) {
        return MakeItem(amount, static_cast<ResType>(kind));
    };
    // Takes the list by value, so a temporary with a chosen starting capacity can be passed in,
    // filled and returned. Five adds to an empty standard list take the capacity from 0 to 4 to 8,
    // while ItemList(4) has room for its one item from the start.
    auto added = [&](ItemList list, std::vector<std::pair<int32_t, int32_t>> items) {
        for (auto [amount, kind] : items)
            list.Add(item(amount, kind));
        return list;
    };
    const std::map<std::string, std::function<ItemList()>> builders = {
        {"empty_default.bin", [] { return ItemList(); }},
        {"empty_cap4.bin", [] { return ItemList(4); }},
        {"cap4_one.bin",
         [&] {
             return added(ItemList(4), {{5, 4}});
         }},
        {"three_added.bin",
         [&] {
             return added(ItemList(), {{10, 6}, {20, 7}, {30, 8}});
         }},
        {"five_added.bin",
         [&] {
             return added(ItemList(), {{1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 13}});
         }},
        {"cap257_one.bin",
         [&] {
             return added(ItemList(257), {{9, 21}});
         }},
        {"removed.bin",
         [&] {
             // RemoveAt(1) leaves the amounts 1, 3, 4, 5, so index 2 is the record with 4, and 1,
             // 3, 5 remain at the end.
             ItemList list = added(ItemList(), {{1, 22}, {2, 23}, {3, 24}, {4, 25}, {5, 26}});
             list.RemoveAt(1);
             EXPECT_TRUE(list.Remove(list[2].get()));       // the fourth of the five
             EXPECT_FALSE(list.Remove(item(1, 22).get()));  // equal values, another record
             return list;
         }},
        {"nulls_run_middle.bin",
         [&] {
             // The nulls are added as items and are not free slots: the list counts five items but
             // holds three records.
             ItemList list;
             list.Add(item(1, 29));
             list.Add(nullptr);
             list.Add(nullptr);
             list.Add(item(2, 30));
             list.Add(item(3, 31));
             return list;
         }},
        {"same_instance.bin",
         [&] {
             // One ItemRef goes in at positions 0 and 2, so the file has to define two item
             // records and refer to the first of them twice.
             ItemList list;
             ItemRef a = item(42, 32);
             list.Add(a);
             list.Add(item(43, 5));
             list.Add(a);
             return list;
         }},
        {"from_array.bin",
         [&] {
             // Taking a collection whole differs from adding its items: the capacity is exactly 3
             // and the counter 0, where three adds to an empty list give 4 and 3.
             return ItemList::FromCollection({item(100, 1), item(200, 2), item(300, 3)});
         }},
        {"cleared.bin",
         [&] {
             // Clear drops the items but keeps the room the adds made, so the result differs from
             // a new list.
             ItemList list = added(ItemList(), {{1, 1}, {2, 2}, {3, 3}});
             list.Clear();
             return list;
         }},
        {"all_restypes.bin",
         [&] {
             // The amount follows the kind, 30 for kind 3, so a kind paired with the wrong record
             // shows.
             ItemList list;
             for (int32_t kind = 0; kind < kResTypeCount; ++kind)
                 list.Add(item(10 * kind, kind));
             return list;
         }},
    };
    for (const auto& [file, build] : builders) {
        SCOPED_TRACE(file);
        const ItemList list = build();
        // Checks the list itself before its bytes, so a wrong capacity or counter is reported as
        // such and not just as a differing offset.
        ExpectListIs(list, NrbfCaseFor(file));
        ExpectSameBytes(NrbfWriter::WriteItemList(list), file);
    }
}

TEST(NrbfWriterTest, RepeatedRecordRightAfterItselfTakesNoNewId) {
    // [A, A, B]: a lookup of the object looked up just before reuses its id without using a
    // counter value, so B is 5 and the kinds are -6 and -7.
    ItemList list;
    ItemRef a = MakeItem(1, ResType::TEST);
    list.Add(a);
    list.Add(a);
    list.Add(MakeItem(2, ResType::TEST2));
    const std::string bytes = NrbfWriter::WriteItemList(list);
    // References to 4, 4 and 5, then one null for the free slot, as three adds give a capacity of
    // 4. The pattern contains zero bytes, so its length is passed: 3 * 5 + 1 = 16.
    EXPECT_NE(bytes.find(std::string(
                  "\x09\x04\x00\x00\x00\x09\x04\x00\x00\x00\x09\x05\x00\x00\x00\x0a", 16)),
              std::string::npos);
    // The list, library, array and two items use up 1 to 5. The first kind's record, 05, carries
    // the class description under id -6; the second's, 01, has id -7 and points back to -6 for the
    // description.
    EXPECT_NE(bytes.find("\x05" + Int32Bytes(-6) + Lps("ResType")), std::string::npos);
    EXPECT_NE(bytes.find("\x01" + Int32Bytes(-7) + Int32Bytes(-6)), std::string::npos);
    auto back = NrbfReader::ReadItemList(bytes);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().list[0], back.value().list[1]);
}

TEST(NrbfReaderTest, EveryReferenceListReadsBack) {
    for (const NrbfCase& c : NrbfCases()) {
        if (!c.isItemList())
            continue;
        auto loaded = NrbfReader::ReadItemList(ReadFile(NrbfFixture(c.file)));
        ASSERT_TRUE(loaded) << c.file << ": " << loaded.error();
        // The reader reports the bare library name, without the version, culture and key token
        // that follow it in kFullName.
        EXPECT_EQ(loaded.value().library, "GameCode");
        ExpectListIs(loaded.value().list, c);
    }
}

TEST(NrbfReaderTest, OtherRootsAreNotAList) {
    int others = 0;
    for (const NrbfCase& c : NrbfCases()) {
        if (c.isItemList())
            continue;
        ++others;
        auto loaded = NrbfReader::ReadItemList(ReadFile(NrbfFixture(c.file)));
        ASSERT_FALSE(loaded) << c.file;
        // The wording matters: these files are well formed, so they must be refused for the type
        // of their root and not as damaged.
        EXPECT_NE(loaded.error().find("not a list of Item"), std::string::npos)
            << c.file << ": " << loaded.error();
    }
    EXPECT_EQ(others, 5);
}

TEST(NrbfReaderTest, AListOfAnotherBuildsLibraryReads) {
    const std::string other =
        "Pelagic.Game.Build7, Version=1.2.3.4, Culture=neutral, "
        "PublicKeyToken=null";
    for (const char* file : {"cap4_one.bin", "same_instance.bin", "all_restypes.bin"}) {
        SCOPED_TRACE(file);
        std::string bytes = ReadFile(NrbfFixture(file));
        // The same name also stands inside the list's class name. The length byte in front, 63,
        // keeps this match to the library record, since in the class name a space comes before it.
        // Lps also renews the length, here to 74.
        bytes = Replace(bytes, Lps(kFullName), Lps(other));
        bytes = Replace(bytes, Lps(kListName),
                        Lps("System.Collections.Generic.List`1[[Item, " + other + "]]"));
        auto loaded = NrbfReader::ReadItemList(bytes);
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(loaded.value().library, "Pelagic.Game.Build7");
        ExpectListIs(loaded.value().list, NrbfCaseFor(file));
    }
    // And our writer can name another library too, changing nothing else.
    const ItemList list = ListOf(NrbfCaseFor("three_added.bin"));
    auto loaded = NrbfReader::ReadItemList(NrbfWriter::WriteItemList(list, "Whale2"));
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded.value().library, "Whale2");
    ExpectListIs(loaded.value().list, NrbfCaseFor("three_added.bin"));
}

// Other valid encodings of the same list: other null runs, other ids, records inline.
TEST(NrbfReaderTest, OtherValidEncodingsGiveTheSameList) {
    const std::string cap4 = ReadFile(NrbfFixture("cap4_one.bin"));
    // Runs from the item's record to the end of the file, so it includes the kind nested in it and
    // the message end byte. The count of 5 is needed because the pattern has zero bytes.
    const std::string item_record = cap4.substr(cap4.find("\x05\x04\x00\x00\x00", 0, 5));
    // Everything up to where the array's elements begin; the inline variant puts its own elements
    // after it.
    const std::string head =
        cap4.substr(0, cap4.find(kArrayElementType) + kArrayElementType.size());
    struct Variant {
        const char* name;
        std::string bytes;
        int32_t version;
    };
    // The counter's pattern spans the item count, the counter and the 07 that opens the array
    // record, which makes it unique. The inline variant drops the message end from item_record,
    // then adds a run of three nulls for the other slots and the message end again.
    const std::vector<Variant> variants = {
        {"single nulls instead of a run",
         Replace(cap4, std::string("\x0d\x03", 2), std::string("\x0a\x0a\x0a", 3)), 1},
        {"a 32-bit run of three", Replace(cap4, std::string("\x0d\x03", 2), "\x0e" + Int32Bytes(3)),
         1},
        {"another id for the kind",
         Replace(cap4, "\x05" + Int32Bytes(-5), "\x05" + Int32Bytes(-77)), 1},
        {"another change counter",
         Replace(cap4, Int32Bytes(1) + Int32Bytes(1) + "\x07",
                 Int32Bytes(1) + Int32Bytes(12345) + "\x07"),
         12345},
        // The item written inside the array instead of referenced from it.
        {"item inline in the array",
         head + item_record.substr(0, item_record.size() - 1) + std::string("\x0d\x03\x0b", 3), 1},
    };
    const NrbfCase& want = NrbfCaseFor("cap4_one.bin");
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        auto loaded = NrbfReader::ReadItemList(v.bytes);
        ASSERT_TRUE(loaded) << loaded.error();
        // Only the counter may differ between variants, so the other expectations stay those of
        // the reference file.
        NrbfCase expected = want;
        expected.version = v.version;
        ExpectListIs(loaded.value().list, expected);
    }
}

// A stream of nested system classes, each holding the next in its one Object member.
std::string Nested(int depth) {
    // The header: a zero byte, then root id 1, header id -1 and format version 1.0. The root id
    // matches the outermost class, which gets i + 1 = 1.
    std::string bytes(1, '\0');
    for (int32_t v : {1, -1, 1, 0})
        bytes.append(Int32Bytes(v));
    // No closing bytes are needed per level: a member's value follows its class description
    // directly, so the next record is the value of x. A level takes 14 bytes.
    for (int i = 0; i < depth; ++i) {
        bytes.push_back('\x04');
        bytes.append(Int32Bytes(i + 1));
        bytes.append(Lps("N"));
        bytes.append(Int32Bytes(1));
        bytes.append(Lps("x"));
        bytes.push_back('\x02');
    }
    // A null ends the chain as the innermost member's value, then comes the message end.
    bytes.push_back('\x0a');
    bytes.push_back('\x0b');
    return bytes;
}

TEST(NrbfReaderTest, DamagedAndHostileFilesAreRefusedWithTheReason) {
    const std::string cap4 = ReadFile(NrbfFixture("cap4_one.bin"));
    const std::string empty4 = ReadFile(NrbfFixture("empty_cap4.bin"));
    const std::string ints = ReadFile(NrbfFixture("other_list_int.bin"));
    // In cap4 the item count and the change counter are both 1; the 07 opens the array record
    // right behind them.
    const std::string size_version = Int32Bytes(1) + Int32Bytes(1) + "\x07";
    struct Bad {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Several rows raise a count with no data behind it, so the claim itself must be refused. The
    // length bytes ff ff ff ff 07 hold 28 one bits plus 7 << 28, which makes 2147483647. The row
    // with a billion nulls sets item count, array length and null run alike to 1 << 30, so they
    // still agree and the limit on items is what refuses it.
    const std::vector<Bad> bad = {
        {"empty file", "", "ends inside the header"},
        {"not NRBF", "hello, whale", "not an MS-NRBF stream"},
        {"no message end", cap4.substr(0, cap4.size() - 1), "no message end"},
        // Issue 19: a second save spliced on, or junk after the end.
        {"data after the message end", cap4 + cap4, "372 bytes after the message end"},
        {"one byte after the message end", cap4 + "\x0b", "1 bytes after the message end"},
        {"more items than slots",
         Replace(cap4, size_version, Int32Bytes(5) + Int32Bytes(1) + "\x07"),
         "claims 5 items in an array of 4"},
        {"negative item count",
         Replace(cap4, size_version, Int32Bytes(-1) + Int32Bytes(1) + "\x07"), "claims -1 items"},
        {"a string claiming 2 GB",
         Replace(cap4, Lps(kFullName), std::string("\xff\xff\xff\xff\x07", 5) + kFullName),
         "claims 2147483647 bytes"},
        {"a class claiming 2^31 members",
         Replace(cap4, Lps(kListName) + Int32Bytes(3), Lps(kListName) + Int32Bytes(INT32_MAX)),
         "claims 2147483647 members"},
        {"a primitive array claiming 8 GB",
         Replace(ints, "\x0f" + Int32Bytes(2) + Int32Bytes(3),
                 "\x0f" + Int32Bytes(2) + Int32Bytes(INT32_MAX)),
         "claims 2147483647 values"},
        {"a null run past the array",
         Replace(empty4, std::string("\x0d\x04", 2), std::string("\x0d\x05", 2)),
         "a run of 5 nulls"},
        {"a billion nulls inside the list",
         Replace(Replace(Replace(empty4, Int32Bytes(0) + Int32Bytes(0) + "\x07",
                                 Int32Bytes(1 << 30) + Int32Bytes(0) + "\x07"),
                         Int32Bytes(1) + Int32Bytes(4) + "\x04",
                         Int32Bytes(1) + Int32Bytes(1 << 30) + "\x04"),
                 std::string("\x0d\x04", 2), "\x0e" + Int32Bytes(1 << 30)),
         "more than the 1048576 accepted"},
        {"an array of huge rank",
         Replace(cap4, "\x07" + Int32Bytes(3) + std::string("\x00", 1) + Int32Bytes(1),
                 "\x07" + Int32Bytes(3) + std::string("\x02", 1) + Int32Bytes(INT32_MAX)),
         "rank 2147483647"},
        {"an object defined twice", Replace(cap4, "\x05" + Int32Bytes(-5), "\x05" + Int32Bytes(4)),
         "object 4 defined twice"},
        {"a reference to nothing", Replace(cap4, "\x09" + Int32Bytes(4), "\x09" + Int32Bytes(99)),
         "object 99, never defined"},
        {"an undeclared library", Replace(cap4, "\x0c" + Int32Bytes(2), "\x0c" + Int32Bytes(7)),
         "library 2 is used"},
        {"records nested 100 deep", Nested(100), "nested more than 64 deep"},
        {"a kind that is not a number",
         Replace(cap4, Lps("value__") + std::string("\x00\x08", 2),
                 Lps("value__") + std::string("\x00\x0f", 2)),
         "value__ is not a 32-bit integer"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        auto loaded = NrbfReader::ReadItemList(b.bytes);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error().find(b.reason), std::string::npos) << loaded.error();
        // The reason must fit on one line, whatever the damaged bytes contained.
        EXPECT_EQ(loaded.error().find('\n'), std::string::npos);
    }
    // Shallow nesting is fine as far as the reader goes; the root is simply not a list.
    auto shallow = NrbfReader::ReadItemList(Nested(10));
    ASSERT_FALSE(shallow);
    EXPECT_NE(shallow.error().find("not a list of Item"), std::string::npos) << shallow.error();
}

TEST(NrbfReaderTest, AHugeCapacityIsKeptWithoutAllocatingIt) {
    const std::string empty4 = ReadFile(NrbfFixture("empty_cap4.bin"));
    // The array length and the null run are raised together, because a run that does not match the
    // slots left would be an error of its own. With no items, the limit on items is not reached.
    const std::string bytes = Replace(Replace(empty4, Int32Bytes(1) + Int32Bytes(4) + "\x04",
                                              Int32Bytes(1) + Int32Bytes(INT32_MAX) + "\x04"),
                                      std::string("\x0d\x04", 2), "\x0e" + Int32Bytes(INT32_MAX));
    auto loaded = NrbfReader::ReadItemList(bytes);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded.value().list.Capacity(), INT32_MAX);
    EXPECT_EQ(loaded.value().list.Count(), 0);
    // A run this long does not fit the one-byte count, so the writer has to choose the 32-bit form
    // to give the same bytes.
    EXPECT_EQ(NrbfWriter::WriteItemList(loaded.value().list), bytes);
}

TEST(NrbfReaderTest, EveryCutAndRandomDamageIsSurvived) {
    const std::string file = ReadFile(NrbfFixture("nulls_run_middle.bin"));
    // The message end is the file's last byte, so even the longest cut, one byte short, lacks it.
    // Cut 0 is the empty file.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        auto loaded = NrbfReader::ReadItemList(std::string_view(file).substr(0, cut));
        EXPECT_FALSE(loaded) << "cut at " << cut;
    }
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = file;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
        auto loaded = NrbfReader::ReadItemList(damaged);
        // Both outcomes are accepted: a changed amount, or a byte replaced by its own value, still
        // leaves a readable list. What is read must then keep its count within its capacity.
        if (!loaded) {
            ++refused;
            EXPECT_FALSE(loaded.error().empty());
        } else {
            EXPECT_LE(loaded.value().list.Count(), loaded.value().list.Capacity());
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace pelagic
