/*
 * Decodes an MS-NRBF byte stream into the inventory's item list in two passes. ReadStream walks
 * the records from front to back, checks their form and stores class layouts and objects by id.
 * Interpret then starts at the root id, follows references through those maps and builds the
 * ItemList. References are resolved only in the second pass, because a record may point at an
 * object that comes later in the stream. A failing method leaves the first problem in error_ and
 * returns false up to Run, which turns the text into an Error.
 */
#include "core/save/NrbfReader.h"

#include <fmt/format.h>

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/save/NrbfFormat.h"

namespace pelagic {
namespace {

using engine::Error;
using engine::Result;
using nrbf::BinaryArrayType;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Highest array rank accepted. It is checked before the lengths are read, so it also bounds the
// loop over the dimensions.
constexpr int kMaxRank = 32;

// What one member or array slot held. A record nested in the slot and a reference to a record
// elsewhere both become a Ref with the object's id, so the second pass need not tell them apart.
// NullRun leaves ReadValue only for arrays, and ReadElements uses it up without storing it.
struct Value {
    enum class Kind : uint8_t { Null, NullRun, Primitive, Ref };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;
    int64_t number = 0;  // integral primitives; the null-run length
    int32_t ref = 0;
};

// The declared type of a member or array element. The primitive field has a meaning only when
// binary is Primitive or PrimitiveArray; otherwise it stays Null.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;
};

// The shape of a class, shared by every object that names its id. Positions in members, types
// (when present) and an object's values match, so an index from Find serves for all of them.
struct ClassLayout {
    std::string name;
    std::vector<std::string> members;
    std::vector<MemberType> types;  // empty for records that carry no types

    int Find(std::string_view member) const {
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i] == member)
                return static_cast<int>(i);
        }
        // Callers must test for -1 before they use the result as an index.
        return -1;
    }
};

// One decoded object. Strings and primitive arrays keep little more than their kind, because the
// list needs none of their contents; the kind is still required to reject a reference that leads
// to the wrong sort of object.
struct Object {
    enum class Kind : uint8_t { Class, Array, PrimitiveArray, String };
    Kind kind = Kind::Class;
    int32_t layout = 0;  // class: id of the record that carried the layout
    std::vector<Value> values;
    // Arrays keep only their non-null records, by slot, so a long run of nulls costs nothing.
    int64_t length = 0;
    int32_t rank = 1;
    std::vector<std::pair<int64_t, Value>> elements;
};

// Tells whether Value::number holds an integer. For Boolean, Single, Double, TimeSpan and DateTime
// the field holds only raw bits, and for Char and Decimal it stays 0, so such a value must not be
// taken as a number.
bool IsIntegral(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
            return true;
        default:
            return false;
    }
}

// Bytes of a fixed-size primitive; 0 for the ones of variable size or not allowed as values.
size_t FixedSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Char and Decimal end here as well. ReadPrimitive and SkipPrimitives handle those two
        // themselves and refuse whatever else answers 0.
        default:
            return 0;
    }
}

// Accepts 1 to 16 except 4, which PrimitiveType does not define. Null (17) and String (18) are
// refused because the format has separate records for them.
bool IsValuePrimitive(uint8_t t) {
    return t >= 1 && t <= 16 && t != 4;
}

// Holds a view of the bytes, not a copy, so the buffer must outlive the parser. Position, error
// and object maps build up during Run, so one parser serves one run.
class Parser {
public:
    explicit Parser(std::span<const std::byte> bytes)
        : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}

    Result<NrbfReader::Loaded> Run() {
        // Interpret depends on the maps being complete, so it runs only after the whole stream was
        // accepted.
        if (!ReadStream())
            return Error{error_};
        NrbfReader::Loaded loaded;
        if (!Interpret(loaded))
            return Error{error_};
        return loaded;
    }

