// Components for the form description tests: a windowed box with a
// property of every kind, whose setters note the states they ran in, and
// a form class with handlers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/properties.h"

enum TShape { shSquare, shRound, shStar };
VCL_ENUM(TShape, "shSquare", "shRound", "shStar")
enum TFlag { flBold, flQuiet, flFast };
using TFlags = TSet<TFlag>;
VCL_ENUM(TFlag, "flBold", "flQuiet", "flFast")
VCL_SET(TFlags, TFlag)

class TBox : public TWinControl {
  VCL_CLASS(TBox)
 public:
  using TWinControl::TWinControl;
  ~TBox() override;

  TShape Shape() const { return FShape; }
  void SetShape(TShape value);
  TFlags Flags() const { return FFlags; }
  void SetFlags(TFlags value) { FFlags = value; }
  const TStringList& Lines() const { return FLines; }
  void SetLines(const TStringList& value) { FLines = value; }
  TBox* Partner() const { return FPartner; }
  void SetPartner(TBox* value);
  int Count() const { return FCount; }
  void SetCount(int value) { FCount = value; }
  bool Active() const { return FActive; }
  void SetActive(bool value) { FActive = value; }
  const std::string& Secret() const { return FSecret; }
  void SetSecret(const std::string& value) { FSecret = value; }

  // "Shape:LR" for a setter run with csLoading and csReading set.
  std::vector<std::string> log;
  int loaded = 0;
  TComponentState stateAtLoaded;
  static std::vector<std::string>* loadOrder;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TShape FShape = shSquare;
  TFlags FFlags;
  TStringList FLines;
  TBox* FPartner = nullptr;
  int FCount = 0;
  bool FActive = false;
  std::string FSecret;
};

class TTestForm : public TForm {
  VCL_CLASS(TTestForm)
 public:
  using TForm::TForm;
  void BoxClick(TObject* sender) { clicks.push_back(sender); }
  void FormShow(TObject*) { ++shows; }
  void KeyHandler(TObject*, char&) {}

  std::vector<TObject*> clicks;
  int shows = 0;
  int loaded = 0;

 protected:
  void Loaded() override;
};

// Registers the classes above once.
void RegisterTestClasses();

// A test form on the headless back end, the classes above registered.
class TestFormTest : public ::testing::Test {
 protected:
  void SetUp() override;

  std::unique_ptr<TTestForm> form;
};
