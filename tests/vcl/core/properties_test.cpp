/*
 * Exercises published properties by name: a sample tree view describes its properties once per
 * class, and the tests then list, read, write and load them through that description. Text and
 * typed values have separate entry points but end in the same setters, which is why the sample
 * view logs its directory writes. Event text resolves to methods the sample form registers, and
 * component text to objects by name, so those tests rely on the form, view and menu that the
 * fixture names and wires up. The closing tests cover creating classes by name and how event
 * values compare, copy and survive reassignment.
 */
#include "vcl/properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/headless.h"
#include "vcl/loading.h"
#include "vcl/menus.h"
#include "vcl/tree_view.h"

// The values run from 0 to 2. A test below writes 3 as an out-of-range value, so a fourth member
// would make that write valid.
enum TMode { md_One, md_Two, md_Three };
// The names must follow the order of the enum, since text such as "md_Three" is matched to a value
// through this list.
VCL_ENUM(TMode, "md_One", "md_Two", "md_Three")
enum TFlag { TF_A, TF_B, TF_C };
// A member's position is also its bit in the set: TF_A is bit 0, so a set holding just TF_A reads
// as the integer 1. Set text is written in this order too, whatever order it was given in.
VCL_ENUM(TFlag, "TF_A", "TF_B", "TF_C")
using TFlags = TSet<TFlag>;
VCL_SET(TFlags, TFlag)

namespace {

using Strings = std::vector<std::string>;

// A tree view that publishes its own properties, then some of its bases'.
class TSampleView : public TCustomTreeView {
  // Declares the StaticClass that is defined below, outside the class.
  VCL_CLASS(TSampleView)
 public:
  // Agrees with the Default(false) that this class gives HideSelection, so a new view has nothing
  // to store for it.
  explicit TSampleView(TComponent* owner) : TCustomTreeView(owner) { SetHideSelection(false); }

  const std::string& Dir() const { return FDir; }
  void SetDir(const std::string& value) {
    FDir = value;
    dirSets.push_back(value + (Reading() ? " while reading" : ""));
  }
  TMode Mode() const { return FMode; }
  void SetMode(TMode value) { FMode = value; }
  TFlags Flags() const { return FFlags; }
  void SetFlags(TFlags value) { FFlags = value; }
  TPopupMenu* Menu() const { return FMenu; }
  void SetMenu(TPopupMenu* value) { FMenu = value; }
  std::vector<std::string> Lines() const { return FLines; }
  void SetLines(const std::vector<std::string>& value) { FLines = value; }

  // A public field with no accessors: the description publishes it by member pointer, and tests
  // assign it directly.
  TNotifyEvent OnThing;
  Strings dirSets;

