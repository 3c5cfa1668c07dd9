// Every seed and every input a fuzzer once tripped over, run through the
// same property checks as the fuzz targets, in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "support/run_program.h"

namespace {

struct FuzzTarget {
  const char* name;
  // Returns an empty string when the property holds, otherwise the account that the test prints.
  std::string (*check)(std::string_view input);
};

// Each name doubles as a directory under the test data and, up to its first underscore, as the
// test's name.
const FuzzTarget kTargets[] = {
    {"quote_fuzz", CheckQuoteInput},       {"config_fuzz", CheckConfigInput},   {"record_fuzz", CheckRecordInput},
    {"settings_fuzz", CheckSettingsInput}, {"options_fuzz", CheckOptionsInput}, {"utf8_fuzz", CheckUtf8Input},
    {"log_fuzz", CheckLogInput},
};

// With the error code passed in, a directory that can't be opened gives an empty list instead of
// an exception. Subdirectories are not searched.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  // Directory iteration has no specified order, so sorting keeps runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FuzzTarget.
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

class KeptInputsTest : public testing::TestWithParam<FuzzTarget> {};

TEST_P(KeptInputsTest, SeedsHoldTheProperty) {
  std::vector<std::string> seeds = FilesIn(TestDataPath(std::string("fuzz/") + GetParam().name));
  // Without this, a missing corpus would pass with nothing checked.
  EXPECT_FALSE(seeds.empty()) << "no seed corpus found for " << GetParam().name;
  for (const std::string& path : seeds) EXPECT_EQ(GetParam().check(ReadFileBytes(path)), "") << path;
}

TEST_P(KeptInputsTest, RegressionsHoldTheProperty) {
  // No files is fine here, as a target may have no kept regressions.
  for (const std::string& path : FilesIn(TestDataPath(std::string("fuzz/regressions/") + GetParam().name))) {
    EXPECT_EQ(GetParam().check(ReadFileBytes(path)), "") << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, KeptInputsTest, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& target) {
                           std::string name = target.param.name;
                           // "quote_fuzz" becomes "quote". GoogleTest needs unique names, so no
                           // two targets may share the part before the underscore.
                           return name.substr(0, name.find('_'));
                         });

}  // namespace
