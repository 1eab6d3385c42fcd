#pragma once
// JSON text of records and time conversions.
//
// Serialize and Deserialization never throw: a failure is written to the engine's error log as
// "数据序列化错误 " / "数据反序列化错误 " followed by the failure's full text, and the result is
// none. The JSON form is described in core/JsonText.h.

#include "core/JsonText.h"
#include "engine/log/Log.h"
#include "engine/text/DateTime.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace lumenkite {

class Tools {
public:
    Tools() = delete;

    static constexpr std::string_view SerializeErrorPrefix = "数据序列化错误 ";
    static constexpr std::string_view DeserializeErrorPrefix = "数据反序列化错误 ";

    // The compact JSON text of any reflected value (a record, a list, a scalar). A null pointer
    // or an empty optional is written as null.
    template <class T>
    static std::optional<std::string> Serialize(const T& content) {
        if constexpr (std::is_pointer_v<T>) {
            return content == nullptr ? std::optional<std::string>("null") : Serialize(*content);
        } else if constexpr (IsOptional<T>::value &&
                             !std::is_same_v<T, std::optional<std::string>>) {
            return content ? Serialize(*content) : std::optional<std::string>("null");
        } else {
            return reportSerialize([&] { return json::toJson(content); });
        }
    }

    // A T read from JSON text, or none when the text is not a T (logged) or is the literal null.
    template <class T>
    static std::optional<T> Deserialization(std::string_view content) {
        lk::Result<std::optional<T>> result = DeserializationResult<T>(content);
        if (!result) {
            logDeserializeError(result.error());
            return std::nullopt;
        }
        return std::move(*result);
    }

    // The same reading, for callers that report the failure themselves: the failure's full
    // text comes back as the error, and nothing is logged. `notes`, when given, receives the
    // members that were skipped and where a failure happened.
    template <class T>
    static lk::Result<std::optional<T>> DeserializationResult(std::string_view content,
                                                              json::ReadNotes* notes = nullptr) {
        try {
            std::optional<T> result(std::in_place);
            lk::Result<bool> filled = json::read(content, lk::typeOf<T>(), &*result, notes);
            if (!filled) {
                return lk::makeError(filled.error());
            }
            if (!*filled) {
                result.reset();
            }
            return result;
        } catch (const std::exception& e) {
            return lk::makeError(e.what());
        }
    }

    // The date-time 1970-01-01 00:00:00.000 plus `dif` milliseconds, without a time zone.
    // Throws std::out_of_range when the result would leave the years 1 to 9999.
    static lk::text::DateTime FormatTime(std::int64_t dif);

    // A remaining time as "hours:minutes:seconds" ("1:02:03", "25:00:00"); hours unpadded.
    // A negative time (already past) reads "0:00:00".
    static std::string FormaRemaintTime(std::int64_t dif);

    // FormatTime(dif) as "yyyy/MM/dd HH:mm:ss"; an epoch time prints as UTC.
    static std::string ConversionTimeStamp(std::int64_t dif);

    // Whole milliseconds from the epoch to now (UTC), fractions cut off.
    static std::int64_t LocalNow();

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class U>
    struct IsOptional<std::optional<U>> : std::true_type {};

    template <class Fn>
    static std::optional<std::string> reportSerialize(Fn&& write) {
        try {
            lk::Result<std::string> text = write();
            if (!text) {
                logSerializeError(text.error());
                return std::nullopt;
            }
            return std::move(*text);
        } catch (const std::exception& e) {
            logSerializeError(e.what());
            return std::nullopt;
        }
    }

    static void logSerializeError(std::string_view message);
    static void logDeserializeError(std::string_view message);
};

} // namespace lumenkite
