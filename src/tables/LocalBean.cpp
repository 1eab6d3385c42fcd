/*
 * Turns the bytes of one table record into field values by moving a single cursor, position,
 * forward. readFromBytes sets the source (and the store, if given) for the length of the call, and
 * readRecord takes the length and hands over to ReadImpl. A record that uses readDescribedFields
 * comes back through readRecordFields, which picks a read by each field's kind. Fixed-size values
 * go through take and strings through readTexts; both check the bounds before touching a byte. No
 * read looks for its field, so calls must follow the file's order.
 */
#include "tables/LocalBean.h"

#include "engine/log/Log.h"
#include "engine/text/Utf8.h"
#include "tables/BeanStore.h"
#include "tables/TableReadError.h"

#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace lumenkite::TableTool {

namespace {

// Shifts the bytes in from the first to the last, so the result does not depend on the host's byte
// order or on alignment: 01 02 gives 1 * 256 + 2 = 258. U must be unsigned; callers convert to a
// signed or floating type afterwards.
template <class U>
U bigEndian(const std::uint8_t* bytes) {
    U value = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        value = static_cast<U>((value << 8) | bytes[i]);
    }
    return value;
}

} // namespace

// store_ stays null on this path, which is what makes readTextList return copies.
std::int32_t LocalBean::readFromBytes(const Raws& bytes, std::int32_t startPos) {
    return readRecord(bytes.get(), startPos);
}

std::int32_t LocalBean::readFromBytes(BeanStore& store, std::int32_t startPos) {
    // Clears store_ on return and on a throw alike. A pointer left behind would send the lists of
    // a later read into a store that may be gone by then.
    struct Storing {
        BeanStore*& target;
        ~Storing() { target = nullptr; }
    } storing{store_};
    store_ = &store;
    return readRecord(store.bytes().get(), startPos);
}

std::int32_t LocalBean::readRecord(const std::string* bytes, std::int32_t startPos) {
    // The bytes are the caller's for the length of the read: a record holds no reference to
    // its file (which would cost a count per record and keep the whole file alive).
    struct Reading {
        const std::string*& source;
        ~Reading() { source = nullptr; }
    } reading{reading_};
    reading_ = bytes;
    // Without this check a null source would go unnoticed: take falls back to raws when reading_
    // is null, and the record would be read from the wrong bytes.
    if (reading_ == nullptr) {
        throw TableReadError("binary table: there are no bytes to read");
    }
    // startPos is not checked here; the readShort below refuses a negative one or one past the
    // end.
    position = startPos;
    messageLength = readShort();
    // On false the cursor stays where ReadImpl left it, and only the -1 tells the caller that the
    // record is not whole.
    if (!ReadImpl()) {
        return -1;
    }
    return position;
}

// The cursor moves only after the checks pass, so a refused read leaves position at the byte the
// error names. With 10 bytes and position 8, take(2) succeeds and moves to 10, while take(4) is
// refused because 4 > 10 - 8. The sums are made in 64 bits and cannot wrap. The pointer returned
// is good only as long as the bytes are.
const std::uint8_t* LocalBean::take(std::int64_t count) {
    const std::string* bytes = reading_ != nullptr ? reading_ : raws.get();
    // One comparison for the usual case; the reasons are told apart only on failure.
    if (bytes == nullptr || position < 0 ||
        count > static_cast<std::int64_t>(bytes->size()) - position ||
        position + count > std::numeric_limits<std::int32_t>::max()) {
        refuseTake(count);
    }
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes->data()) + position;
    position = static_cast<std::int32_t>(position + count);
    return at;
}