private:
    // ---- bytes -------------------------------------------------------------------------------

    bool Fail(std::string problem) {
        // The first problem wins; later ones would only be consequences of it. The offset is the
        // position reached, which may lie just after the field that was refused.
        if (error_.empty())
            error_ = fmt::format("offset {}: {}", pos_, problem);
        return false;
    }
    // Problems of the object graph as a whole, found after the last record was read.
    bool FailGraph(std::string problem) {
        if (error_.empty())
            error_ = std::move(problem);
        return false;
    }
    // Cannot wrap below zero, because pos_ never passes size_: each step forward comes after a
    // check against this value.
    size_t remaining() const { return size_ - pos_; }

    // Compares n with what is left and does not add it to pos_, so a huge n cannot overflow the
    // test.
    bool Need(size_t n, const char* what) {
        if (remaining() < n)
            return Fail(fmt::format("the file ends inside {}", what));
        return true;
    }
    bool U8(uint8_t& out, const char* what) {
        if (!Need(1, what))
            return false;
        out = data_[pos_++];
        return true;
    }
    bool I32(int32_t& out, const char* what) {
        if (!Need(4, what))
            return false;
        uint32_t u = 0;
        // The lowest byte comes first, whatever the byte order of the machine: 01 02 00 00 gives 1
        // + 2 × 256 = 513.
        for (int i = 0; i < 4; ++i)
            u |= uint32_t{data_[pos_ + i]} << (8 * i);
        pos_ += 4;
        out = static_cast<int32_t>(u);
        return true;
    }
    bool Skip(size_t n, const char* what) {
        if (!Need(n, what))
            return false;
        pos_ += n;
        return true;
    }
    // A length-prefixed string: 7-bit groups, low first, at most five of them.
    bool String(std::string& out, const char* what) {
        uint32_t length = 0;
        // A length of 300 is stored as AC 02: the first byte gives 44 and asks for another, the
        // second adds 2 << 7 = 256.
        for (int i = 0;; ++i) {
            uint8_t b = 0;
            if (!U8(b, what))
                return false;
            // Four groups supply 28 bits, so the fifth may add only 3. The mask also covers its
            // continuation bit, so the loop cannot reach a sixth byte.
            if (i == 4 && (b & 0xF8) != 0)
                return Fail(fmt::format("the length of {} does not fit 31 bits", what));
            length |= uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0)
                break;
        }
        // Checked before the copy, so a damaged length neither reads past the end nor allocates a
        // huge string.
        if (length > remaining()) {
            return Fail(
                fmt::format("{} claims {} bytes but only {} remain", what, length, remaining()));
        }
        out.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return true;
    }

    // ---- records -----------------------------------------------------------------------------

    bool ReadStream() {
        // The header must come first, then records follow until MessageEnd. Running out of bytes
        // before that record is an error, so a truncated file is not accepted as a shorter one.
        uint8_t type = 0;
        if (!U8(type, "the header"))
            return false;
        if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            return Fail(fmt::format("not an MS-NRBF stream (first record {})", type));
        int32_t header_id = 0, major = 0, minor = 0;
        // Only the root id is kept, for Interpret. The header id is read to move past it, and the
        // two version numbers are tested below.
        if (!I32(root_id_, "the header") || !I32(header_id, "the header") ||
            !I32(major, "the header") || !I32(minor, "the header")) {
            return false;
        }
        if (major != 1 || minor != 0)
            return Fail(fmt::format("format version {}.{}, expected 1.0", major, minor));

        for (;;) {
            if (!U8(type, "a record (no message end)"))
                return false;
            const auto record = static_cast<RecordType>(type);
            if (record == RecordType::MessageEnd) {
                // A save is one message: bytes after its end are a damaged or spliced file.
                if (remaining() > 0) {
                    return Fail(fmt::format("{} bytes after the message end", remaining()));
                }
                break;
            }
            if (record == RecordType::BinaryLibrary) {
                if (!ReadLibrary())
                    return false;
                continue;
            }
            // Nulls, references and bare primitives have a meaning only inside a member or a slot,
            // so they are refused here.
            if (!IsObjectRecord(record))
                return Fail(fmt::format("record type {} cannot stand at the top level", type));
            int32_t id = 0;
            // Top-level records start at depth 0. The id is not needed here because the object is
            // already stored under it.
            if (!ReadObject(record, 0, id))
                return false;
        }
        // Done after the last record, so a class may name a library that is declared further on.
        for (int32_t library : library_refs_) {
            if (!libraries_.contains(library))
                return FailGraph(fmt::format("library {} is used but never declared", library));
        }
        return true;
    }

    // Lists the records that define an object with an id. Both callers ask this before ReadObject,
    // which treats any record that is not a string or an array as a class.
    static bool IsObjectRecord(RecordType r) {
        switch (r) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    bool ReadLibrary() {
        int32_t id = 0;
        std::string name;
        if (!I32(id, "a library record") || !String(name, "a library name"))
            return false;
        if (!libraries_.emplace(id, std::move(name)).second)
            return Fail(fmt::format("library {} declared twice", id));
        return true;
    }

    // Claims an id for a new object. The claim is made before the object's contents are read, so a
    // nested record that reuses the id of its own container is caught too.
    bool Define(int32_t id) {
        if (id == 0)
            return Fail("an object with id 0");
        if (!defined_.insert(id).second)
            return Fail(fmt::format("object {} defined twice", id));
        return true;
    }

    // One value in a member or an array slot: a record, possibly after library records.
    bool ReadValue(int depth, bool in_array, Value& out) {
        for (;;) {
            uint8_t type = 0;
            if (!U8(type, "a value"))
                return false;
            const auto record = static_cast<RecordType>(type);
            switch (record) {
                case RecordType::BinaryLibrary:
                    if (!ReadLibrary())
                        return false;
                    // Continues the outer loop, not the switch: a library record fills no slot, so
                    // the value itself is still to come.
                    continue;
                case RecordType::ObjectNull:
                    out = Value{};
                    return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // A member takes exactly one value, so a run that covers several places makes
                    // sense only between array slots.
                    if (!in_array)
                        return Fail("a run of nulls outside an array");
                    int64_t count = 0;
                    if (record == RecordType::ObjectNullMultiple256) {
                        uint8_t n = 0;
                        if (!U8(n, "a null run"))
                            return false;
                        count = n;
                    } else {
                        int32_t n = 0;
                        if (!I32(n, "a null run"))
                            return false;
                        count = n;
                    }
                    // A negative run would move the slot position backwards in ReadElements.
                    if (count < 1)
                        return Fail(fmt::format("a run of {} nulls", count));
                    out = Value{Value::Kind::NullRun, PrimitiveType::Null, count, 0};
                    return true;
                }
                case RecordType::MemberReference: {
                    int32_t id = 0;
                    if (!I32(id, "a reference"))
                        return false;
                    // The target is not looked up yet, since it may be defined later. An id that
                    // is never defined matters only if the second pass needs it.
                    out = Value{Value::Kind::Ref, PrimitiveType::Null, 0, id};
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    uint8_t primitive = 0;
                    if (!U8(primitive, "a typed value"))
                        return false;
                    if (!IsValuePrimitive(primitive))
                        return Fail(
                            fmt::format("primitive type {} is not a value type", primitive));
                    return ReadPrimitive(static_cast<PrimitiveType>(primitive), out);
                }
                default:
                    if (!IsObjectRecord(record))
                        return Fail(fmt::format("record type {} cannot stand as a value", type));
                    // The nested object is stored in the object map under its own id, and the slot
                    // keeps just that id. The depth grows by one here, which is what ReadObject
                    // limits.
                    int32_t id = 0;
                    if (!ReadObject(record, depth + 1, id))
                        return false;
                    out = Value{Value::Kind::Ref, PrimitiveType::Null, 0, id};
                    return true;
            }
        }
    }

    bool ReadPrimitive(PrimitiveType type, Value& out) {
        // Char and Decimal values are passed over to keep the position right, and their number
        // stays 0.
        out = Value{Value::Kind::Primitive, type, 0, 0};
        if (type == PrimitiveType::Char) {
            // One UTF-8 character.
            uint8_t lead = 0;
            if (!U8(lead, "a character"))
                return false;
            // The lead byte gives the count of bytes that follow: 0x41 has none, 0xC3 one, 0xE2
            // two and 0xF0 three.
            const size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            return Skip(more, "a character");
        }
        if (type == PrimitiveType::Decimal) {
            std::string text;
            return String(text, "a decimal");
        }
        const size_t size = FixedSize(type);
        if (size == 0)
            return Fail(fmt::format("primitive type {} is not a value type", int{uint8_t(type)}));
        if (!Need(size, "a primitive value"))
            return false;
        uint64_t u = 0;
        for (size_t i = 0; i < size; ++i)
            u |= uint64_t{data_[pos_ + i]} << (8 * i);
        pos_ += size;
        // The bytes were gathered without a sign, so narrow signed types must be cast to their own
        // width first. An Int32 of FF FF FF FF becomes -1 this way; the default branch would make
        // it 4294967295. UInt32 takes the default branch and stays positive.
        switch (type) {
            case PrimitiveType::SByte:
                out.number = static_cast<int8_t>(u);
                break;
            case PrimitiveType::Int16:
                out.number = static_cast<int16_t>(u);
                break;
            case PrimitiveType::Int32:
                out.number = static_cast<int32_t>(u);
                break;
            default:
                out.number = static_cast<int64_t>(u);
                break;
        }
        return true;
    }

    // A run of primitive array elements; only their bytes are checked, they are not kept.
    bool SkipPrimitives(PrimitiveType type, int64_t count) {
        const size_t size = FixedSize(type);
        if (size != 0) {
            // Dividing the bytes left avoids a product that could overflow. With 10 bytes left and
            // 4-byte values, 10 / 4 = 2, so a count of 3 is refused.
            if (count > static_cast<int64_t>(remaining() / size)) {
                return Fail(fmt::format("an array claims {} values but only {} bytes remain", count,
                                        remaining()));
            }
            pos_ += static_cast<size_t>(count) * size;
            return true;
        }
        if (type != PrimitiveType::Char && type != PrimitiveType::Decimal)
            return Fail(fmt::format("primitive type {} in an array", int{uint8_t(type)}));
        // Every element takes at least one byte.
        if (count > static_cast<int64_t>(remaining())) {
            return Fail(fmt::format("an array claims {} values but only {} bytes remain", count,
                                    remaining()));
        }
        Value ignored;
        // These elements differ in size, so each must be read to find where the next one starts.
        for (int64_t i = 0; i < count; ++i) {
            if (!ReadPrimitive(type, ignored))
                return false;
        }
        return true;
    }

    bool ReadClassInfo(int32_t& id, ClassLayout& layout) {
        int32_t count = 0;
        if (!I32(id, "a class record") || !String(layout.name, "a class name") ||
            !I32(count, "a class record")) {
            return false;
        }
        // Each member name takes at least one byte.
        if (count < 0 || static_cast<size_t>(count) > remaining())
            return Fail(fmt::format("class {} claims {} members", layout.name, count));
        // Allocates only after the count was held against the bytes left, so a damaged count
        // cannot ask for far more names than the file could contain.
        layout.members.resize(static_cast<size_t>(count));
        for (std::string& member : layout.members) {
            if (!String(member, "a member name"))
                return false;
        }
        return true;
    }

    // Reads what follows a type number: a primitive number, a class name, a class name with
    // library id, or nothing. The class names are dropped, because objects are judged by their own
    // records and not by the declared type.
    bool ReadTypeInfo(MemberType& type) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                uint8_t primitive = 0;
                if (!U8(primitive, "a primitive type"))
                    return false;
                if (!IsValuePrimitive(primitive))
                    return Fail(fmt::format("primitive type {} in a type list", primitive));
                type.primitive = static_cast<PrimitiveType>(primitive);
                return true;
            }
            case BinaryType::SystemClass: {
                std::string name;
                return String(name, "a class name");
            }
            case BinaryType::Class: {
                std::string name;
                int32_t library = 0;
                if (!String(name, "a class name") || !I32(library, "a class type"))
                    return false;
                // Only noted here; ReadStream compares the ids with the declared libraries at the
                // end.
                library_refs_.insert(library);
                return true;
            }
            default:
                return true;
        }
    }

    // Two loops are needed because the stream holds all type numbers first and the details after
    // them. For a class, a primitive and another primitive it reads 4, 0, 0, then the class name
    // and library id, then the two primitive numbers.
    bool ReadMemberTypes(ClassLayout& layout) {
        layout.types.resize(layout.members.size());
        for (MemberType& type : layout.types) {
            uint8_t binary = 0;
            if (!U8(binary, "a member type"))
                return false;
            if (binary > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                return Fail(fmt::format("member type {}", binary));
            type.binary = static_cast<BinaryType>(binary);
        }
        for (MemberType& type : layout.types) {
            if (!ReadTypeInfo(type))
                return false;
        }
        return true;
    }

    // Reads the values in the order of the layout's members and leaves exactly one per member,
    // which Int32Member relies on when it indexes them.
    bool ReadMembers(const ClassLayout& layout, int depth, std::vector<Value>& values) {
        values.resize(layout.members.size());
        for (size_t i = 0; i < values.size(); ++i) {
            // A member declared as primitive is stored as bare bytes with no record number before
            // it. Without declared types every member goes through ReadValue, where a primitive
            // must name its type itself.
            const bool raw =
                !layout.types.empty() && layout.types[i].binary == BinaryType::Primitive;
            if (raw ? !ReadPrimitive(layout.types[i].primitive, values[i])
                    : !ReadValue(depth, false, values[i])) {
                return false;
            }
        }
        return true;
    }

    // Fills the slots in rising order, an order Interpret needs when it stops at the first slot
    // past the count. In an array of 4, a reference followed by a run of 3 nulls stores only slot
    // 0, and the run moves the position from 1 to 4.
    bool ReadElements(int depth, Object& array) {
        int64_t slot = 0;
        while (slot < array.length) {
            Value value;
            if (!ReadValue(depth, true, value))
                return false;
            if (value.kind == Value::Kind::NullRun) {
                // A run must end within the array; one that passes the end means the length or the
                // run is damaged.
                if (value.number > array.length - slot) {
                    return Fail(fmt::format("a run of {} nulls at slot {} of an array of {}",
                                            value.number, slot, array.length));
                }
                slot += value.number;
                continue;
            }
            if (value.kind != Value::Kind::Null)
                array.elements.emplace_back(slot, value);
            ++slot;
        }
        return true;
    }

    // Reads a class object and hands back its id. ClassWithId borrows a layout read earlier, while
    // the other class records bring their own and store it under the new object's id.
    bool ReadClass(RecordType record, int depth, int32_t& id) {
        Object object;
        if (record == RecordType::ClassWithId) {
            int32_t layout_id = 0;
            if (!I32(id, "a class record") || !I32(layout_id, "a class record"))
                return false;
            // The layout has to be known at this point, unlike a reference, because without it the
            // number and form of the values that follow cannot be told.
            auto it = layouts_.find(layout_id);
            if (it == layouts_.end())
                return Fail(
                    fmt::format("object {} refers to layout {}, not seen before", id, layout_id));
            if (!Define(id))
                return false;
            object.layout = layout_id;
        } else {
            ClassLayout layout;
            if (!ReadClassInfo(id, layout))
                return false;
            // The order of reading is fixed by the stream: names, then types if the record has
            // them, then the library id if it has one. System classes carry no library id.
            const bool typed = record == RecordType::SystemClassWithMembersAndTypes ||
                               record == RecordType::ClassWithMembersAndTypes;
            if (typed && !ReadMemberTypes(layout))
                return false;
            if (record == RecordType::ClassWithMembers ||
                record == RecordType::ClassWithMembersAndTypes) {
                int32_t library = 0;
                if (!I32(library, "a class record"))
                    return false;
                library_refs_.insert(library);
            }
            if (!Define(id))
                return false;
            // Known before the values are read: a nested record may already refer to it.
            layouts_.emplace(id, std::move(layout));
            object.layout = id;
        }
        // `layouts_` does not move its nodes, so the reference survives nested inserts.
        const ClassLayout& layout = layouts_.at(object.layout);
        if (!ReadMembers(layout, depth, object.values))
            return false;
        // The object is stored only once its values are complete. A reference to it from inside
        // itself is still fine, since references are not looked up during reading.
        objects_.emplace(id, std::move(object));
        return true;
    }

    // Reads all four array records. BinaryArray spells out shape, rank, lengths and element type;
    // the three short forms have one dimension and a length, and only the primitive one adds an
    // element type.
    bool ReadArray(RecordType record, int depth, int32_t& id) {
        Object array;
        array.kind = Object::Kind::Array;
        MemberType element;
        if (record == RecordType::BinaryArray) {
            uint8_t shape = 0;
            if (!I32(id, "an array record") || !U8(shape, "an array record") ||
                !I32(array.rank, "an array record")) {
                return false;
            }
            if (shape > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
                return Fail(fmt::format("array shape {}", shape));
            const auto kind = static_cast<BinaryArrayType>(shape);
            // A jagged array is one-dimensional here, because its inner arrays are separate
            // objects. Only the rectangular shapes may have a rank above 1.
            const bool single =
                kind == BinaryArrayType::Single || kind == BinaryArrayType::SingleOffset ||
                kind == BinaryArrayType::Jagged || kind == BinaryArrayType::JaggedOffset;
            if (array.rank < 1 || array.rank > kMaxRank || (single && array.rank != 1))
                return Fail(fmt::format("an array of rank {}", array.rank));
            // Multiplies the dimensions into one slot count, so 3 by 4 gives 12 and a zero
            // anywhere gives 0. The limit is tested after every factor, so the product entering
            // the next step fits 31 bits and the 64-bit multiplication cannot overflow.
            array.length = 1;
            for (int32_t i = 0; i < array.rank; ++i) {
                int32_t length = 0;
                if (!I32(length, "an array record"))
                    return false;
                if (length < 0)
                    return Fail(fmt::format("an array length of {}", length));
                array.length *= length;
                if (array.length > INT32_MAX)
                    return Fail("an array of more than 2^31 slots");
            }
            if (kind == BinaryArrayType::SingleOffset || kind == BinaryArrayType::JaggedOffset ||
                kind == BinaryArrayType::RectangularOffset) {
                // One 4-byte bound per dimension is passed over; slots are counted from 0
                // regardless.
                if (!Skip(4 * static_cast<size_t>(array.rank), "an array's lower bounds"))
                    return false;
            }
            uint8_t binary = 0;
            if (!U8(binary, "an array's element type"))
                return false;
            if (binary > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                return Fail(fmt::format("element type {}", binary));
            element.binary = static_cast<BinaryType>(binary);
            if (!ReadTypeInfo(element))
                return false;
        } else {
            int32_t length = 0;
            if (!I32(id, "an array record") || !I32(length, "an array record"))
                return false;
            if (length < 0)
                return Fail(fmt::format("an array length of {}", length));
            array.length = length;
            if (record == RecordType::ArraySinglePrimitive) {
                uint8_t primitive = 0;
                if (!U8(primitive, "an array's element type"))
                    return false;
                // The object and string forms skip this branch and keep the default element type
                // Object, which sends them to ReadElements.
                element.binary = BinaryType::Primitive;
                element.primitive = static_cast<PrimitiveType>(primitive);
            }
        }
        if (!Define(id))
            return false;
        // Primitive elements lie side by side as bare bytes, so they must not go through
        // ReadValue, which would take the first byte for a record number.
        if (element.binary == BinaryType::Primitive) {
            array.kind = Object::Kind::PrimitiveArray;
            if (!SkipPrimitives(element.primitive, array.length))
                return false;
        } else if (!ReadElements(depth, array)) {
            return false;
        }
        objects_.emplace(id, std::move(array));
        return true;
    }

    // Entry point for every record that defines an object. Nested values come back here through
    // ReadValue with a greater depth, so the limit bounds the recursion and a damaged file cannot
    // exhaust the call stack.
    bool ReadObject(RecordType record, int depth, int32_t& id) {
        if (depth > NrbfReader::kMaxNesting)
            return Fail(fmt::format("records nested more than {} deep", NrbfReader::kMaxNesting));
        switch (record) {
            case RecordType::BinaryObjectString: {
                std::string text;
                if (!I32(id, "a string record") || !String(text, "a string") || !Define(id))
                    return false;
                // The text is not kept: it had to be read to find the next record, and the kind is
                // enough to report a wrong reference.
                Object object;
                object.kind = Object::Kind::String;
                objects_.emplace(id, std::move(object));
                return true;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ReadArray(record, depth, id);
            default:
                return ReadClass(record, depth, id);
        }
    }

    // ---- the list ----------------------------------------------------------------------------

    static std::string Describe(const Object& object, const ClassLayout* layout) {
        // The layout may be null for strings and arrays; it is read only for class objects, where
        // the callers supply it.
        switch (object.kind) {
            case Object::Kind::String:
                return "a string";
            case Object::Kind::Array:
            case Object::Kind::PrimitiveArray:
                return "an array";
            default:
                return fmt::format("a {}", layout->name);
        }
    }

    // Returns null for an id that no record defined. The pointer stays valid during the second
    // pass, which adds nothing to the object map.
    const Object* FindObject(int32_t id) const {
        auto it = objects_.find(id);
        return it != objects_.end() ? &it->second : nullptr;
    }

    // An Int32 member of a class object; false (with the problem) when it is missing or not one.
    bool Int32Member(const Object& object, const ClassLayout& layout, std::string_view member,
                     int32_t& out) {
        const int index = layout.Find(member);
        if (index < 0)
            return FailGraph(fmt::format("{} has no member {}", layout.name, member));
        const Value& v = object.values[static_cast<size_t>(index)];
        // Only an exact Int32 is accepted. A wider or unsigned type would mean a class declared
        // differently from the one expected here.
        if (v.kind != Value::Kind::Primitive || v.type != PrimitiveType::Int32)
            return FailGraph(fmt::format("{}.{} is not a 32-bit integer", layout.name, member));
        out = static_cast<int32_t>(v.number);
        return true;
    }

    bool ResolveResType(const Value& v, int32_t& out) {
        // The standard writer boxes the enumeration as a record with one member; a plain number
        // is taken as well.
        if (v.kind == Value::Kind::Primitive && IsIntegral(v.type) && v.number >= INT32_MIN &&
            v.number <= INT32_MAX) {
            out = static_cast<int32_t>(v.number);
            return true;
        }
        if (v.kind != Value::Kind::Ref)
            return FailGraph("Item.resType is neither a ResType nor a number");
        // Reached when the value refers to a record; that record must be a class object named
        // ResType, whose number sits in its member "value__".
        const Object* object = FindObject(v.ref);
        if (object == nullptr)
            return FailGraph(fmt::format("Item.resType refers to object {}, never defined", v.ref));
        if (object->kind != Object::Kind::Class ||
            layouts_.at(object->layout).name != nrbf::kResTypeClass) {
            return FailGraph("Item.resType is not a ResType");
        }
        return Int32Member(*object, layouts_.at(object->layout), "value__", out);
    }

    // Turns an object id into an entry of the list. The slot number serves only the problem texts.
    bool ResolveItem(int32_t id, size_t slot, ItemRef& out) {
        // An id met before gives back the same shared pointer. If slots 0 and 2 both refer to
        // object 7, they share one Item, and an edit through one shows in the other; building a
        // second Item would lose that.
        if (auto it = items_.find(id); it != items_.end()) {
            out = it->second;
            return true;
        }
        const Object* object = FindObject(id);
        if (object == nullptr)
            return FailGraph(fmt::format("slot {} refers to object {}, never defined", slot, id));
        // Stays null for anything that is not a class object, and the test below relies on that
        // before it looks at the name.
        const ClassLayout* layout =
            object->kind == Object::Kind::Class ? &layouts_.at(object->layout) : nullptr;
        if (layout == nullptr || layout->name != nrbf::kItemClass) {
            return FailGraph(
                fmt::format("slot {} holds {}, not an Item", slot, Describe(*object, layout)));
        }
        int32_t amount = 0;
        if (!Int32Member(*object, *layout, "amount", amount))
            return false;
        const int restype_index = layout->Find("resType");
        if (restype_index < 0)
            return FailGraph("Item has no member resType");
        int32_t restype = 0;
        if (!ResolveResType(object->values[static_cast<size_t>(restype_index)], restype))
            return false;
        out = MakeItem(amount, static_cast<ResType>(restype));
        // Remembered only after both members were resolved, so the map holds complete items.
        items_.emplace(id, out);
        return true;
    }

    // Checks that the root is a list of Item, then takes over its entries, capacity and change
    // counter. The loaded list is assigned last, after every check has passed.
    bool Interpret(NrbfReader::Loaded& loaded) {
        const Object* root = FindObject(root_id_);
        if (root == nullptr)
            return FailGraph(fmt::format("the root object {} is never defined", root_id_));
        const ClassLayout* layout =
            root->kind == Object::Kind::Class ? &layouts_.at(root->layout) : nullptr;
        // The comma after the class name makes the match exact, so a class whose name merely
        // starts with "Item" is refused.
        const std::string prefix = std::string(nrbf::kListClassPrefix) + nrbf::kItemClass + ",";
        if (layout == nullptr || !layout->name.starts_with(prefix) ||
            !layout->name.ends_with("]]")) {
            return FailGraph(
                fmt::format("the root is {}, not a list of Item", Describe(*root, layout)));
        }
        // "…[[Item, GameCode, Version=…]]": the simple name comes first.
        std::string_view library = std::string_view(layout->name).substr(prefix.size());
        // For a remainder of " GameCode, Version=1]]" this leaves " GameCode", and the loop drops
        // the blank. A name with no further comma still has its brackets, which the cut at ']'
        // removes.
        library = library.substr(0, library.find(','));
        while (!library.empty() && library.front() == ' ')
            library.remove_prefix(1);
        loaded.library = std::string(library.substr(0, library.find(']')));

        int32_t size = 0, version = 0;
        if (!Int32Member(*root, *layout, "_size", size) ||
            !Int32Member(*root, *layout, "_version", version)) {
            return false;
        }
        const int items_index = layout->Find("_items");
        if (items_index < 0)
            return FailGraph("the list has no member _items");
        const Value& items_value = root->values[static_cast<size_t>(items_index)];
        const Object* array =
            items_value.kind == Value::Kind::Ref ? FindObject(items_value.ref) : nullptr;
        // Primitive arrays and arrays of several dimensions are refused, as their slots are not
        // list positions.
        if (array == nullptr || array->kind != Object::Kind::Array || array->rank != 1)
            return FailGraph("the list's _items is not an array of Item");
        // Also secures what ItemList::Restore demands: a capacity, here the array's length, that
        // is not below the number of entries.
        if (size < 0 || size > array->length) {
            return FailGraph(
                fmt::format("the list claims {} items in an array of {}", size, array->length));
        }
        // A run of nulls lets a few bytes stand for a huge array, so the file's size does not
        // bound the count. This limit does, before the vector below is allocated.
        if (size > NrbfReader::kMaxItems) {
            return FailGraph(fmt::format("the list claims {} items, more than the {} accepted",
                                         size, NrbfReader::kMaxItems));
        }

        // All slots start as null, and null slots were never stored in the array's elements, so
        // only the filled ones need work.
        std::vector<ItemRef> items(static_cast<size_t>(size));
        for (const auto& [slot, value] : array->elements) {
            if (slot >= size)
                break;  // past the count: spare slots, whatever they hold
            if (value.kind != Value::Kind::Ref)
                return FailGraph(fmt::format("slot {} holds a number, not an Item", slot));
            if (!ResolveItem(value.ref, static_cast<size_t>(slot),
                             items[static_cast<size_t>(slot)])) {
                return false;
            }
        }
        // The array's full length becomes the capacity, spare slots included: 3 items in an array
        // of 4 give count 3 and capacity 4.
        loaded.list =
            ItemList::Restore(std::move(items), static_cast<int32_t>(array->length), version);
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    // Next unread byte, between 0 and size_.
    size_t pos_ = 0;
    // Empty as long as nothing has failed.
    std::string error_;

    int32_t root_id_ = 0;
    std::unordered_map<int32_t, std::string> libraries_;
    // Library ids named by classes and class types; a set, so repeated use is checked once.
    std::unordered_set<int32_t> library_refs_;
    // Ids claimed so far, including objects whose contents are still being read and are therefore
    // not yet in objects_.
    std::unordered_set<int32_t> defined_;
    // Keyed by the object whose record carried the layout. An object built by ClassWithId has no
    // entry of its own.
    std::unordered_map<int32_t, ClassLayout> layouts_;
    std::unordered_map<int32_t, Object> objects_;
    // Items already built, by object id, so that repeated references share one record.
    std::unordered_map<int32_t, ItemRef> items_;
};

}  // namespace

Result<NrbfReader::Loaded> NrbfReader::ReadItemList(std::span<const std::byte> bytes) {
    return Parser(bytes).Run();
}

}  // namespace pelagic
