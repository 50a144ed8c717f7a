/*
 * Lets the user edit a live form: controls are placed, selected, moved, resized and deleted with
 * mouse and keyboard while the form's own widgets see none of that input. An event filter on the
 * whole application catches events meant for the form, maps mouse positions to form coordinates
 * and passes them to the press, move and release handlers. These work on the selection, which a
 * transparent overlay shows as grab handles. Signals tell listeners about selection and changes,
 * and they are sent before selected objects are freed, so that nobody keeps a pointer to them.
 */
#include "design_surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "vcl/form_reader.h"
#include "vcl/form_writer.h"
#include "vcl/qt_back_end.h"

namespace {

constexpr int HandleSize = 6;
constexpr int MinimumSize = 8;
constexpr QRect FirstFormBounds(440, 120, 520, 420);
constexpr int DefaultWidth = 121;
constexpr int DefaultHeight = 97;

// The eight grab handles of a rectangle: corners and edge middles,
// clockwise from the top left.
std::array<QPoint, 8> HandleCentres(const QRect& r) {
  const int cx = r.left() + r.width() / 2;
  const int cy = r.top() + r.height() / 2;
  // One past QRect::right(), which is left + width - 1, so the handles sit on the outer edge.
  // MouseMove relies on the order of the result: 0 is top left, 2 top right, 4 bottom right, 6
  // bottom left.
  const int right = r.left() + r.width();
  const int bottom = r.top() + r.height();
  return {QPoint(r.left(), r.top()), QPoint(cx, r.top()),   QPoint(right, r.top()),
          QPoint(right, cy),         QPoint(right, bottom), QPoint(cx, bottom),
          QPoint(r.left(), bottom),  QPoint(r.left(), cy)};
}

QRect HandleRect(QPoint centre) {
  return QRect(centre.x() - HandleSize / 2, centre.y() - HandleSize / 2, HandleSize, HandleSize);
}

// The first name "<class without T><n>" the form does not hold.
std::string FreeName(const TComponent& form, const std::string& className) {
  std::string base = className;
  // TButton yields Button1, Button2 and so on. A class named just "T" keeps its letter, so the
  // base is not empty.
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    // The form's own name is compared as well, ignoring case, so a component cannot take it.
    if (!form.FindComponent(name) && AnsiLowerCase(name) != AnsiLowerCase(form.Name())) {
      return name;
    }
  }
}

bool Within(const QWidget* outer, const QObject* object) {
  auto* widget = qobject_cast<const QWidget*>(object);
  return outer && widget && (widget == outer || outer->isAncestorOf(widget));
}

}  // namespace

// Draws the grab handles over the form; the mouse goes through it.
class TSelectionOverlay : public QWidget {
 public:
  TSelectionOverlay(TDesignSurface& surface, QWidget* parent) : QWidget(parent), FSurface(surface) {
    // Without this the overlay, lying on top, would receive the mouse instead of the form.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Gray handles mark a multiple selection, which HandleAt does not let the user resize.
    const bool single = FSurface.Selection().size() == 1;
    for (TComponent* c : FSurface.Selection()) {
      auto* control = dynamic_cast<TControl*>(c);
      // Components that are not controls have no rectangle to mark.
      if (!control) continue;
      for (QPoint centre : HandleCentres(FSurface.RectOf(control))) {
        painter.fillRect(HandleRect(centre), single ? Qt::black : Qt::gray);
      }
    }
  }

 private:
  TDesignSurface& FSurface;
};

TDesignSurface::TDesignSurface() { qApp->installEventFilter(this); }

TDesignSurface::~TDesignSurface() {
  qApp->removeEventFilter(this);
  FreeForm();
}

QWidget* TDesignSurface::FormWidget() const { return FForm ? QtWidgetOf(*FForm) : nullptr; }

void TDesignSurface::FreeForm() {
  if (!FForm) return;
  // The inspector lets go of the form and what it holds first.
  TForm* going = FForm;
  // Form and selection are cleared before the signal, so a listener that asks Inspected() gets an
  // empty list and not the form about to go.
  FForm = nullptr;
  FSelection.clear();
  Q_EMIT SelectionChanged();
  delete FOverlay.data();
  TComponent::Free(going);
}

// Takes over the form and frees the one before it.
void TDesignSurface::SetForm(TForm* form) {
  FreeForm();
  FForm = form;
  // The form's Visible stays what a description stores; only its window
  // is shown.
  QWidget* widget = FormWidget();
  FOverlay = new TSelectionOverlay(*this, widget);
  FOverlay->setGeometry(widget->rect());
  widget->show();
  // Keeps the handles above the controls already on the form.
  FOverlay->raise();
  FOverlay->show();
  SetModified(false);
  Q_EMIT SelectionChanged();
}