 private:
  // Published straight from the field, so reading and writing it by name passes through no method
  // of this class.
  bool FAbout = false;
  std::string FDir;
  TMode FMode = md_One;
  // Must equal the default declared for "Flags"; otherwise an untouched view would report the
  // property as stored.
  TFlags FFlags{TF_A};
  // Not owned by the view. In the fixture the form owns the menu.
  TPopupMenu* FMenu = nullptr;
  std::vector<std::string> FLines;
};

const TClassInfo& TSampleView::StaticClass() {
  // Built on the first call and kept for the whole run. The base's StaticClass() is an argument
  // here, so the base description exists before this one is filled in, and callers may compare
  // descriptions by address.
  static const TClassInfo info =
      TClassInfo::Make<TSampleView>("TSampleView", &TCustomTreeView::StaticClass(), [](auto& b) {
        using V = TSampleView;
        b.Property("About", &V::FAbout).Stored(false);
        // With no default given, a string counts as stored once it is not empty.
        b.Property("Dir", &V::Dir, &V::SetDir);
        // Without a default there is nothing to compare with, so even the initial md_One is
        // stored.
        b.Property("Mode", &V::Mode, &V::SetMode).NoDefault();
        b.Property("Flags", &V::Flags, &V::SetFlags).Default(TFlags{TF_A});
        b.Property("Menu", &V::Menu, &V::SetMenu);
        b.Property("OnThing", &V::OnThing);
        b.Property("Lines", &V::Lines, &V::SetLines);
        // Publish takes no accessors: it makes visible a property that a base has already
        // declared, at this place in the order. With no Default call the base's default stays in
        // force.
        b.Publish("ShowButtons");
        // The base declares true as the default. The override belongs to this class's entry and
        // leaves the base's alone.
        b.Publish("HideSelection").Default(false);
        b.Publish("Align");
        b.Publish("OnChange");
        b.Publish("Font");
        b.Publish("ParentFont");
        b.Publish("Color");
        b.Publish("TabOrder");
        b.Publish("Visible");
      });
  return info;
}

// A form whose handlers a description can name.
class TSampleForm : public TForm {
  VCL_CLASS(TSampleForm)
 public:
  using TForm::TForm;
  // A null node is logged as an empty string, so a call without a node still leaves a trace.
  void ViewChange(TObject*, TTreeNode* node) { changed.push_back(node ? node->Text() : ""); }
  // Does nothing, but its signature fits TNotifyEvent and not the tree's change event, which the
  // refusal tests depend on.
  void Clicked(TObject*) {}
  Strings changed;
};

const TClassInfo& TSampleForm::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Make<TSampleForm>("TSampleForm", &TForm::StaticClass(), [](auto& b) {
        // Event text is looked up among the names registered here. A name that isn't registered,
        // such as "Missing", is refused.
        b.Method("ViewChange", &TSampleForm::ViewChange);
        b.Method("Clicked", &TSampleForm::Clicked);
      });
  return info;
}

class PropertiesTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the headless screen is installed
  // before the form is constructed.
  PropertiesTest() : ui(InstallHeadless()) {
    form.SetName("Form1");
    // The view and the menu get the form as owner, which frees them, so the fixture has no delete
    // of its own.
    view = new TSampleView(&form);
    view->SetName("View1");
    view->SetParent(&form);
    menu = new TPopupMenu(&form);
    // The name is what the text of "Menu" refers to; without it the lookup of "PopupMenu1" would
    // find nothing.
    menu->SetName("PopupMenu1");
  }
  THeadless& ui;
  TSampleForm form{nullptr};
  TSampleView* view;
  TPopupMenu* menu;
};

// Keeps the order of Properties(), which the tests on ordering compare position by position.
Strings PublishedNames(const TClassInfo& cls) {
  Strings names;
  for (const TPropInfo* p : cls.Properties()) names.push_back(p->Name());
  return names;
}

// The list has 25 names: nine from component and control, the seven the sample view defines
// itself, then the nine it publishes from its bases.
TEST_F(PropertiesTest, BasesComeFirstThenTheClassInItsOwnOrder) {
  const Strings expected{"Name",   "Tag",         "Left",          "Top",         "Width",
                         "Height", "Cursor",      "Hint",          "HelpContext", "About",
                         "Dir",    "Mode",        "Flags",         "Menu",        "OnThing",
                         "Lines",  "ShowButtons", "HideSelection", "Align",       "OnChange",
                         "Font",   "ParentFont",  "Color",         "TabOrder",    "Visible"};
  EXPECT_EQ(PublishedNames(TSampleView::StaticClass()), expected);
  // What a base only declares stays hidden until a class publishes it.
  EXPECT_EQ(TSampleView::StaticClass().FindProperty("ShowLines"), nullptr);
  // FindDeclared also sees properties that are declared but not published, where FindProperty
  // answers null.
  EXPECT_NE(TSampleView::StaticClass().FindDeclared("ShowLines"), nullptr);
  // Lookup ignores case, and the entry keeps the spelling it was declared with.
  EXPECT_EQ(TSampleView::StaticClass().FindProperty("showbuttons")->Name(), "ShowButtons");
  // The custom tree view publishes no more than the nine it inherits; its own properties are just
  // declared.
  EXPECT_EQ(PublishedNames(TCustomTreeView::StaticClass()).size(), 9u);
}

