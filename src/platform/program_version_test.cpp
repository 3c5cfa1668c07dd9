#include "platform/program_version.h"

#include <gtest/gtest.h>

// The GNU form: the name, the package and the version alone on the first line, LF ends, and
// nothing after the warranty line.
TEST(ProgramVersionTest, VersionTextIsTheGnuForm) {
  std::string text = VersionText("cp437term");
  EXPECT_EQ(text.rfind("cp437term (CiteMaker) " CITEMAKR_VERSION "\n", 0), 0u) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::string last = "There is NO WARRANTY, to the extent permitted by law.\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST(ProgramVersionTest, BugReportLineNamesTheMaintainersAddress) {
  EXPECT_EQ(BugReportLine(), "Report bugs to: " CITEMAKR_BUG_ADDRESS "\n");
}
