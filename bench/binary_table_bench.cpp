// Reading a 50 MB binary table of AI_level records against its limit, a memcpy of the same
// bytes. Both report bytes per second over the table's size; the ratio of the two is the cost
// of turning bytes into records and freeing them (fields walked, bounds and UTF-8 checked, the
// lists' views written into the table's store).
//
// The table: about 50 MB of records with an id and six lists of three to five names each,
// written by the table writer.

#include "tables/AI_level.h"
#include "tables/BeanList.h"
#include "tables/BeanWriter.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace TableTool = lumenkite::TableTool;

constexpr std::size_t kTableBytes = 50u * 1000u * 1000u;

const std::shared_ptr<const std::string>& table() {
    static const std::shared_ptr<const std::string> bytes = [] {
        std::vector<TableTool::AI_level> records;
        std::size_t size = 4;
        for (std::int32_t id = 1; size < kTableBytes; ++id) {
            TableTool::AI_level level;
            level.Id = id;
            lk::TextList* lists[] = {&level.Low, &level.Middle, &level.High,
                                     &level.T1,  &level.T2,     &level.T3};
            for (std::size_t l = 0; l < std::size(lists); ++l) {
                const int count = 3 + (id + static_cast<int>(l)) % 3;
                std::vector<std::string> names;
                for (int n = 0; n < count; ++n) {
                    names.push_back("skill_" + std::to_string((id * 7 + n) % 10000));
                }
                size += 2;
                for (const std::string& name : names) {
                    size += 2 + name.size();
                }
                *lists[l] = lk::TextList(names);
            }
            size += 2 + 4;
            records.push_back(std::move(level));
        }
        return std::make_shared<const std::string>(TableTool::encodeBeanTable(records));
    }();
    return bytes;
}

void BM_ReadAI_levelTable(benchmark::State& state) {
    const auto& raws = table();
    std::size_t records = 0;
    for (auto _ : state) {
        // As a table model reads: the records refer to the store, and both go at the end.
        TableTool::BeanStore store(raws);
        std::vector<TableTool::AI_level> beans;
        TableTool::readBeanList(store, beans);
        records = beans.size();
        benchmark::DoNotOptimize(beans.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raws->size()));
    state.counters["records"] = static_cast<double>(records);
    state.counters["MB"] = static_cast<double>(raws->size()) / 1e6;
}
BENCHMARK(BM_ReadAI_levelTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyTable(benchmark::State& state) {
    const auto& raws = table();
    std::vector<char> copy(raws->size());
    for (auto _ : state) {
        std::memcpy(copy.data(), raws->data(), raws->size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raws->size()));
    state.counters["MB"] = static_cast<double>(raws->size()) / 1e6;
}
BENCHMARK(BM_MemcpyTable)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
