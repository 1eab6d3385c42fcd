#pragma once
// The bundle version record "Version.xml", as records for XmlHelper:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <AseetBundle>
//       <BundleItem Name="tables.bundle" Hash="…32 hex digits…" Size="1024" />
//   </AseetBundle>

#include "engine/reflect/TypeOf.h"

#include <string>
#include <vector>

namespace lumenkite {

struct BundleItem {
    LK_RECORD(BundleItem)
    std::string Name; // the bundle's file name, unique within the record
    std::string Hash;
    float Size = 0; // bytes

    static void describe(lk::TypeBuilder<BundleItem>& t) {
        t.field("Name", &BundleItem::Name, lk::FieldFlags::XmlAttribute)
            .field("Hash", &BundleItem::Hash, lk::FieldFlags::XmlAttribute)
            .field("Size", &BundleItem::Size, lk::FieldFlags::XmlAttribute);
    }
};

// The document element; its items are "BundleItem" elements directly inside it.
struct AseetBundle {
    LK_RECORD(AseetBundle)
    std::vector<BundleItem> items;

    static void describe(lk::TypeBuilder<AseetBundle>& t) {
        t.field("BundleItem", &AseetBundle::items, lk::FieldFlags::XmlInlineList);
    }
};

} // namespace lumenkite
