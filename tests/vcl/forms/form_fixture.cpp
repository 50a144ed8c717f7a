/*
 * Gives the test components their class descriptions and records what a form read does to them.
 * Setters and Loaded note states, counts and order, which the tests compare afterwards.
 */
#include "form_fixture.h"

#include "vcl/headless.h"

// Null turns recording off. Boxes and forms share this pointer, so whoever sets it must reset it
// before the vector goes away.
std::vector<std::string>* TBox::loadOrder = nullptr;

namespace {

std::string StateLetters(TComponentState s) {
  std::string letters;
  if (s.Contains(csLoading)) letters += "L";
  if (s.Contains(csReading)) letters += "R";
  return letters;
}

}  // namespace

const TClassInfo& TBox::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TBox>("TBox", &TWinControl::StaticClass(), [](auto& b) {
        for (const char* name : {"Align", "Caption", "Font", "ParentFont", "PopupMenu", "TabOrder",
                                 "OnClick", "OnKeyPress"}) {
          b.Publish(name);
        }
        b.Property("Shape", &TBox::Shape, &TBox::SetShape).Default(shSquare);
        b.Property("Flags", &TBox::Flags, &TBox::SetFlags).Default(TFlags{});
        b.Property("Lines", &TBox::Lines, &TBox::SetLines);
        b.Property("Partner", &TBox::Partner, &TBox::SetPartner);
        b.Property("Count", &TBox::Count, &TBox::SetCount).Default(0);
        b.Property("Active", &TBox::Active, &TBox::SetActive);
        b.Property("Secret", &TBox::Secret, &TBox::SetSecret).Stored(false);
      });
  return info;
}

// Called here because virtual calls no longer reach TBox's overrides once the base destructors
// run.
TBox::~TBox() { BeginDestroying(); }

void TBox::SetShape(TShape value) {
  FShape = value;
  log.push_back("Shape:" + StateLetters(ComponentState()));
}

void TBox::SetPartner(TBox* value) {
  // Leaving the old partner before joining the new one keeps the registration when both are the
  // same box.
  if (FPartner) FPartner->RemoveFreeNotification(this);
  FPartner = value;
  if (value) value->FreeNotification(this);
  log.push_back("Partner:" + StateLetters(ComponentState()));
}

void TBox::Loaded() {
  // Copied before the base's Loaded runs, so it shows the state on entry.
  stateAtLoaded = ComponentState();
  TWinControl::Loaded();
  ++loaded;
  if (loadOrder) loadOrder->push_back(Name());
}

void TBox::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // The partner is not owned; without this reset the pointer would dangle after its removal.
  if (Operation == opRemove && AComponent == FPartner) FPartner = nullptr;
}

const TClassInfo& TTestForm::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TTestForm>("TTestForm", &TForm::StaticClass(), [](auto& b) {
        b.Method("BoxClick", &TTestForm::BoxClick);
        b.Method("FormShow", &TTestForm::FormShow);
        b.Method("KeyHandler", &TTestForm::KeyHandler);
      });
  return info;
}

void TTestForm::Loaded() {
  TForm::Loaded();
  ++loaded;
  if (TBox::loadOrder) TBox::loadOrder->push_back(Name());
}

void RegisterTestClasses() {
  RegisterClass(TBox::StaticClass());
  RegisterClass(TTestForm::StaticClass());
}

void TestFormTest::SetUp() {
  InstallHeadless();
  RegisterTestClasses();
  // The form comes last, when back end and classes are in place. It has no owner, so the
  // unique_ptr alone deletes it.
  form = std::make_unique<TTestForm>(nullptr);
}
