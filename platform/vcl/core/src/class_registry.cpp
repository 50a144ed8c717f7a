/*
 * Maps class names to their type information, so that code holding only a name can reach a
 * component class. The built-in classes are entered on first use and others can be added or taken
 * out later; names are lowered on every path, so case does not matter.
 */
#include <map>

#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "vcl/forms.h"
#include "vcl/img_list.h"
#include "vcl/menus.h"
#include "vcl/properties.h"
#include "vcl/tree_view.h"

namespace {

std::map<std::string, const TClassInfo*>& Registry() {
  // Allocated and not destroyed, so classes can still be unregistered from static destructors.
  static auto* registry = [] {
    auto* r = new std::map<std::string, const TClassInfo*>();
    for (const TClassInfo* cls :
         {&TComponent::StaticClass(), &TForm::StaticClass(), &TPopupMenu::StaticClass(),
          &TMenuItem::StaticClass(), &TCustomImageList::StaticClass(), &TLabel::StaticClass(),
          &TButton::StaticClass(), &TCheckBox::StaticClass(), &TEdit::StaticClass(),
          &TMemo::StaticClass(), &TGroupBox::StaticClass(), &TRadioGroup::StaticClass(),
          &TPanel::StaticClass(), &TPageControl::StaticClass(), &TTabSheet::StaticClass()}) {
      (*r)[AnsiLowerCase(cls->Name())] = cls;
    }
    return r;
  }();
  return *registry;
}

}  // namespace

void RegisterClass(const TClassInfo& cls) { Registry()[AnsiLowerCase(cls.Name())] = &cls; }

void UnRegisterClass(const TClassInfo& cls) {
  auto it = Registry().find(AnsiLowerCase(cls.Name()));
  // The entry may since have been replaced by another class of the same name, which must stay.
  if (it != Registry().end() && it->second == &cls) Registry().erase(it);
}

const TClassInfo* GetClass(const std::string& name) {
  auto it = Registry().find(AnsiLowerCase(name));
  return it == Registry().end() ? nullptr : it->second;
}

const TClassInfo& FindClass(const std::string& name) {
  if (const TClassInfo* cls = GetClass(name)) return *cls;
  throw EComponentError("Class " + name + " not found");
}
