#include <gtest/gtest.h>

#include "control/nestora.h"
#include "control_fixture.h"
#include "shell/item_id_list.h"

namespace {

class RootTest : public ControlTest {};

TEST_F(RootTest, ARunTimeControlBuildsTheDesktopWhenItsWindowIsMade) {
  UseMemoryNamespace();
  TNestora* tree = NewControl();
  EXPECT_EQ(tree->Items()->Count(), 0);
  tree->HandleNeeded();
  ASSERT_EQ(tree->Items()->TopLevelCount(), 1);
  TShellNode* root = Root(tree);
  EXPECT_EQ(root->Text(), "Desktop");
  EXPECT_TRUE(root->HasChildren());
  EXPECT_TRUE(root->Selected());
  EXPECT_EQ(GetPIDLLevel(root->NodeInfo.AbsolutePidl), 0);
}

}  // namespace
