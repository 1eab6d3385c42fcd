/*
 * Converts version records between file bytes and an XML document. Reading picks an encoding from
 * the byte-order mark or the declaration, decodes to UTF-8 and gives that text to pugixml; writing
 * goes the other way, through CR LF line breaks to the declared encoding. The declaration is kept
 * as a node of the document, because that is where serialize finds the encoding to write. Failures
 * come back as results, including the exceptions the text codecs throw for bad input.
 */
#include "update/VersionDocument.h"

#include "core/NumberText.h"
#include "core/TextEncoding.h"
#include "engine/filesystem/FileIO.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace lumenkite::version {

namespace {

std::string lowerCase(std::string_view s) {
    std::string out(s);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The encoding an XML declaration names; null for one we cannot write.
const TextEncoding* encodingNamed(std::string_view name) {
    const std::string n = lowerCase(name);
    // An empty name means UTF-8. Both decode and serialize rely on this when there is no
    // declaration or it names no encoding.
    if (n.empty() || n == "utf-8" || n == "utf8") {
        return &TextEncoding::UTF8();
    }
    if (n == "utf-16" || n == "utf-16le" || n == "unicode") {
        return &TextEncoding::Unicode();
    }
    if (n == "utf-16be") {
        return &TextEncoding::BigEndianUnicode();
    }
    if (n == "iso-8859-1" || n == "latin1" || n == "latin-1") {
        return &TextEncoding::Latin1();
    }
    return nullptr;
}

// The value of encoding="…" in a declaration at the start of ASCII-compatible bytes.
std::string declaredEncoding(std::string_view bytes) {
    if (!bytes.starts_with("<?xml")) {
        return {};
    }
    // Cuts the search off at the end of the declaration, so the word "encoding" further down the
    // file is not taken for it. Without a "?>" the whole input is searched.
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) {
        return {};
    }
    const std::size_t open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos) {
        return {};
    }
    // The value ends at the same kind of quote that opened it, so encoding='utf-8' and
    // encoding="utf-8" both give utf-8. If that quote is missing, the rest of the declaration is
    // taken.
    const std::size_t close = declaration.find(declaration[open], open + 1);
    return std::string(declaration.substr(open + 1, close - open - 1));
}

lk::Result<std::string> decode(std::string_view bytes) {
    const TextEncoding* encoding = &TextEncoding::UTF8();
    // The byte-order mark is tested first and beats the declaration: in UTF-16 each ASCII letter
    // takes two bytes, so declaredEncoding could not find its text there.
    if (bytes.starts_with("\xFF\xFE")) {
        encoding = &TextEncoding::Unicode();
    } else if (bytes.starts_with("\xFE\xFF")) {
        encoding = &TextEncoding::BigEndianUnicode();
    } else if (!bytes.starts_with("\xEF\xBB\xBF")) {
        const std::string named = declaredEncoding(bytes);
        encoding = encodingNamed(named);
        if (encoding == nullptr) {
            return lk::makeError("the encoding \"" + named + "\" is not supported");
        }
    }
    try {
        return encoding->decode(bytes);
    } catch (const std::invalid_argument& e) {
        return lk::makeError(e.what());
    }
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    // Appends because pugixml may deliver one document in several pieces.
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

} // namespace

std::shared_ptr<pugi::xml_document> makeEmpty() {
    auto document = std::make_shared<pugi::xml_document>();
    // The declaration has to be the first child: serialize looks for it there and nowhere else.
    pugi::xml_node declaration = document->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    document->append_child(kRoot);
    return document;
}

lk::Result<std::shared_ptr<pugi::xml_document>> parse(std::string_view bytes,
                                                      std::string_view where) {
    auto text = decode(bytes);
    if (!text) {
        return lk::makeError(std::string(where) + ": " + text.error());
    }
    auto document = std::make_shared<pugi::xml_document>();
    // parse_default drops the declaration, so parse_declaration is added to keep the encoding name
    // for serialize. The text is already UTF-8 while its declaration may still say iso-8859-1, so
    // encoding_utf8 is given outright to stop pugixml from guessing and converting again. The
    // offset in the error below counts bytes of the decoded text, which for a UTF-16 file is not
    // the position in the file.
    const pugi::xml_parse_result parsed =
        document->load_buffer(text->data(), text->size(),
                              pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!parsed) {
        return lk::makeError(std::string(where) + ": not a well-formed XML document (" +
                             parsed.description() + " at byte " + std::to_string(parsed.offset) +
                             ")");
    }
    return document;
}

lk::Result<std::shared_ptr<pugi::xml_document>> load(const std::filesystem::path& path) {
    auto bytes = lk::fs::readFile(path);
    if (!bytes) {
        return lk::makeError(bytes.error());
    }
    return parse(*bytes, path.string());
}

lk::Result<std::string> serialize(const pugi::xml_document& document) {
    StringWriter writer;
    // format_no_declaration only suppresses the declaration pugixml would add by itself; one that
    // is a node of the document is still written.
    document.save(writer, "    ", pugi::format_indent | pugi::format_no_declaration,
                  pugi::encoding_utf8);
    std::string text;
    // Leaves room for one added CR per 16 characters. With shorter lines the string simply grows.
    text.reserve(writer.text.size() + writer.text.size() / 16);
    for (char c : writer.text) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    // Without a declaration this is a null node, whose attribute reads as an empty text, and
    // encodingNamed turns that into UTF-8.
    const pugi::xml_node declaration = document.first_child().type() == pugi::node_declaration
                                           ? document.first_child()
                                           : pugi::xml_node();
    const std::string named = declaration.attribute("encoding").value();
    const TextEncoding* encoding = encodingNamed(named);
    if (encoding == nullptr) {
        return lk::makeError("the encoding \"" + named + "\" is not supported");
    }
    try {
        return encoding->encode(text);
    } catch (const std::invalid_argument& e) {
        return lk::makeError(e.what());
    }
}

lk::Result<void> save(const pugi::xml_document& document, const std::filesystem::path& path,
                      lk::fs::Flush flush) {
    // The bytes are complete before the file is touched, so a document that cannot be encoded
    // leaves the existing file as it was.
    auto bytes = serialize(document);
    if (!bytes) {
        return lk::makeError(path.string() + ": " + bytes.error());
    }
    return lk::fs::writeFileAtomic(path, *bytes, flush);
}

std::map<std::string, std::string> hashes(const pugi::xml_document& document) {
    std::map<std::string, std::string> result;
    // With another root, child() gives a null node and the loop has nothing to visit. emplace does
    // not overwrite, which is what lets the first of two equal names win.
    for (pugi::xml_node item : document.child(kRoot).children(kItem)) {
        result.emplace(item.attribute("Name").value(), item.attribute("Hash").value());
    }
    return result;
}

std::string sizeText(float size) {
    std::string text;
    number::appendShortest(text, size);
    return text;
}

} // namespace lumenkite::version
