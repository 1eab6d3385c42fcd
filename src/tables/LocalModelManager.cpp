#include "tables/LocalModelManager.h"

namespace lumenkite::TableTool {

// Every access to _Instance is sequentially consistent (a full fence on each side), so a
// manager created on one thread is seen whole by a thread that reads the pointer. Creation
// takes no lock: two threads that both find no manager both create one, and the exchange
// below publishes the first; the other deletes its own (nothing is loaded in the constructor)
// and uses the published one, so every caller shares one manager and none leaks.
std::atomic<LocalModelManager*> LocalModelManager::_Instance{nullptr};

LocalModelManager* LocalModelManager::Instance() {
    LocalModelManager* manager = _Instance.load(std::memory_order_seq_cst);
    if (manager != nullptr) {
        return manager;
    }
    auto* created = new LocalModelManager();
    if (_Instance.compare_exchange_strong(manager, created, std::memory_order_seq_cst)) {
        return created;
    }
    delete created;
    return manager; // the exchange stored the published manager here
}

void LocalModelManager::ResetForTesting() {
    delete _Instance.exchange(nullptr, std::memory_order_seq_cst);
}

AI_skillListModel& LocalModelManager::AI_skillList() {
    if (!_AI_skillListModel) {
        _AI_skillListModel = std::make_unique<AI_skillListModel>();
    }
    return *_AI_skillListModel;
}

AI_levelModel& LocalModelManager::AI_level() {
    if (!_AI_levelModel) {
        _AI_levelModel = std::make_unique<AI_levelModel>();
    }
    return *_AI_levelModel;
}

void LocalModelManager::InitializeAll() {
    (void)AI_skillList();
    (void)AI_level();
}

} // namespace lumenkite::TableTool