// Tests the causes again in the order take does, so the last throw is reached only when the 32-bit
// limit is what failed. A condition added to take needs its own message here.
void LocalBean::refuseTake(std::int64_t count) const {
    const std::string* bytes = reading_ != nullptr ? reading_ : raws.get();
    if (bytes == nullptr) {
        throw TableReadError("binary table: there are no bytes to read");
    }
    const auto size = static_cast<std::int64_t>(bytes->size());
    if (position < 0) {
        throw TableReadError(
            fmt::format("binary table: read at byte {}, before the start", position));
    }
    if (count > size - position) {
        throw TableReadError(fmt::format("binary table: {} bytes wanted at byte {}, but the data "
                                         "ends at byte {}",
                                         count, position, size));
    }
    // The cursor is 32-bit: a file beyond 2 GiB cannot be read past that point.
    throw TableReadError("binary table: the data is larger than 2 GiB");
}

void LocalBean::readBytes(std::span<std::uint8_t> datas, std::int32_t buffLength) {
    if (buffLength <= 0) {
        return;
    }
    // Checked before take, so a buffer that is too small leaves the cursor where it was.
    if (static_cast<std::size_t>(buffLength) > datas.size()) {
        throw TableReadError(fmt::format("binary table: {} bytes do not fit a buffer of {}",
                                         buffLength, datas.size()));
    }
    std::memcpy(datas.data(), take(buffLength), static_cast<std::size_t>(buffLength));
}

std::int16_t LocalBean::readShort() {
    return static_cast<std::int16_t>(bigEndian<std::uint16_t>(take(2)));
}

bool LocalBean::readBool() {
    return readShort() == 1;
}

std::int32_t LocalBean::readInt() {
    return static_cast<std::int32_t>(bigEndian<std::uint32_t>(take(4)));
}

std::int64_t LocalBean::readLong() {
    return static_cast<std::int64_t>(bigEndian<std::uint64_t>(take(8)));
}

// The four bytes are reassembled as an integer and their bits reused unchanged, not converted as a
// number: 3F 80 00 00 reads as 1.0.
float LocalBean::readFloat() {
    return std::bit_cast<float>(bigEndian<std::uint32_t>(take(4)));
}

double LocalBean::readDouble() {
    return std::bit_cast<double>(bigEndian<std::uint64_t>(take(8)));
}

lk::Vec2 LocalBean::readVector2() {
    const float x = readFloat();
    const float y = readFloat();
    return {x, y};
}

lk::Vec3 LocalBean::readVector3() {
    const float x = readFloat();
    const float y = readFloat();
    const float z = readFloat();
    return {x, y, z};
}

lk::text::DateTime LocalBean::readDate() {
    // Kept for the error messages, since readLong moves the cursor 8 bytes on.
    const std::int32_t at = position;
    const std::int64_t milliseconds = readLong();
    std::int64_t ticks = 0;
    // A value far outside the calendar would overflow 64 bits; it is refused like any other
    // date the calendar cannot hold.
    if (__builtin_mul_overflow(milliseconds, std::int64_t{time_factor}, &ticks) ||
        __builtin_add_overflow(ticks, t19700101, &ticks)) {
        throw TableReadError(
            fmt::format("binary table: date {} ms at byte {} is out of range", milliseconds, at));
    }
    lk::Result<lk::text::DateTime> date = lk::text::DateTime::fromTicks(ticks);
    if (!date) {
        throw TableReadError(
            fmt::format("binary table: date {} ms at byte {}: {}", milliseconds, at, date.error()));
    }
    return *date;
}

std::string_view LocalBean::readStringView() {
    std::string_view text;
    readTexts({&text, 1});
    return text;
}