// "Hint" stands at index 7 in the sample view. In the derived description it leaves that place and
// becomes the last entry, so the count of one rules out a second copy, and the last check shows
// the base's list was not edited in place.
TEST_F(PropertiesTest, PublishingAgainMovesAPropertyAndKeepsTheBaseAsItWas) {
  static const TClassInfo moved = TClassInfo::Make<TSampleView>(
      "TMoved", &TSampleView::StaticClass(), [](auto& b) { b.Publish("Hint"); });
  const Strings names = PublishedNames(moved);
  EXPECT_EQ(names.back(), "Hint");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Hint"), 1);
  EXPECT_EQ(PublishedNames(TSampleView::StaticClass())[7], "Hint");
}

TEST_F(PropertiesTest, ARepublishedDefaultIsTheDerivedClasssOwn) {
  // The base has not published this property, so it has to be looked up with FindDeclared.
  const TPropInfo* base = TCustomTreeView::StaticClass().FindDeclared("HideSelection");
  const TPropInfo* derived = TSampleView::StaticClass().FindProperty("HideSelection");
  EXPECT_EQ(*base->DefaultValue(), TPropValue(true));
  EXPECT_EQ(*derived->DefaultValue(), TPropValue(false));
  EXPECT_FALSE(derived->IsStored(*view));  // Create set it to false
  // True is the base's default, yet it is stored here: the comparison uses the derived entry's
  // false.
  view->SetHideSelection(true);
  EXPECT_TRUE(derived->IsStored(*view));
}

TEST_F(PropertiesTest, WhatAFormDescriptionStores) {
  // Asks afresh on each call, so the same name can be checked before and after the view changes.
  auto stored = [&](const char* name) { return PublishedProperty(*view, name).IsStored(*view); };
  EXPECT_FALSE(stored("About"));
  SetPropText(*view, "About", "True");
  EXPECT_FALSE(stored("About"));  // never, whatever its value
  EXPECT_TRUE(stored("Mode"));    // no default: always
  EXPECT_FALSE(stored("Dir"));    // empty string
  EXPECT_FALSE(stored("Menu"));   // nil reference
  EXPECT_FALSE(stored("OnThing"));
  EXPECT_FALSE(stored("Lines"));
  EXPECT_FALSE(stored("ShowButtons"));  // at its default
  EXPECT_FALSE(stored("Flags"));
  EXPECT_FALSE(stored("Font"));  // taken from the parent

  view->SetDir("C:\\");
  view->SetMenu(menu);
  // A lambda has no method name, but the event is assigned and therefore counts as stored.
  view->OnThing = [](TObject*) {};
  view->SetShowButtons(false);
  // An empty set is not treated like an empty string: it differs from the default {TF_A}, so it
  // has to be stored.
  view->SetFlags({});
  // Changing the font object itself is enough to detach it from the parent's font, after which the
  // view has a font of its own to store.
  view->Font()->SetHeight(-13);
  for (const char* name : {"Dir", "Menu", "OnThing", "ShowButtons", "Flags", "Font"}) {
    EXPECT_TRUE(stored(name)) << name;
  }
}

// One write and the text read back after it. The two differ where the input is accepted in a
// looser form than is written out.
struct TextCase {
  const char* property;
  const char* text;
  const char* canonical;
};
// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of the
// type. It makes a failing case show as "Mode=md_Two".
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.property << "=" << c.text; }

// Every case runs on a newly built fixture, so no value carries over from the case before.
class PropertyText : public PropertiesTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PropertyText, RoundTrips) {
  const TextCase& c = GetParam();
  SetPropText(*view, c.property, c.text);
  EXPECT_EQ(GetPropText(*view, c.property), c.canonical);
}

