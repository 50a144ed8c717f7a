// Property editors: what the object inspector shows and edits for one
// published property of the selected components. The inspector asks
// GetPropertyEditorClass for the editor of each property, makes one editor
// per row, binds it to the selection (SetPropEntries), calls Initialize,
// and then asks the eleven virtual operations. The base class edits every
// property kind of vcl/properties.h as text; a package registers editors of
// its own with RegisterPropertyEditor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/design_api.h"
#include "vcl/properties.h"
#include "vcl/set.h"

NESTORA_DESIGN_API_BEGIN

enum TPropertyAttribute {
  paValueList,      // GetValues gives the values to choose from
  paSubProperties,  // GetProperties gives rows below this one
  paDialog,         // a button on the row calls Edit
  paMultiSelect,    // the row stays when several components are selected
  paAutoUpdate,     // SetValue on every change of the text
  paSortList,       // the values are shown sorted
  paReadOnly,       // the text cannot be edited on the row
  paRevertable,     // the value can be put back to the inherited one
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

// What an editor needs of the form designer.
class TFormDesigner {
 public:
  virtual ~TFormDesigner() = default;
  // A property of the selection was changed through an editor.
  virtual void Modified() = 0;
};

class TPropertyEditor;
using TGetStrProc = std::function<void(const std::string&)>;
using TGetPropEditProc = std::function<void(std::unique_ptr<TPropertyEditor>)>;

// An editor class: its name and how to make one.
struct TPropertyEditorClass {
  std::string Name;
  std::unique_ptr<TPropertyEditor> (*Create)();
};

class TPropertyEditor {
 public:
  // The base editor's class.
  static const TPropertyEditorClass& StaticClass();

  TPropertyEditor() = default;
  virtual ~TPropertyEditor();
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  // One selected object (a component, or the sub-object of a row above)
  // with its own entry of the property.
  struct TPropEntry {
    TPersistent* Instance;
    const TPropInfo* Prop;
  };
  // Binds the editor to the selection; there is at least one entry.
  void SetPropEntries(TFormDesigner* designer, std::vector<TPropEntry> entries);

  // The eleven operations, in slot order.
  // The row became the current one; the base does nothing.
  virtual void Activate();
  // Every selected object has the same value.
  virtual bool AllEqual();
  // The row's dialog button or a double click. The base steps to the next
  // of GetValues for value lists and does nothing otherwise.
  virtual void Edit();
  // By the property's kind: value lists for Booleans, enumerations,
  // components and events, sub-properties for sets and sub-objects, a
  // dialog for string lists; paMultiSelect except for sub-objects and
  // events; paReadOnly for read-only properties.
  virtual TPropertyAttributes GetAttributes();
  // The longest text the row takes.
  virtual int GetEditLimit();
  // The row's name: the property's.
  virtual std::string GetName();
  // The rows below this one: a set's elements, a sub-object's properties.
  virtual void GetProperties(const TGetPropEditProc& proc);
  // The first selected object's value as text (vcl/properties.h), "(TFont)"
  // for a sub-object, "(TStrings)" for a string list.
  virtual std::string GetValue();
  // The values to choose from: False and True, an enumeration's names, the
  // names of the components the property can refer to, the handlers of the
  // form that fit an event.
  virtual void GetValues(const TGetStrProc& proc);
  // Called once the editor is bound; the base does nothing.
  virtual void Initialize();
  // Sets the text on every selected object, then tells the designer.
  virtual void SetValue(const std::string& value);

  TFormDesigner* Designer() const { return FDesigner; }
  int PropCount() const { return static_cast<int>(FEntries.size()); }
  TPersistent* GetComponent(int index) const { return FEntries.at(index).Instance; }
  // The first selected object's entry of the property.
  const TPropInfo& GetPropInfo() const { return *FEntries.front().Prop; }
  const std::vector<TPropEntry>& Entries() const { return FEntries; }
  // The value of the selected object index as text.
  std::string GetValueAt(int index) const;
  // Tells the designer of a change.
  void Modified();

 private:
  TFormDesigner* FDesigner = nullptr;
  std::vector<TPropEntry> FEntries;
};

// Binds editorClass to properties of propertyType: of components of
// componentClass and its descendants only when given, and to the property
// of that name only when given. The most specific registration wins (a
// component class and a name over a type alone), a later one over an
// earlier one of the same weight. Registrations of a library go when it is
// unloaded (UnregisterModuleEditors).
void RegisterPropertyEditor(const TTypeInfo& propertyType, const TClassInfo* componentClass,
                            const std::string& propertyName,
                            const TPropertyEditorClass& editorClass);
// The editor class for prop of a component of componentClass; the base's
// when nothing registered fits.
const TPropertyEditorClass& GetPropertyEditorClass(const TPropInfo& prop,
                                                   const TClassInfo& componentClass);

// Runs the dialog of a string list's lines: true, with lines changed, when
// the user leaves it by OK.
bool EditStringList(const std::string& caption, std::vector<std::string>& lines);

// The editors of the inspector's rows for the selected components, in the
// order of the first one's published list: the properties every selected
// component has, with one editor class for all, and for a selection of
// several only the editors with paMultiSelect.
std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(
    const std::vector<TComponent*>& selection, TFormDesigner* designer);

NESTORA_DESIGN_API_END