// Each view points into the source bytes, so it must be copied or the bytes kept alive. For 00 05
// 61 62 63 the prefix is 5, the text is the 3 bytes "abc", and the cursor moves on by 5.
void LocalBean::readTexts(std::span<std::string_view> texts) {
    const std::string* bytes = reading_ != nullptr ? reading_ : raws.get();
    if (bytes == nullptr || position < 0) {
        refuseTake(2);
    }
    // The cursor stays in a local while the loop runs: the record's own would be stored and
    // loaded again around every byte read, as a byte may alias it.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    const auto size = static_cast<std::int64_t>(bytes->size());
    std::int64_t at = position;
    for (std::string_view& text : texts) {
        if (size - at < 2 || at + 2 > std::numeric_limits<std::int32_t>::max()) {
            // refuseTake works from the member, so the local cursor is written back first;
            // otherwise the error would name the start of the whole run of strings.
            position = static_cast<std::int32_t>(at);
            refuseTake(2);
        }
        const auto length = static_cast<std::int16_t>(bigEndian<std::uint16_t>(data + at));
        // The prefix is signed, so one of 80 00 or above reads as negative and is refused here
        // too. That keeps the count below from going negative.
        if (length < 2) {
            throw TableReadError(fmt::format(
                "binary table: string length prefix {} at byte {} is below 2", length, at));
        }
        at += 2;
        const std::int64_t count = length - 2;
        if (size - at < count || at + count > std::numeric_limits<std::int32_t>::max()) {
            position = static_cast<std::int32_t>(at);
            refuseTake(count);
        }
        text = {reinterpret_cast<const char*>(data + at), static_cast<std::size_t>(count)};
        at += count;
        if (lk::text::asciiPrefixLength(text) == text.size()) {
            continue; // ASCII, the usual case: valid without the full check
        }
        // The cursor is already past the string, so a bad one becomes empty and the strings after
        // it still read correctly.
        if (std::optional<lk::text::Utf8Error> bad = lk::text::validateUtf8(text)) {
            logBadText(*bad);
            text = {};
        }
    }
    position = static_cast<std::int32_t>(at);
}

void LocalBean::logBadText(const lk::text::Utf8Error& error) {
    lk::log::info(std::string(StringErrorPrefix) + error.message());
}

// Makes a copy, so the string stays valid after the bytes are gone.
std::string LocalBean::readLocalString() {
    return std::string(readStringView());
}

std::string LocalBean::readCommonString() {
    return readLocalString();
}

// Callers turn the result into a size without a check of their own, so a negative count must not
// get past this point.
std::int16_t LocalBean::readCount(std::string_view what) {
    const std::int16_t count = readShort();
    if (count < 0) {
        refuseCount(what, count);
    }
    return count;
}

// readShort has already stepped over the count; position - 2 is where it began.
void LocalBean::refuseCount(std::string_view what, std::int16_t count) const {
    throw TableReadError(fmt::format("binary table: negative {} array count {} at byte {}", what,
                                     count, position - 2));
}

namespace {

// count must not be negative, as the cast in reserve would make it huge. Each element is checked
// against the data as it is read, so a count larger than the data throws partway and the partial
// vector is discarded.
template <class E, class Read>
std::vector<E> readElements(std::int16_t count, Read&& read) {
    std::vector<E> elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        elements.push_back(read());
    }
    return elements;
}

} // namespace

std::vector<std::int16_t> LocalBean::readArrayshort() {
    return readElements<std::int16_t>(readCount("short"), [this] { return readShort(); });
}

std::vector<bool> LocalBean::readArraybool() {
    // Each element takes two bytes in the file, like a single bool.
    return readElements<bool>(readCount("bool"), [this] { return readBool(); });
}

std::vector<std::int32_t> LocalBean::readArrayint() {
    return readElements<std::int32_t>(readCount("int"), [this] { return readInt(); });
}

std::vector<std::int64_t> LocalBean::readArraylong() {
    return readElements<std::int64_t>(readCount("long"), [this] { return readLong(); });
}

std::vector<float> LocalBean::readArrayfloat() {
    return readElements<float>(readCount("float"), [this] { return readFloat(); });
}

std::vector<double> LocalBean::readArraydouble() {
    return readElements<double>(readCount("double"), [this] { return readDouble(); });
}

