// Micro benchmarks of the quote file's fingerprint: the CRC in memory,
// byte by byte and eight bytes at a time, and FingerprintFile on a file
// in the page cache.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "fingerprint/crc32.h"
#include "fingerprint/fingerprint.h"

namespace {

// The CRC benchmarks work on a block in memory; the file benchmark's rate is computed from
// kFileBytes, which has to stay the size MakeFile writes.
constexpr std::size_t kBlockBytes = 1024 * 1024;
constexpr std::size_t kFileBytes = 32 * 1024 * 1024;

std::string PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // The i >> 7 term keeps the bytes from repeating every 256: byte 0 is 0, but byte 256 is 0 + 2 =
  // 2.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + (i >> 7)) & 0xFF);
  return bytes;
}

void BM_UpdateCrcBytewise(benchmark::State& state) {
  const std::string data = PatternBytes(kBlockBytes);
  for (auto _ : state) {
    std::uint32_t crc = 0;
    for (char c : data) crc = UpdateCrc(crc, static_cast<unsigned char>(c));
    // Without this the compiler could drop the whole loop, as nothing else reads crc.
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_UpdateCrcBytewise);

void BM_UpdateCrcBlock(benchmark::State& state) {
  const std::string data = PatternBytes(kBlockBytes);
  for (auto _ : state) benchmark::DoNotOptimize(UpdateCrcBlock(0, data));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_UpdateCrcBlock);

std::string filePath;  // made by main, removed after the run

void BM_FingerprintFile(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FingerprintFile(filePath));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_FingerprintFile)->Unit(benchmark::kMillisecond);

bool MakeFile() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp ? tmp : "/tmp") + "/fingerprint-bench-XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  // Set as soon as the file exists, before it is filled, so main removes it even when the write
  // fails.
  filePath = pattern;
  const std::string data = PatternBytes(kFileBytes);
  bool ok = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  return ::close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken its own flags out of argv; what is left is an error, caught before there
  // is a file to remove.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bool made = MakeFile();
  // The file has to exist before this call, since BM_FingerprintFile reads its path from the
  // global filePath.
  if (made) benchmark::RunSpecifiedBenchmarks();
  if (!filePath.empty()) ::unlink(filePath.c_str());
  benchmark::Shutdown();
  return made ? 0 : 1;
}
