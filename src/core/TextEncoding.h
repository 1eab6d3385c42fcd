#pragma once
// The text encodings a document can be written in. Text inside the program is always UTF-8;
// an encoding only applies at the edge, to bytes in streams and files.

#include <string>
#include <string_view>

namespace lumenkite {

class TextEncoding {
public:
    enum class Form { Utf8, Utf16LE, Utf16BE, Latin1 };

    static const TextEncoding& UTF8();    // "utf-8", written without a byte-order mark
    static const TextEncoding& Unicode(); // "utf-16", little-endian, with a byte-order mark
    static const TextEncoding& BigEndianUnicode(); // "utf-16BE", with a byte-order mark
    static const TextEncoding& Latin1();           // "iso-8859-1"

    Form form() const { return form_; }
    // The name an XML declaration gives the encoding.
    std::string_view WebName() const { return webName_; }

    // UTF-8 text as bytes of this encoding. Characters Latin-1 lacks become XML character
    // references ("&#x4E2D;"), so the text must be XML content. Invalid UTF-8 is an error
    // (std::invalid_argument).
    std::string encode(std::string_view utf8) const;
    // Bytes of this encoding as UTF-8 text; a leading byte-order mark of the encoding is
    // dropped. Malformed bytes are an error (std::invalid_argument).
    std::string decode(std::string_view bytes) const;

private:
    constexpr TextEncoding(Form form, std::string_view webName) : form_(form), webName_(webName) {}

    Form form_;
    std::string_view webName_;
};

} // namespace lumenkite
