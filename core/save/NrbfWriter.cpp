#include "core/save/NrbfWriter.h"

#include <fmt/format.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/save/NrbfFormat.h"

namespace pelagic {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// The library's id: the standard writer draws it from the object counter after the root's 1.
constexpr int32_t kLibraryId = 2;
constexpr int32_t kRootId = 1;
constexpr int32_t kArrayId = 3;

class Bytes {
public:
    void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void Record(RecordType r) { Byte(static_cast<uint8_t>(r)); }
    void Int32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            Byte(static_cast<uint8_t>(u >> shift));
    }
    // Length-prefixed UTF-8: the byte length in 7-bit groups, low group first.
    void String(std::string_view s) {
        auto length = static_cast<uint32_t>(s.size());
        do {
            uint8_t group = length & 0x7F;
            length >>= 7;
            Byte(length != 0 ? (group | 0x80) : group);
        } while (length != 0);
        out_.append(s);
    }
    void Nulls(int64_t count) {
        if (count <= 0)
            return;
        if (count == 1) {
            Record(RecordType::ObjectNull);
        } else if (count < 256) {
            Record(RecordType::ObjectNullMultiple256);
            Byte(static_cast<uint8_t>(count));
        } else {
            Record(RecordType::ObjectNullMultiple);
            Int32(static_cast<int32_t>(count));
        }
    }
    std::string Take() { return std::move(out_); }
    void Reserve(size_t n) { out_.reserve(n); }

private:
    std::string out_;
};

// Object ids as the standard writer hands them out: one counter for objects and libraries;
// a lookup of anything but the object looked up just before uses a value, even for an object
// seen earlier; inline value types take the next value, negated.
class IdCounter {
public:
    explicit IdCounter(int32_t next) : next_(next) {}

    // Answers the record's id and whether this is its first reference.
    std::pair<int32_t, bool> Reference(const Item* item) {
        if (item == previous_)
            return {previous_id_, false};
        auto [it, added] = ids_.emplace(item, next_);
        ++next_;
        previous_ = item;
        previous_id_ = it->second;
        return {it->second, added};
    }
    int32_t ValueTypeId() { return -(next_++); }

private:
    int32_t next_;
    const Item* previous_ = nullptr;
    int32_t previous_id_ = 0;
    std::unordered_map<const Item*, int32_t> ids_;
};

}  // namespace

std::string NrbfWriter::LibraryDisplayName(std::string_view library_name) {
    return fmt::format("{}, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", library_name);
}

std::string NrbfWriter::WriteItemList(const ItemList& list, std::string_view library_name) {
    const std::string library = LibraryDisplayName(library_name);
    Bytes w;
    w.Reserve(320 + static_cast<size_t>(list.Count()) * 40);

    w.Record(RecordType::SerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(-1);
    w.Int32(1);
    w.Int32(0);

    w.Record(RecordType::BinaryLibrary);
    w.Int32(kLibraryId);
    w.String(library);

    // The list is a class of the system library whose type argument names ours.
    w.Record(RecordType::SystemClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.String(fmt::format("{}{}, {}]]", nrbf::kListClassPrefix, nrbf::kItemClass, library));
    w.Int32(3);
    w.String("_items");
    w.String("_size");
    w.String("_version");
    w.Byte(static_cast<uint8_t>(BinaryType::Class));
    w.Byte(static_cast<uint8_t>(BinaryType::Primitive));
    w.Byte(static_cast<uint8_t>(BinaryType::Primitive));
    w.String(nrbf::kItemArrayClass);
    w.Int32(kLibraryId);
    w.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
    w.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
    w.Record(RecordType::MemberReference);
    w.Int32(kArrayId);
    w.Int32(list.Count());
    w.Int32(list.version());

    // The array has the list's capacity; slots past the count are null.
    w.Record(RecordType::BinaryArray);
    w.Int32(kArrayId);
    w.Byte(static_cast<uint8_t>(nrbf::BinaryArrayType::Single));
    w.Int32(1);
    w.Int32(list.Capacity());
    w.Byte(static_cast<uint8_t>(BinaryType::Class));
    w.String(nrbf::kItemClass);
    w.Int32(kLibraryId);

    IdCounter ids(kArrayId + 1);
    std::vector<std::pair<int32_t, const Item*>> records;  // in first-reference order
    int64_t nulls = 0;
    for (const ItemRef& item : list) {
        if (item == nullptr) {
            ++nulls;
            continue;
        }
        w.Nulls(nulls);
        nulls = 0;
        auto [id, first] = ids.Reference(item.get());
        if (first)
            records.emplace_back(id, item.get());
        w.Record(RecordType::MemberReference);
        w.Int32(id);
    }
    w.Nulls(nulls + (int64_t{list.Capacity()} - list.Count()));

    // The first item and its kind carry the class layout; the others refer to them.
    int32_t item_layout = 0;
    int32_t restype_layout = 0;
    for (const auto& [id, item] : records) {
        const int32_t restype_id = ids.ValueTypeId();
        if (item_layout == 0) {
            w.Record(RecordType::ClassWithMembersAndTypes);
            w.Int32(id);
            w.String(nrbf::kItemClass);
            w.Int32(2);
            w.String("amount");
            w.String("resType");
            w.Byte(static_cast<uint8_t>(BinaryType::Primitive));
            w.Byte(static_cast<uint8_t>(BinaryType::Class));
            w.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
            w.String(nrbf::kResTypeClass);
            w.Int32(kLibraryId);
            w.Int32(kLibraryId);
            w.Int32(item->amount);

            w.Record(RecordType::ClassWithMembersAndTypes);
            w.Int32(restype_id);
            w.String(nrbf::kResTypeClass);
            w.Int32(1);
            w.String("value__");
            w.Byte(static_cast<uint8_t>(BinaryType::Primitive));
            w.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
            w.Int32(kLibraryId);
            w.Int32(static_cast<int32_t>(item->resType));
            item_layout = id;
            restype_layout = restype_id;
        } else {
            w.Record(RecordType::ClassWithId);
            w.Int32(id);
            w.Int32(item_layout);
            w.Int32(item->amount);
            w.Record(RecordType::ClassWithId);
            w.Int32(restype_id);
            w.Int32(restype_layout);
            w.Int32(static_cast<int32_t>(item->resType));
        }
    }

    w.Record(RecordType::MessageEnd);
    return w.Take();
}

}  // namespace pelagic
