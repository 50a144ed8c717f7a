// Form descriptions: the text a form is stored as, read into components.
//
//   object Form1: TForm1
//     Left = 337
//     Caption = 'It''s a form'#13#10'of two lines'
//     Font.Name = 'MS Sans Serif'
//     Position = poScreenCenter
//     Options = [TF_FOLDERS, TF_HIDDEN]
//     OnShow = FormShow
//     object PidlRoot: TRadioGroup
//       Items.Strings = (
//         'PIDL_DESKTOP'
//         'PIDL_PROGRAMS')
//       PopupMenu = PopupMenu1
//     end
//   end
//
// One property per line, named by its published name (a dotted path into
// a sub-object such as Font; a string list as Name.Strings). Values are
// True/False, decimal integers, identifiers (enumeration values, named
// integers such as clBtnFace, components by name, event handlers by the
// name of a published method of the form's class), sets in brackets,
// strings in single quotes (a quote doubled; #n outside the quotes is the
// byte n), and string lists in parentheses. Names and keywords ignore
// case. The properties of an object come before the objects inside it;
// an object inside a windowed control is a control placed in it, one
// inside a menu or menu item is an item of it, and any other object sits
// directly in the form.
//
// Reading creates each component through its registered class (see
// RegisterClass in vcl/properties.h), owned by the root, with csLoading and csReading
// set while its properties go through their setters; references to
// components are resolved once every component exists; Loaded then runs
// on each component, the root first, and leaves the states clear.
#pragma once

#include <string>
#include <string_view>

#include "vcl/classes.h"
#include "vcl/vcl_api.h"

NESTORA_VCL_API_BEGIN

// Bad input: the message begins with the line it was found on.
class EReadError : public EComponentError {
 public:
  EReadError(int line, const std::string& message);
  int Line() const { return FLine; }

 private:
  int FLine;
};

// Reads a description of root's class into root (a form reading its own
// layout). On an error every component made so far is destroyed and the
// error passes on; root keeps the values set before it.
void ReadComponentText(TComponent& root, std::string_view text);
// Creates the root from the class the description names, owned by owner,
// and reads it; on an error nothing of it is left.
TComponent* CreateComponentFromText(std::string_view text, TComponent* owner);

NESTORA_VCL_API_END
