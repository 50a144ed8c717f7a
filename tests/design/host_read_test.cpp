// A form designed with the package's TNestora is read by a program that
// links the control itself, as the test utility does, once the package is
// gone.
#include <gtest/gtest.h>

#include <string>

#include "control/nestora.h"
#include "fixture_drive.h"
#include "package_fixture.h"
#include "vcl/form_reader.h"
#include "vcl/form_writer.h"

namespace {

TEST(HostReadTest, AProgramReadsTheDesignedFormWithItsOwnControl) {
  InstallHeadless();
  // Taken before any control exists and compared at the very end, so shell memory left over by
  // either the package's control or the program's own one is noticed.
  const std::size_t liveBlocks = ShellMallocLiveBlocks();
  fixture_drive::Reset();
  fixture_drive::MakeDir("Projects/alpha");
  fixture_drive::MakeFile("Projects/notes.txt");

  std::string text;
  {
    // The package lives only in this inner block. The form has to be freed before the block ends,
    // because the code of its TNestora is in the package; the text is a plain string and outlives
    // both.
    auto package = TPackage::Load(PackageFile());
    auto* form = new TForm(nullptr);
    form->SetName("Form1");
    form->SetDesigning(true);
    TComponent* designed = FindClass("TNestora").Creator()(form);
    designed->SetName("Nestora1");
    dynamic_cast<TControl&>(*designed).SetParent(form);
    SetPropText(*designed, "RootUsePIDL", "False");
    SetPropText(*designed, "RootDir", "C:\\Projects");
    SetPropText(*designed, "Options", "[TF_FOLDERS,TF_NONFOLDERS]");
    SetPropValue(*designed, "About", true);
    text = WriteComponentText(*form);
    TComponent::Free(form);
  }
  ASSERT_EQ(GetClass("TNestora"), nullptr) << "the package's class went with it";
  EXPECT_EQ(text.find("About"), std::string::npos) << text;

  // Registered only after the package's class is gone, so the name TNestora in the text can now
  // lead only to the program's own class.
  RegisterClass(TNestora::StaticClass());
  TComponent* read = CreateComponentFromText(text, nullptr);
  auto* tree = dynamic_cast<TNestora*>(read->FindComponent("Nestora1"));
  ASSERT_NE(tree, nullptr) << "the program's own TNestora";
  EXPECT_FALSE(tree->RootUsePIDL());
  EXPECT_EQ(tree->RootDir(), "C:\\Projects");
  EXPECT_EQ(tree->Options(), (TVisOptions{TF_FOLDERS, TF_NONFOLDERS}));
  EXPECT_FALSE(tree->About());
  ASSERT_NE(tree->Items()->GetFirstNode(), nullptr);
  EXPECT_EQ(tree->Items()->GetFirstNode()->Text(), "Projects");
  // The folder alpha and the file notes.txt made above.
  EXPECT_EQ(tree->Items()->GetFirstNode()->Count(), 2);
  EXPECT_EQ(WriteComponentText(*read), text);
  TComponent::Free(read);
  // Undoes the registration so that later tests in this process do not find the class.
  UnRegisterClass(TNestora::StaticClass());
  EXPECT_EQ(ShellMallocLiveBlocks(), liveBlocks);
}

}  // namespace