std::vector<std::string> LocalBean::readArraystring() {
    const std::int16_t count = readCount("string");
    std::vector<std::string> elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (std::int16_t i = 0; i < count; ++i) {
        elements.emplace_back(readStringView()); // made in place, not copied
    }
    return elements;
}

lk::TextList LocalBean::readTextList() {
    const std::int16_t count = readCount("string");
    // store_ is set only while readFromBytes runs with a store. A list made on this branch is
    // usable only as long as that store lives.
    if (store_ != nullptr) {
        // Views of the store's bytes, in a block of the store: nothing of the record's own.
        std::span<std::string_view> texts =
            store_->allocate<std::string_view>(static_cast<std::size_t>(count));
        readTexts(texts);
        return lk::TextList::referTo(texts);
    }
    std::vector<std::string_view> texts(static_cast<std::size_t>(count));
    readTexts(texts);
    return lk::TextList(texts); // a copy: the bytes are not kept
}

// The order of desc.fields is the file layout: moving, adding or removing a field shifts where
// every later one is read. The casts rely on kind naming the exact C++ type of the field, since
// value is an untyped address.
void LocalBean::readRecordFields(const lk::RecordDesc& desc, void* object) {
    for (const lk::FieldDesc& field : desc.fields) {
        void* value = field.in(object);
        const lk::TypeDesc& type = field.type();
        switch (type.kind) {
        case lk::ValueKind::Bool:
            *static_cast<bool*>(value) = readBool();
            break;
        case lk::ValueKind::Int16:
            *static_cast<std::int16_t*>(value) = readShort();
            break;
        case lk::ValueKind::Int32:
            *static_cast<std::int32_t*>(value) = readInt();
            break;
        case lk::ValueKind::Int64:
            *static_cast<std::int64_t*>(value) = readLong();
            break;
        case lk::ValueKind::Float:
            *static_cast<float*>(value) = readFloat();
            break;
        case lk::ValueKind::Double:
            *static_cast<double*>(value) = readDouble();
            break;
        case lk::ValueKind::Vec2:
            *static_cast<lk::Vec2*>(value) = readVector2();
            break;
        case lk::ValueKind::Vec3:
            *static_cast<lk::Vec3*>(value) = readVector3();
            break;
        case lk::ValueKind::String:
            *static_cast<std::string*>(value) = readLocalString();
            break;
        case lk::ValueKind::List:
            readListField(field, type.element(), value);
            break;
        case lk::ValueKind::TextList:
            *static_cast<lk::TextList*>(value) = readTextList();
            break;
        default:
            // A logic_error and not a TableReadError, because the record type is at fault here and
            // not the data.
            throw std::logic_error(fmt::format("{}.{} ({}) has no binary table form", desc.name,
                                               field.name, type.name));
        }
    }
}

// Each case needs list to point to a vector of exactly that element type. The new vector is read
// in full before it is assigned, so a read that throws leaves the field's old contents in place.
void LocalBean::readListField(const lk::FieldDesc& field, const lk::TypeDesc& element, void* list) {
    switch (element.kind) {
    case lk::ValueKind::Int16:
        *static_cast<std::vector<std::int16_t>*>(list) = readArrayshort();
        break;
    case lk::ValueKind::Int32:
        *static_cast<std::vector<std::int32_t>*>(list) = readArrayint();
        break;
    case lk::ValueKind::Int64:
        *static_cast<std::vector<std::int64_t>*>(list) = readArraylong();
        break;
    case lk::ValueKind::Float:
        *static_cast<std::vector<float>*>(list) = readArrayfloat();
        break;
    case lk::ValueKind::Double:
        *static_cast<std::vector<double>*>(list) = readArraydouble();
        break;
    case lk::ValueKind::String:
        *static_cast<std::vector<std::string>*>(list) = readArraystring();
        break;
    default:
        throw std::logic_error(
            fmt::format("{} (a list of {}) has no binary table form", field.name, element.name));
    }
}

} // namespace lumenkite::TableTool
