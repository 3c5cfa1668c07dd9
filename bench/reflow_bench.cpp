// Micro benchmarks of the quoting engine in memory: message bytes per
// second through the reader, the re-flow and a style, with no process,
// screen or file around them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "config/config.h"
#include "message_generator.h"
#include "platform/files.h"
#include "quote/output/quote_job.h"
#include "quote/output/test_run.h"
#include "quote/styles/style_table.h"

namespace {

constexpr std::size_t kMessageBytes = 4 * 1024 * 1024;

void BM_QuoteMessage(benchmark::State& state, BodyShape shape, char style, QuoteEngine engine) {
  ResetTestConfiguration();
  const std::string message = GenerateMessageText({shape, kMessageBytes, 7});
  std::size_t quoteBytes = 0;
  for (auto _ : state) {
    TextReader reader = TextReaderOnBytes(message, FileRole::kMessage);
    std::string quote = QuoteMessageToString(TestRun(), reader, style, {}, engine);
    quoteBytes = quote.size();
    benchmark::DoNotOptimize(quote.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * message.size()));
  state.counters["quote_MiB"] = static_cast<double>(quoteBytes) / (1024 * 1024);
}

// Style A without a configuration writes only the re-flowed lines, so it
// shows the re-flow alone; style 1 adds a framed style's work. The
// in-place engine serves the classic quote; the general one, beside it,
// serves the options.
constexpr QuoteEngine kInPlace = QuoteEngine::kInPlace;
constexpr QuoteEngine kGeneral = QuoteEngine::kGeneral;
BENCHMARK_CAPTURE(BM_QuoteMessage, editor_lines / style_A, BodyShape::kEditorLines, 'A', kInPlace)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, editor_lines / style_1, BodyShape::kEditorLines, '1', kInPlace)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, editor_lines / style_7, BodyShape::kEditorLines, '7', kInPlace)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, one_line / style_A, BodyShape::kOneLine, 'A', kInPlace)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, one_word / style_A, BodyShape::kOneWord, 'A', kInPlace)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, wide_lines / style_A, BodyShape::kWideLines, 'A', kInPlace)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, long_lines / style_A, BodyShape::kLongLines, 'A', kInPlace)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, general / editor_lines / style_A, BodyShape::kEditorLines, 'A', kGeneral)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, general / editor_lines / style_1, BodyShape::kEditorLines, '1', kGeneral)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, general / one_line / style_A, BodyShape::kOneLine, 'A', kGeneral)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuoteMessage, general / long_lines / style_A, BodyShape::kLongLines, 'A', kGeneral)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The quote is collected in one growing string; keeping freed memory in
  // the heap stops every iteration from faulting its pages in anew, which
  // would measure the kernel rather than the engine.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
