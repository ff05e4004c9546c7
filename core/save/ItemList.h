// The inventory's list of items, kept the way the standard growable list of the inventory file's
// format keeps it: entries are shared references to `Item` records (null allowed, one record may
// sit in two slots), the capacity grows 0 → 4 → 8 → 16 … and a change counter `_version` moves
// on every structural change. Capacity and counter are written into the file, so they follow the
// standard list exactly; the spare slots themselves are never allocated.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Item.h"
#include "engine/platform/Assert.h"

namespace pelagic {

// An entry of the list. Shared because the save format records identity: a file may hold the
// same record in two slots, and editing one slot's amount then edits both, as in the game's data.
using ItemRef = std::shared_ptr<Item>;

inline ItemRef MakeItem(int32_t amount, ResType resType) {
    return std::make_shared<Item>(Item{amount, resType});
}

class ItemList {
public:
    // Capacity of the first growth from an empty list.
    static constexpr int32_t kDefaultCapacity = 4;
    // Growth by doubling stops here, as the standard list's largest array does.
    static constexpr int32_t kMaxArrayLength = 0x7FEFFFFF;

    using const_iterator = std::vector<ItemRef>::const_iterator;

    // An empty list with capacity 0.
    ItemList() = default;
    // An empty list with room for `capacity` entries (0 or more).
    explicit ItemList(int32_t capacity);
    // A list holding `items` in order: capacity equals the count and the counter starts at 0, as
    // the standard list built from a collection.
    static ItemList FromCollection(std::vector<ItemRef> items);
    // A list exactly as a file describes it: entries, capacity (at least the count) and counter.
    static ItemList Restore(std::vector<ItemRef> items, int32_t capacity, int32_t version);

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    int32_t Capacity() const { return capacity_; }
    // Changes the capacity (not below the count); the counter does not move.
    void SetCapacity(int32_t capacity);
    // The change counter, `_version` in the file.
    int32_t version() const { return version_; }

    const ItemRef& operator[](int32_t index) const {
        PEL_ASSERT(index >= 0 && index < Count(), "ItemList index out of range");
        return items_[static_cast<size_t>(index)];
    }
    // Replaces entry `index`.
    void Set(int32_t index, ItemRef item);
    void Add(ItemRef item);
    void Insert(int32_t index, ItemRef item);
    void RemoveAt(int32_t index);
    // Removes the first slot holding this very record (identity, not equal values).
    bool Remove(const Item* item);
    int32_t IndexOf(const Item* item) const;
    void Clear();
    // Removes every entry `match` accepts and answers how many; the counter moves only if one was.
    template <class Pred>
    int32_t RemoveAll(Pred match) {
        const size_t before = items_.size();
        std::erase_if(items_, match);
        const auto removed = static_cast<int32_t>(before - items_.size());
        if (removed > 0)
            ++version_;
        return removed;
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<ItemRef>& items() const { return items_; }

private:
    void EnsureCapacity(int32_t min);

    std::vector<ItemRef> items_;
    int32_t capacity_ = 0;
    int32_t version_ = 0;
};

}  // namespace pelagic
