#pragma once
// The JSON form of one queued event, shared by the queue file and the upload body:
//
//   {"seq":7,"id":"<32 hex>","kind":"track","name":"level_win","time":1718000000000,
//    "user_id":"<id>","properties":{"level":3,"hard":true,"score":1.5,"hero":"fox",
//                                   "towers":["arrow","frost"],"boss":{"hp":900}}}
//
// "user_id" is left out while no user is identified. Property values are booleans, integers,
// fractional numbers, strings, or objects and arrays (what scripts pass as tables).

#include "analytics/sdk/QueuedEvent.h"
#include "engine/text/Result.h"

#include <nlohmann/json.hpp>

namespace lumenkite::sdk {

nlohmann::json toJson(const QueuedEvent& event);
nlohmann::json toJson(const EventProperties& properties);

// Reads an event written by toJson; an error says which member is missing or wrong.
lk::Result<QueuedEvent> eventFromJson(const nlohmann::json& value);

} // namespace lumenkite::sdk
