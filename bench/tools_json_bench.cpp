// Tools::Serialize / Tools::Deserialization of a large level against nlohmann::json building and
// dumping / parsing the same document.
//
// The level: 2 000 scene nodes, 20 roads of 100 nodes, 100 turns of 10 waves. The nlohmann
// document is built from the same field descriptions (no second list of fields), so both sides
// write the same members in the same order.

#include "core/Tools.h"
#include "editor/LevelData.h"
#include "engine/reflect/TypeDesc.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using lumenkite::LevelData;

// Every value is computed from the loop indices, with nothing random, so each run measures the
// same document.
LevelData largeLevel() {
    LevelData level;
    level.mLevelId = 321;
    level.mStartSp = 1500;
    for (int r = 0; r < 20; ++r) {
        // The reference stays valid because the outer vector does not grow again until this road
        // is filled.
        std::vector<lumenkite::RoadNode>& road = level.mRoad.emplace_back();
        for (int n = 0; n < 100; ++n) {
            // The last two values cycle through (1, 0), (0, -1) and (0, 0) as n goes up.
            road.push_back({static_cast<float>(n) * 12.5f - 594.0f,
                            static_cast<float>(r) * 37.3f - 960.0f, n % 3 == 0 ? 1.0f : 0.0f,
                            n % 3 == 1 ? -1.0f : 0.0f});
        }
    }
    for (int t = 0; t < 100; ++t) {
        lumenkite::MonsterTurn& turn = level.mMonster.emplace_back();
        turn.mAward = 100 + t;
        for (int w = 0; w < 10; ++w) {
            // For t = 3 and w = 4 this gives 5, 2, "monster_34", 9, 400, about 1.9, 0.8 and 7. The
            // number in the name is unique across all turns.
            turn.mWaveList.push_back({w + 1, w % 3 + 1, "monster_" + std::to_string(t * 10 + w),
                                      5 + w, 100 * (t + 1), 1.5f + static_cast<float>(w) * 0.1f,
                                      0.8f, 7});
        }
    }
    for (int i = 0; i < 2000; ++i) {
        // Every fourth node is a bed and every eighth is a locked bed: node 8 gets
        // "bed_8_lock.png" and true, node 4 "bed_4.png" and false. Positions fill 40 columns by 50
        // rows, so node 85 is in column 5, row 2.
        const bool bed = i % 4 == 0;
        level.mSceneNodes.push_back(
            {std::string(bed ? "Assets/Art/TowerBed/bed_" : "Assets/Art/Plot/plot_") +
                 std::to_string(i) + (i % 8 == 0 ? "_lock.png" : ".png"),
             bed ? lumenkite::SceneNodeType::TowerBed : lumenkite::SceneNodeType::Plot,
             static_cast<float>(i % 40) * 29.7f - 594.0f,
             static_cast<float>(i / 40) * 38.4f - 960.0f, 96.0f, 64.5f, bed && i % 8 == 0});
    }
    return level;
}

// Built on the first call and kept until the program ends, so every benchmark reads the same
// object and may hold references to it.
const LevelData& level() {
    static const LevelData value = largeLevel();
    return value;
}

// Serialize returns an optional that is dereferenced unchecked, so the level must serialize
// successfully. The text serves both as the parsers' input and as the byte count for all four
// benchmarks.
const std::string& levelText() {
    static const std::string text = *lumenkite::Tools::Serialize(level());
    return text;
}

// The nlohmann document of a reflected value, walked from its field descriptions.
nlohmann::ordered_json toDocument(const lk::TypeDesc& type, const void* src) {
    using lk::ValueKind;
    // The casts trust the description: src must point at a live value of exactly the type that the
    // kind names. Lists and records recurse, and the other handled kinds end the walk.
    switch (type.kind) {
    case ValueKind::Bool:
        return *static_cast<const bool*>(src);
    case ValueKind::Int32:
        return *static_cast<const std::int32_t*>(src);
    case ValueKind::Enum:
        return *static_cast<const std::int32_t*>(src); // the level's one enumeration is 32-bit
    case ValueKind::Float:
        return *static_cast<const float*>(src);
    case ValueKind::String:
        return *static_cast<const std::string*>(src);
    case ValueKind::OptionalString: {
        const auto& s = *static_cast<const std::optional<std::string>*>(src);
        // An empty optional becomes JSON null, which keeps it distinct from an empty string.
        return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
    }
    case ValueKind::List: {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        const std::size_t n = type.list.size(src);
        const lk::TypeDesc& element = type.element();
        for (std::size_t i = 0; i < n; ++i) {
            // The list accessor takes a non-const pointer, hence the cast; the element is only
            // read.
            array.push_back(toDocument(element, type.list.at(const_cast<void*>(src), i)));
        }
        return array;
    }
    case ValueKind::Record: {
        // An ordered_json object keeps insertion order, so members come out in the order of the
        // field descriptions; plain nlohmann::json would sort them by key.
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const lk::FieldDesc& f : type.record().fields) {
            object[f.name] = toDocument(f.type(), f.in(src));
        }
        return object;
    }
    // A field of a new kind would become null here without any error, so it needs its own case for
    // the two documents to stay equal.
    default:
        return nullptr; // kinds the level does not use
    }
}

void BM_ToolsSerialize(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<std::string> text = lumenkite::Tools::Serialize(level());
        benchmark::DoNotOptimize(text);
    }
    // Throughput is based on the size of the Tools text, here and in the nlohmann counterpart, so
    // the two rates share one scale.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * levelText().size()));
}
BENCHMARK(BM_ToolsSerialize)->Unit(benchmark::kMillisecond);

void BM_NlohmannBuildAndDump(benchmark::State& state) {
    for (auto _ : state) {
        // The document is rebuilt in every iteration, so the time covers the reflection walk as
        // well as the dump.
        std::string text = toDocument(lk::typeOf<LevelData>(), &level()).dump();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * levelText().size()));
}
BENCHMARK(BM_NlohmannBuildAndDump)->Unit(benchmark::kMillisecond);

void BM_ToolsDeserialization(benchmark::State& state) {
    // Fetching the text before the loop keeps its one-time serialization out of the timing.
    const std::string& text = levelText();
    for (auto _ : state) {
        // This goes all the way to a filled LevelData, so it includes allocating the level's
        // vectors and strings.
        std::optional<LevelData> read = lumenkite::Tools::Deserialization<LevelData>(text);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ToolsDeserialization)->Unit(benchmark::kMillisecond);

// Parsing into the document only; filling a LevelData from it would come on top.
void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = levelText();
    for (auto _ : state) {
        // Uses the default json type, whose objects are sorted maps, rather than the ordered one
        // used for writing. Malformed text would throw here.
        nlohmann::json document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

} // namespace
