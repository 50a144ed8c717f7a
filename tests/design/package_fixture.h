// The built package as the designer meets it. TRawPackage opens the file
// with dlopen and finds its entry points by name, as the loader does, so a
// test can take the loader's steps one by one. LoadedPackageTest loads it
// through the loader on the headless back end, with a form to place
// controls on; at the end the form and the package go and the shell
// allocator must hold as many blocks as before.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shellapi/shell.h"
#include "vcl/design_intf.h"
#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/packages.h"
#include "vcl/resources.h"

// The package file built with the tests.
std::string PackageFile();

class TRawPackage {
 public:
  explicit TRawPackage(const std::string& fileName);
  ~TRawPackage();
  TRawPackage(const TRawPackage&) = delete;
  TRawPackage& operator=(const TRawPackage&) = delete;

  // The address of an exported name; nullptr when it has none.
  void* Symbol(const char* name) const;
  // Calls an exported routine without arguments.
  void Call(const char* name) const;
  HINSTANCE Instance() const { return FInstance; }
  // dlclose; the library's exit runs if nothing else holds it.
  void Close();

 private:
  void* FHandle;
  HINSTANCE FInstance;
};

// Counts what editors tell the designer.
class TCountingDesigner : public TFormDesigner {
 public:
  void Modified() override { ++ModifiedCount; }
  int ModifiedCount = 0;
};

class LoadedPackageTest : public ::testing::Test {
 protected:
  LoadedPackageTest();
  ~LoadedPackageTest() override;

  // A TNestora made from the palette's class, placed on the form.
  TComponent* PlaceNestora(const std::string& name);
  // The inspector's row of the property for the selection; nullptr when
  // the row is not shown.
  std::unique_ptr<TPropertyEditor> Row(const std::vector<TComponent*>& selection,
                                       const std::string& property);

  THeadless& ui;
  std::size_t liveBlocks;
  std::unique_ptr<TPackage> package;
  TForm* form;
  TCountingDesigner designer;
};
