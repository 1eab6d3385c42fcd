/*
 * Encodes described records into the binary table form: a record count, then the records back to
 * back. encodeBeanTable drives it, calling writeRecord for one record after another; writeFields
 * picks a writer by each field's kind, and the number writers end in `put`, which appends to the
 * shared buffer. Sizes are checked before they are narrowed to their 16-bit fields. A failure is
 * thrown as TableWriteError, and the layers it passes add where it happened, giving for example
 * "record 3, Low: element 2: ...".
 */
#include "tables/BeanWriter.h"

#include "engine/text/Utf8.h"
#include "tables/LocalBean.h"

#include <bit>
#include <fmt/format.h>
#include <limits>
#include <optional>

namespace lumenkite::TableTool {

// Appends the highest byte first, the order readBeanCount expects. For the 16-bit value 0x0102 the
// shift runs 8, then 0, and the bytes are 01 02.
template <class U>
void BeanWriter::put(U bits) {
    // `shift` has to be signed: the loop ends when it reaches -8, and an unsigned one would wrap
    // round and go on.
    for (int shift = static_cast<int>(sizeof(U) * 8) - 8; shift >= 0; shift -= 8) {
        bytes_.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// The cast keeps the two's complement bits, so -2 is stored as FF FE.
void BeanWriter::writeShort(std::int16_t value) {
    put(static_cast<std::uint16_t>(value));
}

void BeanWriter::writeInt(std::int32_t value) {
    put(static_cast<std::uint32_t>(value));
}

void BeanWriter::writeLong(std::int64_t value) {
    put(static_cast<std::uint64_t>(value));
}

// Stores the exact bit pattern without rounding: 1.0f becomes 3F 80 00 00.
void BeanWriter::writeFloat(float value) {
    put(std::bit_cast<std::uint32_t>(value));
}

void BeanWriter::writeDouble(double value) {
    put(std::bit_cast<std::uint64_t>(value));
}

void BeanWriter::writeVector2(lk::Vec2 value) {
    writeFloat(value.x);
    writeFloat(value.y);
}

void BeanWriter::writeVector3(lk::Vec3 value) {
    writeFloat(value.x);
    writeFloat(value.y);
    writeFloat(value.z);
}

void BeanWriter::writeDate(const lk::text::DateTime& value) {
    const std::int64_t sinceEpoch = value.ticks() - LocalBean::t19700101;
    // Refuses a time that the division below would cut short. Times before the epoch pass the same
    // test, since a negative multiple also leaves a remainder of 0.
    if (sinceEpoch % LocalBean::time_factor != 0) {
        throw TableWriteError("a date is stored in whole milliseconds");
    }
    writeLong(sinceEpoch / LocalBean::time_factor);
}

void BeanWriter::writeString(std::string_view text) {
    // Both checks come before the first byte is appended, so a refused string leaves the buffer
    // unchanged.
    if (text.size() > MaxStringBytes) {
        throw TableWriteError(fmt::format("a string of {} bytes is over the {} a string can hold",
                                          text.size(), MaxStringBytes));
    }
    if (std::optional<lk::text::Utf8Error> bad = lk::text::validateUtf8(text)) {
        throw TableWriteError("the text is not UTF-8: " + bad->message());
    }
    // The stored length counts its own two bytes: "abc" is written as 00 05 61 62 63, and an empty
    // string as 00 02.
    writeShort(static_cast<std::int16_t>(text.size() + 2));
    bytes_.append(text);
}

void BeanWriter::writeCount(std::size_t count) {
    if (count > MaxArrayCount) {
        throw TableWriteError(
            fmt::format("{} elements are over the {} an array can hold", count, MaxArrayCount));
    }
    // Unlike a string's length, this is the bare number of elements, so an empty array is 00 00.
    writeShort(static_cast<std::int16_t>(count));
}

namespace {

// Calls `write` for the values in order and puts the position, counted from 1, in front of an
// element's error.
template <class E, class Write>
void writeElements(std::span<const E> values, Write&& write) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        try {
            write(values[i]);
        } catch (const TableWriteError& e) {
            throw TableWriteError(fmt::format("element {}: {}", i + 1, e.what()));
        }
    }
}

} // namespace

void BeanWriter::writeArrayshort(std::span<const std::int16_t> values) {
    writeCount(values.size());
    writeElements(values, [this](std::int16_t v) { writeShort(v); });
}

// std::vector<bool> packs its values and has no array of bool to view as a span, so it is taken by
// reference and has its own loop.
void BeanWriter::writeArraybool(const std::vector<bool>& values) {
    writeCount(values.size());
    for (bool v : values) {
        writeBool(v);
    }
}

void BeanWriter::writeArrayint(std::span<const std::int32_t> values) {
    writeCount(values.size());
    writeElements(values, [this](std::int32_t v) { writeInt(v); });
}

void BeanWriter::writeArraylong(std::span<const std::int64_t> values) {
    writeCount(values.size());
    writeElements(values, [this](std::int64_t v) { writeLong(v); });
}

void BeanWriter::writeArrayfloat(std::span<const float> values) {
    writeCount(values.size());
    writeElements(values, [this](float v) { writeFloat(v); });
}

void BeanWriter::writeArraydouble(std::span<const double> values) {
    writeCount(values.size());
    writeElements(values, [this](double v) { writeDouble(v); });
}

void BeanWriter::writeArraystring(std::span<const std::string> values) {
    writeCount(values.size());
    writeElements(values, [this](const std::string& v) { writeString(v); });
}

// A span of std::string cannot be viewed as a span of string_view, so the texts of a TextList need
// this overload. The bytes written are the same.
void BeanWriter::writeArraystring(std::span<const std::string_view> values) {
    writeCount(values.size());
    writeElements(values, [this](std::string_view v) { writeString(v); });
}

// The length in front of a record is known only after its fields are written, so two bytes are
// reserved and patched at the end. It counts those two bytes as well: an AI_skillList record with
// the note "ab" takes 2 + 4 + 4 = 10 bytes and starts with 00 0A.
void BeanWriter::writeRecord(const lk::RecordDesc& desc, const void* record) {
    const std::size_t start = bytes_.size();
    writeShort(0); // the length, filled in once the fields are written
    writeFields(desc, record);
    const std::size_t size = bytes_.size() - start;
    if (size > MaxRecordBytes) {
        // Drops the whole oversized record, so the buffer ends where the previous one did.
        bytes_.resize(start);
        throw TableWriteError(fmt::format("the record takes {} bytes, over the {} its length "
                                          "field can hold",
                                          size, MaxRecordBytes));
    }
    const auto length = static_cast<std::uint16_t>(size);
    // Patched by index in the same high-byte-first order as `put`; `start` is an offset, so it
    // stays valid when the buffer has grown and moved.
    bytes_[start] = static_cast<char>(length >> 8);
    bytes_[start + 1] = static_cast<char>(length & 0xFF);
}

// The order of desc.fields is the order in the file, so reordering a record's description changes
// its binary layout.
void BeanWriter::writeFields(const lk::RecordDesc& desc, const void* record) {
    for (const lk::FieldDesc& field : desc.fields) {
        const void* value = field.in(record);
        const lk::TypeDesc& type = field.type();
        try {
            // Each cast relies on the described kind matching the member's real type; nothing here
            // checks it.
            switch (type.kind) {
            case lk::ValueKind::Bool:
                writeBool(*static_cast<const bool*>(value));
                break;
            case lk::ValueKind::Int16:
                writeShort(*static_cast<const std::int16_t*>(value));
                break;
            case lk::ValueKind::Int32:
                writeInt(*static_cast<const std::int32_t*>(value));
                break;
            case lk::ValueKind::Int64:
                writeLong(*static_cast<const std::int64_t*>(value));
                break;
            case lk::ValueKind::Float:
                writeFloat(*static_cast<const float*>(value));
                break;
            case lk::ValueKind::Double:
                writeDouble(*static_cast<const double*>(value));
                break;
            case lk::ValueKind::Vec2:
                writeVector2(*static_cast<const lk::Vec2*>(value));
                break;
            case lk::ValueKind::Vec3:
                writeVector3(*static_cast<const lk::Vec3*>(value));
                break;
            case lk::ValueKind::String:
                writeString(*static_cast<const std::string*>(value));
                break;
            case lk::ValueKind::List:
                writeList(type.element(), value);
                break;
            case lk::ValueKind::TextList:
                writeArraystring(static_cast<const lk::TextList*>(value)->texts());
                break;
            default:
                throw TableWriteError(fmt::format("{} has no binary table form", type.name));
            }
        } catch (const TableWriteError& e) {
            throw TableWriteError(field.name + ": " + e.what());
        }
    }
}

// A list arrives as an untyped pointer, and the element kind alone decides which std::vector it is
// read as.
void BeanWriter::writeList(const lk::TypeDesc& element, const void* list) {
    switch (element.kind) {
    case lk::ValueKind::Int16:
        writeArrayshort(*static_cast<const std::vector<std::int16_t>*>(list));
        break;
    case lk::ValueKind::Int32:
        writeArrayint(*static_cast<const std::vector<std::int32_t>*>(list));
        break;
    case lk::ValueKind::Int64:
        writeArraylong(*static_cast<const std::vector<std::int64_t>*>(list));
        break;
    case lk::ValueKind::Float:
        writeArrayfloat(*static_cast<const std::vector<float>*>(list));
        break;
    case lk::ValueKind::Double:
        writeArraydouble(*static_cast<const std::vector<double>*>(list));
        break;
    case lk::ValueKind::String:
        writeArraystring(*static_cast<const std::vector<std::string>*>(list));
        break;
    default:
        throw TableWriteError(fmt::format("a list of {} has no binary table form", element.name));
    }
}

// `where` may be null; otherwise it holds names for the records by index, used only in error
// messages. An empty list still gives the four count bytes, 00 00 00 00.
std::string encodeBeanTable(const lk::TypeDesc& listType, const void* list,
                            const std::vector<std::string>* where) {
    const lk::RecordDesc& desc = listType.element().record();
    void* records = const_cast<void*>(list); // the list operations take a mutable list; only read
    const std::size_t count = listType.list.size(list);
    // The count is stored as a signed 32-bit number, so a larger one would come out wrong after
    // the cast.
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw TableWriteError(fmt::format("{} records are more than a table can hold", count));
    }
    BeanWriter writer;
    writer.writeInt(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        try {
            writer.writeRecord(desc, listType.list.at(records, i));
        } catch (const TableWriteError& e) {
            // Falls back to the record's number, counted from 1, when `where` is null or shorter
            // than the list.
            const std::string name = where != nullptr && i < where->size()
                                         ? (*where)[i]
                                         : fmt::format("record {}", i + 1);
            throw TableWriteError(name + ", " + e.what());
        }
    }
    return writer.release();
}

} // namespace lumenkite::TableTool
