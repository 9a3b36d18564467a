// Table loading speed.
//
//  BM_LoadShippedTables      the fourteen shipped tables read and parsed, as at start-up (aim: well under 50 ms)
//  BM_SplitLinesAndColumns   a large generated StoryDialog file only cut into lines and columns: the baseline
//  BM_ParseStoryDialog       the same bytes parsed into rows; "vs_split" is its speed over the baseline's (aim: >= 0.25)
#include "data/DRStoryDialog.h"
#include "data/DataTables.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

// A StoryDialog file shaped like the shipped one: Chinese lines, a few choices,
// pictures now and then, about 8 MB.
const std::string& GeneratedDialog() {
    static const std::string text = [] {
        static const char* kNames[] = {"旁白", "我", "蓝汐", "白诗音", "小零", "温导师", "？？？"};
        static const char* kWords[] = {"星辉", "魔法", "学院", "今天", "的", "我们", "图书馆", "钟楼", "，", "。", "……", "学姐",
                                       "真的", "不过", "火魔力", "湖边", "晚霞", "一起", "练习", "吧", "呢", "！"};
        static const char* kPictures[] = {"bg_classroom", "bg_lake_sunset", "por_lanxi_smile", "por_shiyin_cold", "null"};
        std::mt19937 rng(7u);
        std::string s = "# 剧情对话表 StoryDialog\n#\tId\t备注\tRoleName\tContent\tNextRule\tNextId\tAtlasName\tBgAssetName\t"
                        "LeftRoleSpriteName\tMidRoleSpriteName\tRightRoleSpriteName\tOnEnd\n";
        int id = 1000000000;
        while (s.size() < (8u << 20)) {
            ++id;
            s += "\t" + std::to_string(id) + "\t\t" + kNames[rng() % 7] + "\t";
            const int words = 8 + static_cast<int>(rng() % 16);
            for (int w = 0; w < words; ++w) s += kWords[rng() % 22];
            s += "\t";
            if (rng() % 20 == 0) s += "好的|" + std::to_string(id + 1) + ",再想想|" + std::to_string(id + 2);
            s += "\t" + std::to_string(rng() % 30 == 0 ? 0 : id + 1) + "\t\t";
            s += rng() % 8 == 0 ? kPictures[rng() % 2] : "";
            for (int p = 0; p < 3; ++p) s += std::string("\t") + (rng() % 6 == 0 ? kPictures[2 + rng() % 3] : "");
            s += rng() % 50 == 0 ? "\tAddLove\n" : "\t\n";
        }
        return s;
    }();
    return text;
}

// Lines (LF, CR or CR LF; comments and empty lines skipped) cut at every TAB: the least
// any parser of this format has to do.
std::size_t SplitOnly(std::string_view data) {
    std::size_t columns = 0, pos = 0;
    const std::size_t n = data.size();
    while (pos < n) {
        const char* lf = static_cast<const char*>(std::memchr(data.data() + pos, '\n', n - pos));
        std::size_t eol = lf ? static_cast<std::size_t>(lf - data.data()) : n;
        if (eol > pos && data[eol - 1] == '\r') --eol;
        const std::string_view line = data.substr(pos, eol - pos);
        pos = lf ? static_cast<std::size_t>(lf - data.data()) + 1 : n;
        if (line.empty() || line[0] == '#') continue;
        std::string_view cols[16];
        std::size_t c = 0, start = 0;
        while (c < 16) {
            const std::size_t tab = line.find('\t', start);
            cols[c++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        benchmark::DoNotOptimize(cols);
        columns += c;
    }
    return columns;
}

// Seconds of one SplitOnly pass over the generated file, measured once.
double SplitSeconds() {
    static const double seconds = [] {
        const std::string& text = GeneratedDialog();
        SplitOnly(text);  // warm
        const auto start = std::chrono::steady_clock::now();
        constexpr int kPasses = 20;
        for (int i = 0; i < kPasses; ++i) benchmark::DoNotOptimize(SplitOnly(text));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPasses;
    }();
    return seconds;
}

void BM_LoadShippedTables(benchmark::State& state) {
    hs::Log::SetConsole(false);
    hs::ResourceLoader loader(hs::ResourceLoader::FindContentRoot());
    std::size_t rows = 0;
    for (auto _ : state) {
        hs::EventBus bus;
        hs::DataTableStore store(loader, bus);
        hs::RegisterDataRowTypes(store);
        rows = 0;
        for (std::string_view name : hs::DataTableNames) {
            hs::DataTableBase* table = store.CreateDataTable("DR" + std::string(name), {});
            std::string error;
            if (!store.ReadDataNow(*table, hs::DataTableAssetName(name), error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            rows += static_cast<std::size_t>(table->Count());
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond);

void BM_SplitLinesAndColumns(benchmark::State& state) {
    const std::string& text = GeneratedDialog();
    for (auto _ : state) benchmark::DoNotOptimize(SplitOnly(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitLinesAndColumns)->Unit(benchmark::kMillisecond);

void BM_ParseStoryDialog(benchmark::State& state) {
    hs::Log::SetConsole(false);
    const std::string& text = GeneratedDialog();
    const double split = SplitSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hs::DataTable<hs::DRStoryDialog> table("DRStoryDialog", "");
        std::string error;
        if (!table.ParseData(text, hs::DataForm::Text, "generated", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(table.Count());
    }
    const double parse = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Split time per pass over parse time per pass: 1.0 would be as fast as the split alone.
    state.counters["vs_split"] = split / parse;
}
BENCHMARK(BM_ParseStoryDialog)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
