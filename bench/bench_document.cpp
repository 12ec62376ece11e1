// Saving and opening a large workbench document: 100,000 patterns with their numbered text
// (about 1.8 MB) and a full hit list, written to and read from a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/workbench/document.h"

namespace {

plimora::Document LargeDocument() {
  plimora::Document doc;
  doc.OnNewDocument(plimora::PrintSettings{});
  constexpr int kPatterns = 100000;
  doc.m_patterns.reserve(kPatterns);
  for (int i = 0; i < kPatterns; ++i) {
    const int n = (i * 7919) % 1000;
    doc.m_patterns.push_back({n / 100, n / 10 % 10, n % 10});
  }
  doc.m_hitList.assign(kPatterns, plimora::HIT_NONE);
  doc.m_hitList[123] = plimora::HIT_STRAIGHT;
  doc.m_strResultText = "\r\n<ストレート>\r\n00124:   [ 123 ]\r\n";
  doc.RefreshPatternText();
  return doc;
}

std::string TempPath() {
  return (std::filesystem::temp_directory_path() /
          ("plimora_bench_" + std::to_string(::getpid()) + ".plm"))
      .string();
}

void BM_SerializeDocument(benchmark::State& state) {
  const plimora::Document doc = LargeDocument();
  for (auto _ : state) benchmark::DoNotOptimize(doc.Serialize());
}
BENCHMARK(BM_SerializeDocument)->Unit(benchmark::kMillisecond);

void BM_DeserializeDocument(benchmark::State& state) {
  const std::vector<uint8_t> bytes = LargeDocument().Serialize();
  for (auto _ : state) {
    plimora::Document doc;
    doc.Deserialize(bytes);
    benchmark::DoNotOptimize(doc.m_patterns.data());
  }
}
BENCHMARK(BM_DeserializeDocument)->Unit(benchmark::kMillisecond);

// The user's "上書き保存" then "開く": atomic write (with its flush to disk) and a full read.
void BM_SaveAndLoadDocument(benchmark::State& state) {
  const plimora::Document doc = LargeDocument();
  const std::string path = TempPath();
  for (auto _ : state) {
    doc.SaveFile(path);
    plimora::Document loaded;
    loaded.LoadFile(path);
    benchmark::DoNotOptimize(loaded.m_patterns.data());
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAndLoadDocument)->Unit(benchmark::kMillisecond);

}  // namespace
