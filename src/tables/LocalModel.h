#pragma once
// A binary table loaded once into its records, in file order and by key.
//
// The file is "Datas/" + Filename in the engine's resource store (lk::ResourceStore::current()),
// read as a text asset for its raw bytes. A load that fails (no store, no such resource, data
// that ends inside a record, a bad count or string length) logs the failure's message and keeps
// the records read before it. Records with the same key all stay in the list; the map holds the
// later one.
//
// A concrete model calls Initialise() from its own constructor: the file name and the key come
// from its overrides, which a base class constructor cannot reach yet.

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "tables/BeanList.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumenkite::TableTool {

template <class T, class Key>
class LocalModel {
public:
    LocalModel(const LocalModel&) = delete;
    LocalModel& operator=(const LocalModel&) = delete;
    virtual ~LocalModel() = default;

    // The table's file name without folder or extension.
    virtual std::string_view Filename() const = 0;
    virtual Key GetBeanKey(const T& bean) const = 0;

    std::string FullPath() const { return "Datas/" + std::string(Filename()); }

    const std::vector<T>& GetAllBeans() const { return _BeanList; }

    // The record stored under `key`, or null.
    const T* GetBeanById(const Key& key) const {
        auto it = _BeanMap.find(key);
        return it == _BeanMap.end() ? nullptr : it->second;
    }

protected:
    LocalModel() = default;

    void Initialise() {
        (void)ReadFromFile();
        ArrangeBeans(); // also after a failed read: the records read so far are found by key
    }

    bool ReadFromFile() {
        try {
            LocalBean::Raws bytes = loadBytes();
            if (!bytes || bytes->empty()) {
                return false;
            }
            _Store = std::make_unique<BeanStore>(std::move(bytes));
            readBeanList(*_Store, _BeanList);
            return true;
        } catch (const std::exception& e) {
            lk::log::info("{}: {}", FullPath(), e.what());
            return false;
        }
    }

    std::int32_t GetBeanCount(const LocalBean::Raws& raws) const { return readBeanCount(raws); }
    T CreateBean() const { return T(); }

    virtual void ArrangeBeans() {
        for (T& bean : _BeanList) {
            _BeanMap[GetBeanKey(bean)] = &bean;
        }
    }

    // The file's bytes and the lists of the records, which refer to them; before _BeanList, so
    // that the records go first.
    std::unique_ptr<BeanStore> _Store;
    std::vector<T> _BeanList;
    // Points into _BeanList, which is complete before the map is filled and never changes after.
    std::unordered_map<Key, const T*> _BeanMap;

private:
    // The file's bytes, copied out of the store's asset so that the records do not keep the
    // asset loaded; null when the store has no such resource (thrown as the failure).
    LocalBean::Raws loadBytes() const {
        lk::ResourceStore* store = lk::ResourceStore::current();
        if (store == nullptr) {
            throw TableReadError("there is no resource store to load binary tables from");
        }
        std::shared_ptr<lk::TextAsset> asset = store->load<lk::TextAsset>(FullPath());
        if (!asset) {
            throw TableReadError("no such resource");
        }
        return std::make_shared<const std::string>(asset->bytes());
    }
};

} // namespace lumenkite::TableTool
