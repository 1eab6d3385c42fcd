#pragma once
// One model per binary table, each loaded from its file the first time it is asked for and
// kept for the process. The models are for the main thread (they load through the resource
// store); Instance may be read from any thread.

#include "tables/AI_levelModel.h"
#include "tables/AI_skillListModel.h"

#include <atomic>
#include <memory>

namespace lumenkite::TableTool {

class LocalModelManager {
public:
    LocalModelManager(const LocalModelManager&) = delete;
    LocalModelManager& operator=(const LocalModelManager&) = delete;

    // The one manager, created on first access.
    static LocalModelManager* Instance();

    // The table's model, loaded on first access; the same model afterwards.
    AI_skillListModel& AI_skillList();
    AI_levelModel& AI_level();

    // Loads AI_skillList, then AI_level (each only if not loaded yet).
    void InitializeAll();

    // For tests only: drops the manager and its models, so the next Instance loads afresh.
    static void ResetForTesting();

private:
    LocalModelManager() = default;

    static std::atomic<LocalModelManager*> _Instance;

    std::unique_ptr<AI_skillListModel> _AI_skillListModel;
    std::unique_ptr<AI_levelModel> _AI_levelModel;
};

} // namespace lumenkite::TableTool
