#pragma once
// The base of every binary table record: a cursor over the table file's bytes and the typed
// big-endian reads the records are made of.
//
// File: a signed 32-bit record count, then the records back to back. A record: a signed 16-bit
// length (kept in messageLength, never checked nor used to advance), then its fields in the
// record type's order. Integers are two's complement and floats IEEE 754, all most significant
// byte first. Booleans are 16-bit integers, true only when exactly 1. Strings carry a 16-bit
// prefix that counts itself (so "" is 00 02) followed by UTF-8 without terminator. Arrays carry
// a 16-bit element count. Dates are 64-bit milliseconds since 1970-01-01, without a time zone.
//
// Every read takes its bytes at `position` and advances past them. Data that ends too soon, a
// negative array count or a string prefix below 2 throw TableReadError, which leaves through
// readFromBytes to the table model. Only the UTF-8 decoding of a string is caught here: it logs
// "get string ecode error " with the reason and reads as the empty string.
//
// A record read with readFromBytes(raws, ...) keeps no hold on the bytes: its lists of texts hold
// their own copies. A record read into a BeanStore (a whole table, see BeanList.h) refers to the
// store instead: its texts are views of the file's bytes and its lists live in the store's
// blocks, so that reading a table allocates no block per record or list. Reads outside
// readFromBytes take the bytes in `raws`.

#include "engine/math/Vector.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeOf.h"
#include "engine/text/DateTime.h"
#include "engine/text/Utf8.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenkite::TableTool {

class BeanStore;

class LocalBean {
public:
    // A whole table file, shared by its records.
    using Raws = std::shared_ptr<const std::string>;

    // Ticks (100 ns since 0001-01-01) of 1970-01-01 00:00:00, and ticks per millisecond.
    static constexpr std::int64_t t19700101 = 621355968000000000;
    static constexpr std::int32_t time_factor = 10000;
    static constexpr std::string_view encoding = "UTF-8";

    static constexpr std::string_view StringErrorPrefix = "get string ecode error ";

    LocalBean() = default;
    LocalBean(const LocalBean&) = default;
    LocalBean& operator=(const LocalBean&) = default;
    LocalBean(LocalBean&&) = default;
    LocalBean& operator=(LocalBean&&) = default;
    virtual ~LocalBean() = default;

    // Reads one record starting at `startPos`: its length, then its fields. Returns the
    // position after the last field, or -1 when ReadImpl answers false. Read failures throw.
    std::int32_t readFromBytes(const Raws& raws, std::int32_t startPos);
    // The same from the store's bytes; the record's lists of texts then refer to the store.
    std::int32_t readFromBytes(BeanStore& store, std::int32_t startPos);

    std::int16_t getLength() const { return messageLength; }

protected:
    // Reads the record's fields in order; true when the record is whole.
    virtual bool ReadImpl() = 0;

    // Copies `buffLength` bytes at the cursor into the front of `datas` (nothing for a length
    // of 0 or less).
    void readBytes(std::span<std::uint8_t> datas, std::int32_t buffLength);

    std::int16_t readShort();
    bool readBool();
    std::int32_t readInt();
    std::int64_t readLong();
    float readFloat();
    double readDouble();
    lk::Vec2 readVector2();
    lk::Vec3 readVector3();
    lk::text::DateTime readDate();
    std::string readLocalString();
    std::string readCommonString();
    std::string toCommonString(std::string key) const { return key; }

    std::vector<std::int16_t> readArrayshort();
    std::vector<bool> readArraybool();
    std::vector<std::int32_t> readArrayint();
    std::vector<std::int64_t> readArraylong();
    std::vector<float> readArrayfloat();
    std::vector<double> readArraydouble();
    std::vector<std::string> readArraystring();

    // ReadImpl of a record whose fields are its reflected description (describe()): each field
    // is read in declared order by the read of its type. This keeps the binary layout, the JSON
    // form and the table writer on one list of fields.
    template <class Self>
    bool readDescribedFields(Self& self) {
        readRecordFields(lk::recordOf<Self>(), &self);
        return true;
    }

    std::int16_t messageLength = 0;
    std::int32_t position = 0;
    Raws raws; // the bytes of reads made outside readFromBytes

private:
    // The next `count` bytes, after which the cursor stands; throws when they are not there.
    const std::uint8_t* take(std::int64_t count);
    [[noreturn]] void refuseTake(std::int64_t count) const;
    // A string's bytes in the file; empty (and logged) when they are not UTF-8.
    std::string_view readStringView();
    // As many strings as `texts` holds, one after another.
    void readTexts(std::span<std::string_view> texts);
    [[gnu::cold]] static void logBadText(const lk::text::Utf8Error& error);

    const std::string* reading_ = nullptr; // the bytes readFromBytes is reading
    BeanStore* store_ = nullptr;           // where the lists read go, when not in the record
    std::int32_t readRecord(const std::string* bytes, std::int32_t startPos);
    lk::TextList readTextList();
    std::int16_t readCount(std::string_view what);
    [[noreturn, gnu::cold]] void refuseCount(std::string_view what, std::int16_t count) const;
    void readRecordFields(const lk::RecordDesc& desc, void* object);
    void readListField(const lk::FieldDesc& field, const lk::TypeDesc& element, void* list);
};

} // namespace lumenkite::TableTool