// The cases show how text is normalised: enum names match in any case, blanks inside and around a
// set are dropped, and "false" comes back as "False". A cursor number that has a name comes back
// as that name, so -11 reads "crHourGlass", while 5 has none and stays "5".
INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyText,
    ::testing::Values(TextCase{"Mode", "md_Two", "md_Two"},
                      TextCase{"Mode", "MD_THREE", "md_Three"}, TextCase{"Flags", "[]", "[]"},
                      TextCase{"Flags", "[TF_C,TF_A]", "[TF_A,TF_C]"},
                      TextCase{"Flags", " [ TF_B , TF_C ] ", "[TF_B,TF_C]"},
                      TextCase{"Align", "alClient", "alClient"},
                      TextCase{"Cursor", "crHourGlass", "crHourGlass"},
                      TextCase{"Cursor", "-11", "crHourGlass"}, TextCase{"Cursor", "5", "5"},
                      TextCase{"Color", "clWindow", "clWindow"}, TextCase{"Tag", "-7", "-7"},
                      TextCase{"Visible", "false", "False"}, TextCase{"Dir", "C:\\x y", "C:\\x y"},
                      TextCase{"Lines", "*.exe\n*.txt", "*.exe\n*.txt"}));

struct BadText {
  const char* property;
  const char* text;
};
void PrintTo(const BadText& c, std::ostream* os) { *os << c.property << "=" << c.text; }

class PropertyBadText : public PropertiesTest, public ::testing::WithParamInterface<BadText> {};

// The text is read before and after, so a refusal that came after the value had been partly
// changed would be caught.
TEST_P(PropertyBadText, IsRefusedAndChangesNothing) {
  const std::string before = GetPropText(*view, GetParam().property);
  EXPECT_THROW(SetPropText(*view, GetParam().property, GetParam().text), EPropertyError);
  EXPECT_EQ(GetPropText(*view, GetParam().property), before);
}

// Set text needs its brackets and allows no trailing comma. Empty text is refused for an enum or a
// number, whereas for a component reference or an event it clears the value.
INSTANTIATE_TEST_SUITE_P(Properties, PropertyBadText,
                         ::testing::Values(BadText{"Mode", "md_Four"}, BadText{"Mode", ""},
                                           BadText{"Flags", "TF_A"}, BadText{"Flags", "[TF_A,]"},
                                           BadText{"Flags", "[TF_D]"}, BadText{"Tag", "12x"},
                                           BadText{"Tag", ""}, BadText{"Visible", "yes"},
                                           BadText{"Cursor", "crNowhere"}));

TEST_F(PropertiesTest, ValuesGoThroughTheSetters) {
  SetPropText(*view, "Dir", "D:\\");
  EXPECT_EQ(view->dirSets, (Strings{"D:\\"}));
  // Creates the peer that TreePeerOf looks up. The count is read after this, so notifications from
  // creating it do not matter.
  view->HandleNeeded();
  const int before = THeadless::TreePeerOf(*view)->OptionsChangedCount();
  // The peer's count must rise by exactly one, which shows that the write by name ran the real
  // setter and ran it once.
  SetPropValue(*view, "ShowButtons", false);
  EXPECT_FALSE(view->ShowButtons());
  EXPECT_EQ(THeadless::TreePeerOf(*view)->OptionsChangedCount(), before + 1);
}

