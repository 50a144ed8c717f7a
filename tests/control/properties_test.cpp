#include "vcl/properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/nestora.h"
#include "control_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class ControlProperties : public ControlTest {};

TEST_F(ControlProperties, PublishesEightyOwnOnesFirstInTheirOrder) {
  Strings names;
  for (const TPropInfo* p : TNestora::StaticClass().Properties()) names.push_back(p->Name());
  ASSERT_EQ(names.size(), 80u);
  const Strings own{"About",
                    "ShowVirtualFolders",
                    "ShowSharedOverlay",
                    "ShowLinkOverlay",
                    "RootUsePIDL",
                    "RootPIDL",
                    "RootDir",
                    "Options",
                    "Path",
                    "UpdAuto",
                    "UpdAutoRec",
                    "ShowIcons",
                    "FileMask",
                    "FileMaskUse",
                    "FileSortType",
                    "FileSortOrder",
                    "OnFileAdd",
                    "PopupMenuMode",
                    "PopupMenu",
                    "ShowMessages",
                    "OnPopupMenu"};
  EXPECT_EQ(Strings(names.begin() + 9, names.begin() + 9 + 21), own);
}

}  // namespace
