// Range.Clear takes the links anchored in its cells with it; links elsewhere stay.

#include <gtest/gtest.h>

#include "fixture.h"
#include "host/hyperlinks.h"

namespace host::testing {
namespace {

class ClearHyperlinksTest : public HostTest {};

TEST_F(ClearHyperlinksTest, ClearDropsTheLinksOfItsCellsOnly) {
    Sheet().Hyperlinks().Add(R("E2"), "", "'Sheet1'!A1", std::nullopt, "in");
    Sheet().Hyperlinks().Add(R("E3"), "", "'Sheet1'!A1", std::nullopt, "in too");
    Sheet().Hyperlinks().Add(R("F2"), "", "'Sheet1'!B1", std::nullopt, "outside");

    R("D:E").Clear();

    ASSERT_EQ(Sheet().Hyperlinks().Count(), 1);
    EXPECT_EQ(Sheet().Hyperlinks().Item(1).Range().Address(), "$F$2");
    EXPECT_TRUE(R("E2").Value().IsEmpty());
}

}  // namespace
}  // namespace host::testing