TEST_F(PropertiesTest, TypedValuesOfTheWrongKindAreRefused) {
  // An integer 1 is not converted to true: the kind of the value has to match the kind of the
  // property.
  EXPECT_THROW(SetPropValue(*view, "ShowButtons", std::int64_t{1}), EPropertyError);
  EXPECT_THROW(SetPropValue(*view, "Mode", std::int64_t{3}), EPropertyError);  // out of range
  // The cast picks the component alternative of the value, so what is refused is the class of the
  // object, a form where a popup menu is needed.
  EXPECT_THROW(SetPropValue(*view, "Menu", static_cast<TComponent*>(&form)), EPropertyError);
  EXPECT_THROW(SetPropValue(*view, "Nonsense", true), EPropertyError);
  // Even the object the view already holds is refused, so the write fails because of the property
  // and not the value.
  EXPECT_THROW(SetPropValue(*view, "Font", static_cast<TPersistent*>(view->Font())),
               EPropertyError);                                          // read-only
  EXPECT_EQ(GetPropValue(*view, "Flags"), TPropValue(std::int64_t{1}));  // bit 0: TF_A
}

// The text of a component reference is the component's name. An unknown name and a component of
// another class are both refused, and empty text sets the reference to null.
TEST_F(PropertiesTest, ComponentReferencesByName) {
  SetPropText(*view, "Menu", "PopupMenu1");
  EXPECT_EQ(view->Menu(), menu);
  EXPECT_EQ(GetPropText(*view, "Menu"), "PopupMenu1");
  EXPECT_THROW(SetPropText(*view, "Menu", "Nobody"), EPropertyError);
  EXPECT_THROW(SetPropText(*view, "Menu", "Form1"), EPropertyError);  // not a popup menu
  SetPropText(*view, "Menu", "");
  EXPECT_EQ(view->Menu(), nullptr);
}

TEST_F(PropertiesTest, EventsByHandlerName) {
  SetPropText(*view, "OnChange", "ViewChange");
  EXPECT_EQ(GetPropText(*view, "OnChange"), "ViewChange");
  // Selecting the node fires OnChange. The entry in the form's log shows that the name was bound
  // to the method of this very form, not merely remembered as text.
  view->SetSelected(view->Items()->Add(nullptr, "node"));
  EXPECT_EQ(form.changed, (Strings{"node"}));

  // Clicked takes just the sender, while OnChange also passes a node.
  EXPECT_THROW(SetPropText(*view, "OnChange", "Clicked"), EPropertyError);  // other signature
  EXPECT_THROW(SetPropText(*view, "OnChange", "Missing"), EPropertyError);
  SetPropText(*view, "OnThing", "Clicked");
  EXPECT_EQ(view->OnThing.Name(), "Clicked");
  SetPropText(*view, "OnChange", "");
  EXPECT_FALSE(view->OnChange);

  // A form's own events name its own handlers.
  SetPropText(form, "OnShow", "Clicked");
  EXPECT_EQ(form.OnShow, TNotifyEvent(&form, &TSampleForm::Clicked));
}

TEST_F(PropertiesTest, AnObjectPropertyGivesTheObjectWithItsOwnList) {
  const TPropValue font = GetPropValue(*view, "Font");
  // Must stop the test on failure, because std::get throws when the value holds another
  // alternative.
  ASSERT_TRUE(std::holds_alternative<TPersistent*>(font));
  TPersistent* object = std::get<TPersistent*>(font);
  // The same object, not a copy, so the writes by name below reach the view's font.
  EXPECT_EQ(object, view->Font());
  // This is the font's own "Name", from the font's property list, and has nothing to do with the
  // name of the component.
  SetPropText(*object, "Name", "MS Sans Serif");
  SetPropText(*object, "Style", "[fsBold]");
  EXPECT_EQ(view->Font()->Name(), "MS Sans Serif");
  EXPECT_TRUE(view->Font()->Style().Contains(fsBold));
  // Editing the font through the object also ends the use of the parent's font.
  EXPECT_FALSE(view->ParentFont());
}