void TDesignSurface::NewForm() {
  auto* form = new TForm(nullptr);
  form->SetDesigning(true);
  form->SetName("Form1");
  form->SetCaption("Form1");
  form->SetBounds(FirstFormBounds.x(), FirstFormBounds.y(), FirstFormBounds.width(),
                  FirstFormBounds.height());
  SetForm(form);
}

void TDesignSurface::OpenForm(const std::string& text) {
  auto* form = new TForm(nullptr);
  form->SetDesigning(true);
  try {
    // Reading comes before SetForm, so a bad description leaves the current form in place. The
    // half-read form is freed and the exception passes on to the caller.
    ReadComponentText(*form, text);
  } catch (...) {
    TComponent::Free(form);
    throw;
  }
  SetForm(form);
}

std::string TDesignSurface::FormText() const { return FForm ? WriteComponentText(*FForm) : ""; }

// Returns null without a form or when the class has no creator. The position is in form
// coordinates, because the form becomes the parent even if the click was over a container.
TComponent* TDesignSurface::Place(const TClassInfo& cls, int x, int y) {
  if (!FForm || !cls.Creator()) return nullptr;
  TComponent* component = cls.Creator()(FForm);
  component->SetName(FreeName(*FForm, cls.Name()));
  if (auto* control = dynamic_cast<TControl*>(component)) {
    // A control that starts without a size would be invisible and hard to grab, so each missing
    // dimension gets its default.
    const int width = control->Width() > 0 ? control->Width() : DefaultWidth;
    const int height = control->Height() > 0 ? control->Height() : DefaultHeight;
    control->SetBounds(x, y, width, height);
    control->SetParent(FForm);
  }
  // The new control may have come to lie above the handles.
  if (FOverlay) FOverlay->raise();
  Select({component});
  Modified();
  Q_EMIT Placed();
  return component;
}

// With nothing selected, the form itself is inspected.
std::vector<TComponent*> TDesignSurface::Inspected() const {
  if (!FSelection.empty()) return FSelection;
  if (FForm) return {FForm};
  return {};
}

void TDesignSurface::Select(std::vector<TComponent*> selection) {
  // An unchanged selection sends no signal, so a listener may select the same components again
  // without starting a loop. The order counts in this comparison.
  if (selection == FSelection) return;
  FSelection = std::move(selection);
  UpdateOverlay();
  Q_EMIT SelectionChanged();
}

void TDesignSurface::DeleteSelection() {
  // A copy, because Select({}) below empties the member.
  std::vector<TComponent*> going = FSelection;
  if (going.empty()) return;
  // The inspector lets go of its editors first.
  Select({});
  for (TComponent* c : going) TComponent::Free(c);
  Modified();
}

// Needed before a module is unloaded, as its components could not run afterwards. They are
// gathered first, since freeing one changes the list being walked.
void TDesignSurface::FreeComponentsOf(HINSTANCE module) {
  if (!FForm) return;
  std::vector<TComponent*> going;
  for (int i = 0; i < FForm->ComponentCount(); ++i) {
    TComponent* c = FForm->Components(i);
    // The class information lies inside the module that defines the class, so its address tells
    // where the component comes from.
    if (ModuleOfAddress(&c->ClassType()) == module) going.push_back(c);
  }
  if (going.empty()) return;
  Select({});
  for (TComponent* c : going) TComponent::Free(c);
  Modified();
}

void TDesignSurface::SetModified(bool value) {
  FModified = value;
  Q_EMIT Changed();
}

void TDesignSurface::Modified() {
  FModified = true;
  UpdateOverlay();
  Q_EMIT Changed();
}

void TDesignSurface::UpdateOverlay() {
  if (FOverlay) FOverlay->update();
}

QRect TDesignSurface::RectOf(TControl* control) const {
  QRect r(control->Left(), control->Top(), control->Width(), control->Height());
  // Positions are relative to the parent's client area, so each parent below the form adds its own
  // offset. A control at 10, 5 in a panel at 100, 50 whose client area starts at 2, 2 lies at 112,
  // 57.
  for (TWinControl* p = control->Parent(); p && p != FForm; p = p->Parent()) {
    r.translate(p->Left() + p->ClientRect().Left, p->Top() + p->ClientRect().Top);
  }
  return r;
}

TControl* TDesignSurface::ControlAt(QPoint p) const {
  // The deepest control under p that the form owns; later ones lie on top.
  TControl* found = nullptr;
  TWinControl* parent = FForm;
  for (bool deeper = true; deeper && parent;) {
    deeper = false;
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
      TControl* c = parent->Controls(i);
      // Parts that a control made for itself have another owner and are skipped, so a click on
      // them selects the control.
      if (c->Owner() != FForm || !RectOf(c).contains(p)) continue;
      found = c;
      // Null for a control that cannot hold others, which ends the search.
      parent = dynamic_cast<TWinControl*>(c);
      deeper = true;
      break;
    }
  }
  return found;
}

