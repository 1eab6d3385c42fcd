/*
 * Turns finished XML text into stored bytes and back for the templates in XmlHelper.h, and reports
 * failed reads and writes as std::runtime_error.
 */
#include "core/XmlHelper.h"

#include "engine/filesystem/FileIO.h"

#include <stdexcept>

namespace lumenkite {

void XmlHelper::writeBytes(std::ostream& stream, const std::string& utf8Text,
                           const TextEncoding& encoding) {
    // Encoded in full before the write, so an exception from encode leaves the stream untouched.
    const std::string bytes = encoding.encode(utf8Text);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first lets the check below also see errors from buffered output.
    stream.flush();
    if (!stream) {
        throw std::runtime_error("the XML text could not be written to the stream");
    }
}

void XmlHelper::writeFile(std::string_view path, const std::string& bytes) {
    lk::Result<void> written = lk::fs::writeFileAtomic(std::filesystem::path(path), bytes);
    if (!written) {
        throw std::runtime_error(written.error());
    }
}

std::string XmlHelper::readFile(std::string_view path, const TextEncoding& encoding) {
    lk::Result<std::string> bytes = lk::fs::readFile(std::filesystem::path(path));
    if (!bytes) {
        throw std::runtime_error(bytes.error());
    }
    return encoding.decode(*bytes);
}

} // namespace lumenkite
