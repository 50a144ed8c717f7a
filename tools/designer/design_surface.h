// The form being designed: a TForm in design mode whose window the Qt back
// end shows. The surface takes the mouse and the keys of that window from
// its controls: a click places the palette's chosen class or selects a
// control, a drag moves the selection or, from a handle, resizes it, and
// Delete removes it. Editors tell it of their changes (TFormDesigner).
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/design_intf.h"
#include "vcl/forms.h"
#include "vcl/resources.h"

class QWidget;
class TSelectionOverlay;

class TDesignSurface : public QObject, public TFormDesigner {
  Q_OBJECT
 public:
  TDesignSurface();
  ~TDesignSurface() override;

  TForm* Form() const { return FForm; }
  // A new empty form; the old one goes.
  void NewForm();
  // Reads a description of a TForm into a new form; on an error the old
  // form stays and the error passes on.
  void OpenForm(const std::string& text);
  std::string FormText() const;

  // The class the next click on the form places; nullptr to select.
  void SetPlacing(const TClassInfo* cls) { FPlacing = cls; }
  const TClassInfo* Placing() const { return FPlacing; }
  // Places a component of cls with its top left at x, y of the form's
  // client area, named after its class, and selects it.
  TComponent* Place(const TClassInfo& cls, int x, int y);

  // The selected components; empty means the form itself.
  const std::vector<TComponent*>& Selection() const { return FSelection; }
  // What the inspector shows: the selection, or the form.
  std::vector<TComponent*> Inspected() const;
  void Select(std::vector<TComponent*> selection);
  void DeleteSelection();
  // Frees the components whose class lies in module, before it goes.
  void FreeComponentsOf(HINSTANCE module);

  bool IsModified() const { return FModified; }
  void SetModified(bool value);
  // TFormDesigner: a property changed through an editor.
  void Modified() override;

  // The rectangle of control in the form's client coordinates.
  QRect RectOf(TControl* control) const;
  QWidget* FormWidget() const;

 Q_SIGNALS:
  void SelectionChanged();
  // A property or the layout changed (or the modified mark).
  void Changed();
  // A component was placed: the palette goes back to selecting.
  void Placed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TDrag { None, Move, Resize };
  // A handle of the single selection under p (0..7), or -1.
  int HandleAt(QPoint p) const;
  TControl* ControlAt(QPoint p) const;
  void MousePress(QPoint p, Qt::KeyboardModifiers modifiers);
  void MouseMove(QPoint p);
  void MouseRelease();
  void SetForm(TForm* form);
  void FreeForm();
  void UpdateOverlay();

  TForm* FForm = nullptr;
  QPointer<TSelectionOverlay> FOverlay;
  std::vector<TComponent*> FSelection;
  const TClassInfo* FPlacing = nullptr;
  bool FModified = false;
  TDrag FDrag = TDrag::None;
  int FHandle = -1;
  QPoint FDragStart;
  std::vector<TRect> FDragBounds;
  bool FDragged = false;
};