int TDesignSurface::HandleAt(QPoint p) const {
  if (FSelection.size() != 1) return -1;
  auto* control = dynamic_cast<TControl*>(FSelection.front());
  if (!control) return -1;
  const auto centres = HandleCentres(RectOf(control));
  for (int i = 0; i < 8; ++i) {
    // One extra pixel on each side makes the 6-pixel handle easier to hit.
    if (HandleRect(centres[i]).adjusted(-1, -1, 1, 1).contains(p)) return i;
  }
  return -1;
}

void TDesignSurface::MousePress(QPoint p, Qt::KeyboardModifiers modifiers) {
  if (FPlacing) {
    const TClassInfo* cls = FPlacing;
    // Placing works for one click and is cleared before Place sends its signals.
    FPlacing = nullptr;
    Place(*cls, p.x(), p.y());
    return;
  }
  // Handles are tried before controls because they stick out over the edge and may cover a
  // neighbour.
  FHandle = HandleAt(p);
  if (FHandle < 0) {
    TControl* hit = ControlAt(p);
    if (!hit) {
      Select({});
      return;
    }
    std::vector<TComponent*> selection = FSelection;
    const bool selected = std::find(selection.begin(), selection.end(), hit) != selection.end();
    if (modifiers & Qt::ShiftModifier) {
      if (selected) {
        std::erase(selection, hit);
      } else {
        selection.push_back(hit);
      }
    } else if (!selected) {
      selection = {hit};
    }
    Select(selection);
  }
  FDrag = FHandle >= 0 ? TDrag::Resize : TDrag::Move;
  FDragStart = p;
  FDragged = false;
  // Runs parallel to the selection; a component that is no control gets an empty rectangle, just
  // to keep the indexes aligned.
  FDragBounds.clear();
  for (TComponent* c : FSelection) {
    auto* control = dynamic_cast<TControl*>(c);
    FDragBounds.push_back(control ? control->BoundsRect() : TRect{});
  }
}

void TDesignSurface::MouseMove(QPoint p) {
  if (FDrag == TDrag::None) return;
  const int dx = p.x() - FDragStart.x();
  const int dy = p.y() - FDragStart.y();
  // Small jitter during a click moves nothing. Once the threshold is passed, the drag follows the
  // mouse even back to its start.
  if (!FDragged && std::abs(dx) + std::abs(dy) < QApplication::startDragDistance()) return;
  FDragged = true;
  for (std::size_t i = 0; i < FSelection.size(); ++i) {
    auto* control = dynamic_cast<TControl*>(FSelection[i]);
    if (!control) continue;
    // Works from the bounds at the press, not the current ones, so steps do not add up. With Left
    // 100, Right 150 and handle 7 pulled by 60, Left becomes min(160, 142) = 142, which leaves the
    // minimum width of 8.
    TRect r = FDragBounds[i];
    if (FDrag == TDrag::Move) {
      control->SetBounds(r.Left + dx, r.Top + dy, r.Width(), r.Height());
      continue;
    }
    if (FHandle == 0 || FHandle == 6 || FHandle == 7)
      r.Left = std::min(r.Left + dx, r.Right - MinimumSize);
    if (FHandle == 0 || FHandle == 1 || FHandle == 2)
      r.Top = std::min(r.Top + dy, r.Bottom - MinimumSize);
    if (FHandle >= 2 && FHandle <= 4) r.Right = std::max(r.Right + dx, r.Left + MinimumSize);
    if (FHandle >= 4 && FHandle <= 6) r.Bottom = std::max(r.Bottom + dy, r.Top + MinimumSize);
    control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
  UpdateOverlay();
}

void TDesignSurface::MouseRelease() {
  const bool dragged = FDragged;
  FDrag = TDrag::None;
  FDragged = false;
  // A click without a drag does not mark the form as changed.
  if (dragged) Modified();
}

// Returning true swallows the event, so a button under design is not pressed. Events outside the
// form pass untouched.
bool TDesignSurface::eventFilter(QObject* watched, QEvent* event) {
  QWidget* form = FormWidget();
  if (!Within(form, watched) || watched == FOverlay.data()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        // The watched widget may be a child with its own origin, hence the way through global
        // coordinates.
        MousePress(form->mapFromGlobal(mouse->globalPosition().toPoint()), mouse->modifiers());
      }
      return true;
    }
    case QEvent::MouseMove:
      MouseMove(form->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
      return true;
    case QEvent::MouseButtonRelease:
      MouseRelease();
      return true;
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
      return true;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Delete) DeleteSelection();
      if (key == Qt::Key_Escape) Select({});
      return true;
    }
    case QEvent::Close:
      // The form stays while the designer holds it.
      event->ignore();
      // Only the form's own close event is swallowed.
      return watched == form;
    case QEvent::Resize:
      // The overlay follows the form's size, and the form still handles the event itself.
      if (watched == form && FOverlay) FOverlay->setGeometry(form->rect());
      return false;
    default:
      return false;
  }
}
