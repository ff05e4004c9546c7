// The inventory's list keeps capacity and change counter as the standard growable list does,
// since both go into the inventory file.
#include <gtest/gtest.h>

#include <functional>

#include "core/save/ItemList.h"

namespace pelagic {
namespace {

TEST(ItemListTest, CapacityGrowsByDoublingFromFour) {
    ItemList list;
    EXPECT_EQ(list.Capacity(), 0);
    const int32_t expected[] = {4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(expected)); ++i) {
        list.Add(MakeItem(i, ResType::TEST));
        EXPECT_EQ(list.Capacity(), expected[i]) << "after " << i + 1 << " adds";
        EXPECT_EQ(list.version(), i + 1);
    }
    // A list made with room keeps it until it is full; then it doubles what it had.
    ItemList roomy(3);
    for (int i = 0; i < 4; ++i)
        roomy.Add(nullptr);
    EXPECT_EQ(roomy.Capacity(), 6);
    // Removing never gives room back.
    while (!roomy.empty())
        roomy.RemoveAt(0);
    EXPECT_EQ(roomy.Capacity(), 6);
}

TEST(ItemListTest, EveryStructuralChangeMovesTheCounterAndNothingElseDoes) {
    ItemRef a = MakeItem(1, ResType::TEST);
    ItemRef b = MakeItem(2, ResType::TEST2);
    ItemRef stranger = MakeItem(1, ResType::TEST);  // equal to a, but another record
    struct Step {
        const char* name;
        std::function<void(ItemList&)> apply;
        int32_t version_change;
    };
    const Step steps[] = {
        {"Add", [&](ItemList& l) { l.Add(a); }, 1},
        {"Insert", [&](ItemList& l) { l.Insert(0, b); }, 1},
        {"Set", [&](ItemList& l) { l.Set(1, a); }, 1},
        {"Remove of another record", [&](ItemList& l) { EXPECT_FALSE(l.Remove(stranger.get())); },
         0},
        {"Remove", [&](ItemList& l) { EXPECT_TRUE(l.Remove(a.get())); }, 1},
        {"RemoveAll of nothing",
         [&](ItemList& l) { EXPECT_EQ(l.RemoveAll([](const ItemRef& i) { return !i; }), 0); }, 0},
        {"amount edited in place", [&](ItemList& l) { l[0]->amount += 5; }, 0},
        {"SetCapacity", [&](ItemList& l) { l.SetCapacity(40); }, 0},
        {"RemoveAll of two",
         [&](ItemList& l) {
             l.Add(nullptr);
             l.Add(nullptr);
             EXPECT_EQ(l.RemoveAll([](const ItemRef& i) { return !i; }), 2);
         },
         3},
        {"RemoveAt", [&](ItemList& l) { l.RemoveAt(0); }, 1},
        {"Clear of an empty list", [&](ItemList& l) { l.Clear(); }, 1},
    };
    ItemList list;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int32_t before = list.version();
        step.apply(list);
        EXPECT_EQ(list.version() - before, step.version_change);
    }
    EXPECT_EQ(list.Capacity(), 40);
}

}  // namespace
}  // namespace pelagic
