/*
 * Keeps the entries in a vector, with the capacity and change counter as plain numbers beside it.
 * Add and Insert call EnsureCapacity before the vector grows, which keeps the recorded capacity at
 * or above the count. Replacing, adding, removing and clearing move the counter; capacity changes
 * alone do not.
 */
#include "core/save/ItemList.h"

#include <algorithm>
#include <utility>

namespace pelagic {

ItemList::ItemList(int32_t capacity) {
    PEL_ASSERT(capacity >= 0, "ItemList capacity must not be negative");
    capacity_ = std::max(capacity, 0);
}

ItemList ItemList::FromCollection(std::vector<ItemRef> items) {
    ItemList list;
    // The size must be read before the vector is moved from.
    list.capacity_ = static_cast<int32_t>(items.size());
    list.items_ = std::move(items);
    return list;
}

ItemList ItemList::Restore(std::vector<ItemRef> items, int32_t capacity, int32_t version) {
    PEL_ASSERT(capacity >= 0 && static_cast<size_t>(capacity) >= items.size(),
               "a restored list needs room for its entries");
    ItemList list;
    list.items_ = std::move(items);
    list.capacity_ = capacity;
    list.version_ = version;
    return list;
}

void ItemList::SetCapacity(int32_t capacity) {
    PEL_ASSERT(capacity >= Count(), "ItemList capacity below its count");
    capacity_ = std::max(capacity, Count());
}

// The standard list's growth: the first entry makes room for four, then the room doubles.
void ItemList::EnsureCapacity(int32_t min) {
    if (capacity_ >= min)
        return;
    // Doubled in 64 bits, since twice a large capacity overflows int32_t. With 4 slots full, min
    // is 5 and the capacity becomes 8.
    int64_t grown = capacity_ == 0 ? kDefaultCapacity : int64_t{capacity_} * 2;
    if (grown > kMaxArrayLength)
        grown = kMaxArrayLength;
    // The request wins over the cap, so the capacity never ends below min.
    if (grown < min)
        grown = min;
    capacity_ = static_cast<int32_t>(grown);
}

void ItemList::Set(int32_t index, ItemRef item) {
    PEL_ASSERT(index >= 0 && index < Count(), "ItemList index out of range");
    items_[static_cast<size_t>(index)] = std::move(item);
    ++version_;
}

void ItemList::Add(ItemRef item) {
    PEL_ASSERT(Count() < INT32_MAX, "ItemList is full");
    ++version_;
    EnsureCapacity(Count() + 1);
    items_.push_back(std::move(item));
}

// An index equal to the count appends.
void ItemList::Insert(int32_t index, ItemRef item) {
    PEL_ASSERT(index >= 0 && index <= Count(), "ItemList insert position out of range");
    EnsureCapacity(Count() + 1);
    items_.insert(items_.begin() + index, std::move(item));
    ++version_;
}

void ItemList::RemoveAt(int32_t index) {
    PEL_ASSERT(index >= 0 && index < Count(), "ItemList index out of range");
    items_.erase(items_.begin() + index);
    ++version_;
}

// Compares pointers, so a null argument finds the first null slot.
int32_t ItemList::IndexOf(const Item* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool ItemList::Remove(const Item* item) {
    const int32_t index = IndexOf(item);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

// The counter moves even when the list was already empty, and the capacity stays.
void ItemList::Clear() {
    ++version_;
    items_.clear();
}

}  // namespace pelagic
