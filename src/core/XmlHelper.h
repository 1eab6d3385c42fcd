#pragma once
// XML text of records with fixed writer settings: four-space indentation, CR LF line breaks and
// the given encoding (the form is described in core/XmlForm.h).
//
// A missing object, encoding, path or text throws ArgumentError naming the parameter ("o",
// "encoding", "path", "s"). Every other failure propagates: XmlError for malformed documents
// and values, std::runtime_error for files that cannot be read or written,
// std::invalid_argument for bytes that are not text of the encoding.

#include "core/ArgumentError.h"
#include "core/TextEncoding.h"
#include "core/XmlForm.h"
#include "engine/reflect/TypeOf.h"

#include <ostream>
#include <string>
#include <string_view>

namespace lumenkite {

class XmlHelper {
public:
    XmlHelper() = delete;

    // Writes the document's bytes, in `encoding`, to `stream`.
    template <class T>
    static void XmlSerializeInternal(std::ostream& stream, const T* o,
                                     const TextEncoding* encoding) {
        if (o == nullptr) {
            throw ArgumentError("o");
        }
        if (encoding == nullptr) {
            throw ArgumentError("encoding");
        }
        writeBytes(stream, xml::writeText(lk::recordOf<T>(), o, encoding->WebName()), *encoding);
    }

    // The document as text (UTF-8 in memory; its declaration names `encoding`).
    template <class T>
    static std::string XmlSerialize(const T* o, const TextEncoding* encoding) {
        if (o == nullptr) {
            throw ArgumentError("o");
        }
        if (encoding == nullptr) {
            throw ArgumentError("encoding");
        }
        // Through the encoding and back, so the text holds what the bytes would hold.
        return encoding->decode(
            encoding->encode(xml::writeText(lk::recordOf<T>(), o, encoding->WebName())));
    }

    // Creates or replaces the file at `path`. The bytes are written to a temporary file that is
    // renamed into place, so a failure leaves an existing file as it was.
    template <class T>
    static void XmlSerializeToFile(const T* o, std::string_view path,
                                   const TextEncoding* encoding) {
        if (o == nullptr) {
            throw ArgumentError("o");
        }
        if (path.empty()) {
            throw ArgumentError("path");
        }
        if (encoding == nullptr) {
            throw ArgumentError("encoding");
        }
        writeFile(path,
                  encoding->encode(xml::writeText(lk::recordOf<T>(), o, encoding->WebName())));
    }

    template <class T>
    static T XmlDeserialize(std::string_view s, const TextEncoding* encoding) {
        if (s.empty()) {
            throw ArgumentError("s");
        }
        if (encoding == nullptr) {
            throw ArgumentError("encoding");
        }
        T value{};
        xml::readText(s, lk::recordOf<T>(), &value);
        return value;
    }

    // Reads the whole file as text in `encoding` and passes it to XmlDeserialize.
    template <class T>
    static T XmlDeserializeFromFile(std::string_view path, const TextEncoding* encoding) {
        if (path.empty()) {
            throw ArgumentError("path");
        }
        if (encoding == nullptr) {
            throw ArgumentError("encoding");
        }
        return XmlDeserialize<T>(readFile(path, *encoding), encoding);
    }

private:
    static void writeBytes(std::ostream& stream, const std::string& utf8Text,
                           const TextEncoding& encoding);
    static void writeFile(std::string_view path, const std::string& bytes);
    static std::string readFile(std::string_view path, const TextEncoding& encoding);
};

} // namespace lumenkite