TEST_F(PropertiesTest, LoadingSetsThroughTheSettersWhileReading) {
  // Pairs of property name and text, handled like SetPropText but with the view in its reading
  // state. The single entry in the log shows that "Dir" was set once, and the view has left the
  // loading state by the time the call returns.
  LoadComponent(*view, {{"Dir", "C:\\"}, {"Mode", "md_Three"}, {"Menu", "PopupMenu1"}});
  EXPECT_EQ(view->dirSets, (Strings{"C:\\ while reading"}));
  EXPECT_EQ(view->Mode(), md_Three);
  EXPECT_EQ(view->Menu(), menu);
  EXPECT_FALSE(view->Loading());
}

// The tree-view and control properties a shell tree shows, in its order:
// each must be declared by a base, and the nine of component and control
// come first.
TEST(TreeViewProperties, EveryOneADerivedTreeShowsIsDeclared) {
  // Static storage lets the lambda below use the array without capturing it.
  static const char* const kShown[] = {"ShowButtons",
                                       "BorderStyle",
                                       "DragCursor",
                                       "ShowLines",
                                       "ShowRoot",
                                       "StateImages",
                                       "ReadOnly",
                                       "RightClickSelect",
                                       "DragMode",
                                       "HideSelection",
                                       "Indent",
                                       "OnEditing",
                                       "OnEdited",
                                       "OnExpanding",
                                       "OnExpanded",
                                       "OnCollapsing",
                                       "OnCompare",
                                       "OnCollapsed",
                                       "OnChanging",
                                       "OnChange",
                                       "OnDeletion",
                                       "OnGetImageIndex",
                                       "OnGetSelectedIndex",
                                       "Align",
                                       "Enabled",
                                       "Font",
                                       "Color",
                                       "ParentColor",
                                       "ParentCtl3D",
                                       "Ctl3D",
                                       "TabOrder",
                                       "TabStop",
                                       "Visible",
                                       "OnClick",
                                       "OnEnter",
                                       "OnExit",
                                       "OnDragDrop",
                                       "OnDragOver",
                                       "OnStartDrag",
                                       "OnEndDrag",
                                       "OnMouseDown",
                                       "OnMouseMove",
                                       "OnMouseUp",
                                       "OnDblClick",
                                       "OnKeyDown",
                                       "OnKeyPress",
                                       "OnKeyUp",
                                       "ParentFont",
                                       "ParentShowHint",
                                       "ShowHint"};
  static const TClassInfo shown =
      TClassInfo::Make<TCustomTreeView>("TShownTree", &TCustomTreeView::StaticClass(), [](auto& b) {
        for (const char* name : kShown) b.Publish(name);
        // These three were already published in the loop. Publishing them again gives new defaults
        // and a later place, but no second entry.
        b.Publish("HideSelection").Default(false);
        b.Publish("TabStop").Default(true);
        b.Publish("Color").Default(clWindow);
      });
  const Strings names = PublishedNames(shown);
  // Nine inherited names and the 50 above make 59. A name listed twice, or one of the nine
  // repeated in the array, would make the total fall short.
  ASSERT_EQ(names.size(), 9u + std::size(kShown));
  EXPECT_EQ(
      Strings(names.begin(), names.begin() + 9),
      (Strings{"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "HelpContext"}));
  // Publishing again moved these three to the end.
  EXPECT_EQ(Strings(names.end() - 3, names.end()), (Strings{"HideSelection", "TabStop", "Color"}));

  // Comes before the tree view is built, as in the fixture.
  InstallHeadless();
  TCustomTreeView tree(nullptr);
  // A new tree view holds the values the declared defaults name.
  for (const char* name :
       {"ShowButtons", "BorderStyle", "DragCursor", "ShowLines", "ShowRoot", "ReadOnly",
        "RightClickSelect", "DragMode", "Align", "Enabled", "ParentColor", "ParentCtl3D", "Visible",
        "ParentFont", "ParentShowHint", "TabStop", "Color"}) {
    // Stored means that the value differs from the declared default, so a constructor and a
    // declaration that disagree are reported here by name. HideSelection is left out because its
    // default here is not the base's.
    EXPECT_FALSE(shown.FindProperty(name)->IsStored(tree)) << name;
  }
}

TEST(Classes, ADescriptionCreatesRegisteredClassesByName) {
  // GetClass answers null for a name that isn't registered, where FindClass throws.
  EXPECT_EQ(GetClass("TSampleView"), nullptr);
  RegisterClass(TSampleView::StaticClass());
  const TClassInfo& cls = FindClass("tsampleview");
  ASSERT_NE(cls.Creator(), nullptr);
  InstallHeadless();
  TComponent owner(nullptr);
  // The creator returns the base type, so the checks after it ask the object itself for its class
  // and owner. The owner on the stack frees the new component.
  TComponent* made = cls.Creator()(&owner);
  EXPECT_EQ(made->ClassName(), "TSampleView");
  EXPECT_EQ(made->Owner(), &owner);
  // Compared by address: lookup returns the class's one description, not a copy of it.
  EXPECT_EQ(&FindClass("TPopupMenu"), &TPopupMenu::StaticClass());
  EXPECT_THROW(FindClass("TNoSuchThing"), EComponentError);
  // Abstract bases and plain objects have no creator.
  EXPECT_EQ(TFont::StaticClass().Creator(), nullptr);
}

// ---- Events --------------------------------------------------------------

TEST(Events, MethodPointersCompareByObjectAndMethod) {
  TSampleForm a(nullptr);
  TSampleForm b(nullptr);
  // Two forms of one class separate the two halves of the comparison: the same method on another
  // object is another handler.
  const TTVChangedEvent first(&a, &TSampleForm::ViewChange);
  const TTVChangedEvent again(&a, &TSampleForm::ViewChange);
  const TTVChangedEvent other(&b, &TSampleForm::ViewChange);
  EXPECT_EQ(first, again);
  EXPECT_FALSE(first == other);
  EXPECT_FALSE(first == TTVChangedEvent());
  EXPECT_EQ(TTVChangedEvent(), TTVChangedEvent(nullptr));

  // Saved and called later, as a control saves a host's handler.
  TTVChangedEvent saved = first;
  // The copy keeps both object and method, so the call reaches form a, which logs the null node as
  // an empty string.
  saved(nullptr, nullptr);
  EXPECT_EQ(a.changed, (Strings{""}));
}

TEST(Events, EachLambdaBindingIsItsOwnHandler) {
  int calls = 0;
  TNotifyEvent one = [&](TObject*) { ++calls; };
  TNotifyEvent copy = one;
  TNotifyEvent two = [&](TObject*) { ++calls; };
  // A copy shares the binding of its source, so the two are equal. The second lambda has the same
  // body but a binding of its own.
  EXPECT_EQ(one, copy);
  EXPECT_FALSE(one == two);
  // One call through the copy and one through the empty event leave the count at 1.
  copy(nullptr);
  TNotifyEvent none;
  none(nullptr);  // an unassigned event does nothing
  EXPECT_EQ(calls, 1);
}

TEST(Events, AHandlerMayReplaceTheEventThatCallsIt) {
  int calls = 0;
  TNotifyEvent event;
  // Captures the event that holds it. Clearing the event drops that hold in the middle of the
  // call, so the call needs its own hold on the lambda until it returns.
  event = [&](TObject*) {
    ++calls;
    event = nullptr;  // the running code must stay alive
  };
  event(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event);
}

TEST(Events, AStoredMethodOfAnotherSignatureIsRefused) {
  TSampleForm a(nullptr);
  const TNotifyEvent click(&a, &TSampleForm::Clicked);
  // Method() gives up the static type, so the signature has to be checked when an event is
  // rebuilt. A one-argument method cannot become a handler that is also passed a node, while the
  // matching type gives back an equal event.
  EXPECT_THROW(TTVChangedEvent::FromMethod(click.Method()), EEventError);
  EXPECT_EQ(TNotifyEvent::FromMethod(click.Method()), click);
}

}  // namespace
