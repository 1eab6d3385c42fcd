#pragma once
// The bundle version record "Version.xml" as an XML document, read and written whole so that an
// update changes only the attributes it means to and keeps everything else of the file:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <AseetBundle>
//       <BundleItem Name="tables.bundle" Hash="…32 hex digits…" Size="1024" />
//   </AseetBundle>
//
// Files are read in the encoding their declaration names (a byte-order mark decides for UTF-16)
// and written back in it, indented by four spaces with CR LF line breaks; UTF-8 when the
// declaration names none.

#include "engine/filesystem/FileIO.h"
#include "engine/text/Result.h"

#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace lumenkite::version {

inline constexpr const char* kRoot = "AseetBundle";
inline constexpr const char* kItem = "BundleItem";

// A record with a UTF-8 declaration and an empty "AseetBundle" root.
std::shared_ptr<pugi::xml_document> makeEmpty();

// Reads a record from the bytes of a file; an error says why they are not a well-formed XML
// document (`where` names the file in it).
lk::Result<std::shared_ptr<pugi::xml_document>> parse(std::string_view bytes,
                                                      std::string_view where);
lk::Result<std::shared_ptr<pugi::xml_document>> load(const std::filesystem::path& path);

// The document's bytes in its declared encoding.
lk::Result<std::string> serialize(const pugi::xml_document& document);
// Replaces the file atomically.
lk::Result<void> save(const pugi::xml_document& document, const std::filesystem::path& path,
                      lk::fs::Flush flush = lk::fs::Flush::Now);

// Name → Hash of the "BundleItem" elements of the "AseetBundle" root (the first of a name wins);
// empty for a document with another root.
std::map<std::string, std::string> hashes(const pugi::xml_document& document);

// The text of a size in the record: the shortest decimal form of the float (1024, 0.5).
std::string sizeText(float size);

} // namespace lumenkite::version
