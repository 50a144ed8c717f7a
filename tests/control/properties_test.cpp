// The published property list and the values of a new control.
#include "vcl/properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/nestora.h"
#include "control_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Checks the control through its class's property records: which names are published and in what
// order, what text a new control gives for them, and which values count as stored in a form. The
// tests that need a control take the in-memory namespace first and make the control after it. The
// last test follows one reference property through the life of the object it points to.
class ControlProperties : public ControlTest {};

TEST_F(ControlProperties, PublishesEightyOwnOnesFirstInTheirOrder) {
  Strings names;
  for (const TPropInfo* p : TNestora::StaticClass().Properties()) names.push_back(p->Name());
  // Asserted rather than expected, because the slice below reaches begin() + 30 and would run past
  // the end of a shorter list.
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
  // The 21 own names fill positions 9 to 29: nine published names come before them, and 30 is the
  // first position after them. A property published ahead of this block shifts both offsets and
  // the index checked next.
  EXPECT_EQ(Strings(names.begin() + 9, names.begin() + 30), own);
  // Then the tree view's, ending with the hints; the base view's sort mode,
  // image list and items stay hidden.
  EXPECT_EQ(names[30], "ShowButtons");
  EXPECT_EQ(names.back(), "ShowHint");
  for (const char* hidden : {"Images", "Items", "SortType"}) {
    EXPECT_EQ(TNestora::StaticClass().FindProperty(hidden), nullptr) << hidden;
  }
}

TEST_F(ControlProperties, ANewControlHoldsItsInitialValues) {
  UseMemoryNamespace();
  TNestora* tree = NewControl();
  // Values are compared as text, so sets and enumerations appear by name, as in [TF_FOLDERS] or
  // so_Name, while an unset event or reference reads as the empty string.
  struct Row {
    const char* property;
    const char* text;
  } rows[] = {
      {"About", "False"},
      {"ShowVirtualFolders", "True"},
      {"ShowSharedOverlay", "True"},
      {"ShowLinkOverlay", "True"},
      {"RootUsePIDL", "True"},
      {"RootPIDL", "PIDL_DESKTOP"},
      {"RootDir", "C:\\"},
      {"Options", "[TF_FOLDERS]"},
      {"Path", ""},
      {"UpdAuto", "True"},
      {"UpdAutoRec", "False"},
      {"ShowIcons", "True"},
      {"FileMask", "*.*"},
      {"FileMaskUse", "False"},
      {"FileSortType", "so_Name"},
      {"FileSortOrder", "so_Ascending"},
      {"OnFileAdd", ""},
      {"PopupMenuMode", "pmm_System"},
      {"PopupMenu", ""},
      {"ShowMessages", "True"},
      {"OnPopupMenu", ""},
      {"Width", "170"},
      {"Height", "270"},
      {"HideSelection", "False"},
      {"TabStop", "True"},
      {"Color", "clWindow"},
  };
  for (const Row& r : rows) EXPECT_EQ(GetPropText(*tree, r.property), r.text) << r.property;
  EXPECT_EQ(tree->Items()->Count(), 0);  // nothing is built yet
}

// Own values have no defaults: each is written with the form, except About,
// and except what is empty or unset. The shown base values are at their
// declared defaults on a new control.
TEST_F(ControlProperties, WhatAFormDescriptionStores) {
  UseMemoryNamespace();
  TNestora* tree = NewControl();
  const TClassInfo& cls = TNestora::StaticClass();
  // The result of FindProperty is used at once, so a name listed here has to be a published one.
  for (const char* name :
       {"ShowVirtualFolders", "ShowSharedOverlay", "ShowLinkOverlay", "RootUsePIDL", "RootPIDL",
        "RootDir", "Options", "UpdAuto", "UpdAutoRec", "ShowIcons", "FileMask", "FileMaskUse",
        "FileSortType", "FileSortOrder", "PopupMenuMode", "ShowMessages"}) {
    EXPECT_TRUE(cls.FindProperty(name)->IsStored(*tree)) << name;
  }
  for (const char* name : {"About", "Path", "OnFileAdd", "PopupMenu", "OnPopupMenu"}) {
    EXPECT_FALSE(cls.FindProperty(name)->IsStored(*tree)) << name;
  }
  // About stays out of the form after an assignment too, so its absence above does not hang on its
  // initial False.
  SetPropText(*tree, "About", "True");
  EXPECT_FALSE(cls.FindProperty("About")->IsStored(*tree));
  // HideSelection shows the rule: a new control reads False for it, that is its declared default,
  // and so nothing is written.
  for (const char* name :
       {"ShowButtons", "BorderStyle", "DragCursor", "ShowLines", "ShowRoot", "ReadOnly",
        "RightClickSelect", "DragMode", "HideSelection", "Align", "Enabled", "Color", "ParentColor",
        "ParentCtl3D", "TabStop", "Visible", "ParentFont", "ParentShowHint"}) {
    EXPECT_FALSE(cls.FindProperty(name)->IsStored(*tree)) << name;
  }
}

TEST_F(ControlProperties, TheControlsOwnMenuReferenceNeverDangles) {
  UseMemoryNamespace();
  TNestora* tree = NewControl();
  // The menu has no owner, so the test frees it itself below. The control only refers to it.
  auto* menu = new TPopupMenu(nullptr);
  SetPropValue(*tree, "PopupMenu", static_cast<TComponent*>(menu));
  EXPECT_EQ(tree->PopupMenu(), menu);
  EXPECT_EQ(tree->TControl::PopupMenu(), nullptr);  // apart from the base control's
  TComponent::Free(menu);
  // Nothing in the test resets the property, so a null here means the control dropped its
  // reference when the menu was freed.
  EXPECT_EQ(tree->PopupMenu(), nullptr);
}

}  // namespace
