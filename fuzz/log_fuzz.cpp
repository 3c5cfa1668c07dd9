// libFuzzer entry: CheckLogInput on every input; a failed property aborts
// the run so the fuzzer keeps the input.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string failure = CheckLogInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    failure = "log_fuzz: " + failure + "\n";
    ssize_t ignored = ::write(STDERR_FILENO, failure.data(), failure.size());
    (void)ignored;
    std::abort();
  }
  return 0;
}
