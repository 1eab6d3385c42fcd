#pragma once
// Writes binary table files: the counterpart of LocalBean's reads, byte for byte.
//
// A record's length field holds the record's whole size in bytes, its two length bytes
// included, so a record starting at byte p is followed by the next one at p + messageLength.
// What cannot be written so that it reads back as it was is refused with a TableWriteError:
// a string over 32765 bytes or not valid UTF-8, an array over 32767 elements, a record over
// 32767 bytes, a date with a fraction of a millisecond.

#include "engine/math/Vector.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/DateTime.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::TableTool {

class TableWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BeanWriter {
public:
    static constexpr std::size_t MaxStringBytes = 32765;
    static constexpr std::size_t MaxArrayCount = 32767;
    static constexpr std::size_t MaxRecordBytes = 32767;

    void writeShort(std::int16_t value);
    void writeBool(bool value) { writeShort(value ? 1 : 0); }
    void writeInt(std::int32_t value);
    void writeLong(std::int64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeVector2(lk::Vec2 value);
    void writeVector3(lk::Vec3 value);
    void writeDate(const lk::text::DateTime& value);
    void writeString(std::string_view text);

    void writeArrayshort(std::span<const std::int16_t> values);
    void writeArraybool(const std::vector<bool>& values);
    void writeArrayint(std::span<const std::int32_t> values);
    void writeArraylong(std::span<const std::int64_t> values);
    void writeArrayfloat(std::span<const float> values);
    void writeArraydouble(std::span<const double> values);
    void writeArraystring(std::span<const std::string> values);
    void writeArraystring(std::span<const std::string_view> values);

    // A whole record of a reflected type: its length, then its fields in declared order.
    // Errors name the field ("Low[2]").
    void writeRecord(const lk::RecordDesc& desc, const void* record);

    const std::string& bytes() const { return bytes_; }
    std::string release() { return std::move(bytes_); }

private:
    void writeCount(std::size_t count);
    void writeFields(const lk::RecordDesc& desc, const void* record);
    void writeList(const lk::TypeDesc& element, const void* list);
    template <class U>
    void put(U bits);

    std::string bytes_;
};

// A whole table file of the records in `list`, a std::vector of a reflected record type
// described by `listType`. `where`, when given, names each record for errors ("line 5");
// otherwise errors say "record N" (counted from 1). Throws TableWriteError.
std::string encodeBeanTable(const lk::TypeDesc& listType, const void* list,
                            const std::vector<std::string>* where = nullptr);

template <class T>
std::string encodeBeanTable(const std::vector<T>& records,
                            const std::vector<std::string>* where = nullptr) {
    return encodeBeanTable(lk::typeOf<std::vector<T>>(), &records, where);
}

} // namespace lumenkite::TableTool
