/*
 * Puts a Qt widget behind each standard control and carries changes both ways. MakeControlPeer
 * picks the peer class for a control's kind; its constructor builds the widget, hands it to Take,
 * and then connects the signals that report clicks, typing and tab changes to the control's window
 * as messages. In the other direction the control calls the Set methods, which update the widget
 * without sending a notification back. Tab sheets also register with their page control's peer,
 * which keeps its tab row in step with them. Fonts, text extents and the screen rectangle are
 * converted to and from Qt's types at the end.
 */
#include "control_peers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "group_box.h"
#include "input.h"
#include "qt_back_end.h"
#include "vcl/com_ctrls.h"
#include "vcl/ext_ctrls.h"
#include "widget_peer.h"

namespace {

// Signals and filters hold the window handle, never the peer: a widget
// outlives its peer until Qt deletes it.
void Notify(HWND handle, int index, WORD code) {
  // The index travels in the low word of wParam and the code in the high word, so a click on radio
  // item 2 arrives as index 2 with BN_CLICKED. The window names itself as the sender in lParam.
  SendMessage(handle, WM_COMMAND, MAKEWPARAM(index, code), reinterpret_cast<LPARAM>(handle));
}

// Qt's focus chain through the parent's children in their TabOrder; the
// control whose peer is being made has its widget already, not its peer.
void ApplyTabOrder(const TWinControl& parent, const TWinControl& made, QWidget* widget) {
  QWidget* previous = nullptr;
  for (TWinControl* c : TabOrderList(parent)) {
    QWidget* w = c == &made ? widget : nullptr;
    if (auto* peer = dynamic_cast<TQtPeer*>(c->Peer()); peer && !w) w = peer->Widget();
    // A control with no Qt widget yet is stepped over and the chain joins its neighbours: of A, B
    // and C with B missing, A is linked straight to C. That control is linked in when its own peer
    // is made.
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

Qt::Alignment QtAlignmentOf(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

class TQtControlPeer : public TQtPeerBase<TWindowPeer> {
 public:
  using TQtPeerBase::TQtPeerBase;
  ~TQtControlPeer() override { Retire(); }

 protected:
  HWND Handle() const { return FHandle; }
  // Shows the control's state in the widget, as every peer does when made.
  void Take(QWidget* widget) {
    // The handle is stored first because the event filter below needs it, and because derived
    // constructors copy Handle() into their signal handlers right after Take returns. A handler
    // connected before Take would capture a null handle.
    FHandle = FControl.Handle();
    if (ControlShowsHint(FControl)) widget->setToolTip(Q(FControl.Hint()));
    // FocusAndKeys leaves mouse events out of the forwarding. Clicks are reported through the
    // widgets' own signals instead.
    widget->installEventFilter(new TInputForwarder(FHandle, TInput::FocusAndKeys, widget));
    // During construction a virtual call reaches only the class whose constructor is running.
    // While TQtFramePeer's constructor is in Take, for instance, the radio group's overrides
    // cannot run, so the radio group does its own set-up afterwards.
    Adopt(widget);
    if (FControl.Parent()) ApplyTabOrder(*FControl.Parent(), FControl, widget);
  }

 private:
  HWND FHandle = nullptr;
};

class TQtLabelPeer : public TQtControlPeer {
 public:
  explicit TQtLabelPeer(TLabel& label) : TQtControlPeer(label) {
    auto* widget = new QLabel(ParentWidgetOf(label));
    widget->setAlignment(QtAlignmentOf(label.Alignment()));
    // A label has no window of its own where the VCL draws it: clicks go
    // to what lies under it, such as a tab row it overlaps.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    Take(widget);
  }
  // A carriage return breaks the line, as the window system's labels do.
  void SetText(const std::string& text) override {
    QString shown = Q(text);
    // Pairs are replaced before lone returns. The other way round, "a\r\nb" would become "a\n\nb"
    // and show an empty line between the two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label()->setText(shown);
  }
  void SetAlignment(TAlignment alignment) override {
    Label()->setAlignment(QtAlignmentOf(alignment));
  }

 private:
  QLabel* Label() const { return static_cast<QLabel*>(Widget()); }
};

class TQtButtonPeer : public TQtControlPeer {
 public:
  explicit TQtButtonPeer(TButton& button) : TQtControlPeer(button) {
    auto* widget = new QPushButton(ParentWidgetOf(button));
    Take(widget);
    // Passing the widget as context ends the connection when the widget is destroyed.
    QObject::connect(widget, &QPushButton::clicked, widget,
                     [h = Handle()] { Notify(h, 0, BN_CLICKED); });
  }
  void SetText(const std::string& text) override {
    static_cast<QPushButton*>(Widget())->setText(Q(text));
  }
};

class TQtCheckBoxPeer : public TQtControlPeer {
 public:
  explicit TQtCheckBoxPeer(TCheckBox& box) : TQtControlPeer(box) {
    auto* widget = new QCheckBox(ParentWidgetOf(box));
    widget->setChecked(box.Checked());
    Take(widget);
    // The clicked signal comes from a click, not from setChecked, so applying the control's state
    // does not look like the user's choice.
    QObject::connect(widget, &QCheckBox::clicked, widget,
                     [h = Handle()] { Notify(h, 0, BN_CLICKED); });
  }
  void SetText(const std::string& text) override { Box()->setText(Q(text)); }
  void SetChecked(bool checked) override {
    const QSignalBlocker quiet(Box());
    Box()->setChecked(checked);
  }

 private:
  QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget()); }
};

class TQtEditPeer : public TQtControlPeer {
 public:
  explicit TQtEditPeer(TEdit& edit) : TQtControlPeer(edit) {
    auto* widget = new QLineEdit(ParentWidgetOf(edit));
    widget->setReadOnly(edit.ReadOnly());
    Take(widget);
    // QLineEdit emits textEdited for the user's edits only, not for setText. SetText therefore
    // needs no signal blocker here, unlike the memo's.
    QObject::connect(widget, &QLineEdit::textEdited, widget, [h = Handle()](const QString& s) {
      const std::string text = s.toStdString();
      // The pointer refers to a local string, so it is valid only until SendMessage returns.
      SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    });
  }
  void SetText(const std::string& text) override {
    // Setting the text moves the cursor to the end and drops the undo history, so a text equal to
    // the one shown must not be set again. Otherwise a control answering WM_SETTEXT with SetText
    // would disturb the user in the middle of a word.
    if (Edit()->text() != Q(text)) Edit()->setText(Q(text));
  }
  void SetReadOnly(bool readOnly) override { Edit()->setReadOnly(readOnly); }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(Widget()); }
};

class TQtMemoPeer : public TQtControlPeer {
 public:
  explicit TQtMemoPeer(TMemo& memo) : TQtControlPeer(memo) {
    auto* widget = new QPlainTextEdit(ParentWidgetOf(memo));
    widget->setReadOnly(memo.ReadOnly());
    Take(widget);
    // This comes after Take because Memo() needs the widget to be in place.
    SetScrollBars(memo.ScrollBars());
    // QPlainTextEdit reports program changes through textChanged as well as typing, which is why
    // SetText blocks the signals while it replaces the text.
    QObject::connect(widget, &QPlainTextEdit::textChanged, widget, [h = Handle(), widget] {
      const std::string text = widget->toPlainText().toStdString();
      SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    });
  }
  void SetText(const std::string& text) override {
    // Returning early keeps the cursor, the selection and the undo history when the text is
    // already shown.
    if (Memo()->toPlainText() == Q(text)) return;
    const QSignalBlocker quiet(Memo());  // not the user's change
    Memo()->setPlainText(Q(text));
  }
  void SetReadOnly(bool readOnly) override { Memo()->setReadOnly(readOnly); }
  // A bar asked for is always shown; without one Qt shows it as needed.
  void SetScrollBars(TScrollStyle bars) override {
    const bool vertical = bars == ssVertical || bars == ssBoth;
    const bool horizontal = bars == ssHorizontal || bars == ssBoth;
    Memo()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    Memo()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAsNeeded);
    // Wrapped lines fit the width and would leave a horizontal bar nothing to scroll, so asking
    // for that bar turns wrapping off. With ssVertical the text wraps and only the vertical bar is
    // always on.
    Memo()->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  }

 private:
  QPlainTextEdit* Memo() const { return static_cast<QPlainTextEdit*>(Widget()); }
};

// The frame follows the box's size and font; the peers of group boxes
// and radio groups share it.
class TQtFramePeer : public TQtControlPeer {
 public:
  explicit TQtFramePeer(TGroupBox& box) : TQtControlPeer(box), FBox(box) {
    Take(new TQtGroupBox(ParentWidgetOf(box)));
  }
  void SetText(const std::string& text) override {
    Box()->SetTitle(Q(text));
    ShowFrame();
  }
  void SetBounds(const TRect& bounds) override {
    TQtControlPeer::SetBounds(bounds);
    ShowFrame();
  }
  void SetFont(const TFont& font) override {
    TQtControlPeer::SetFont(font);
    ShowFrame();
  }

 protected:
  TQtGroupBox* Box() const { return static_cast<TQtGroupBox*>(Widget()); }

 private:
  // QRect is built from a corner and a size, not from two corners: Left 10 and Right 60 give a
  // width of 50.
  static QRect QtRect(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }
  void ShowFrame() {
    // Both rectangles are asked of the control on each call and not stored here, so this must run
    // after any change that can move them. Without a widget it does nothing.
    if (Box()) Box()->SetFrame(QtRect(FBox.FrameRect()), QtRect(FBox.CaptionRect()));
  }

  TGroupBox& FBox;
};

// The buttons sit where the group's ItemRect puts them.
class TQtRadioGroupPeer : public TQtFramePeer {
 public:
  explicit TQtRadioGroupPeer(TRadioGroup& group) : TQtFramePeer(group), FGroup(group) {
    // The base constructor has already run Take, so Box() and Handle() are usable here. The box
    // owns the button group.
    FButtons = new QButtonGroup(Box());
    QObject::connect(FButtons, &QButtonGroup::idClicked, Box(),
                     [h = Handle()](int id) { Notify(h, id, BN_CLICKED); });
    SetItems(std::vector<std::string>(group.Items().begin(), group.Items().end()));
  }
  void SetBounds(const TRect& bounds) override {
    TQtFramePeer::SetBounds(bounds);
    Arrange();
  }
  void SetFont(const TFont& font) override {
    TQtFramePeer::SetFont(font);
    Arrange();
  }
  void SetItems(const std::vector<std::string>& items) override {
    // The call to buttons() returns a list of its own, so removing buttons from the group inside
    // the loop does not upset the iteration.
    for (QAbstractButton* b : FButtons->buttons()) {
      FButtons->removeButton(b);
      delete b;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* button = new QRadioButton(Q(items[i]), Widget());
      // The button's id is its item index. SetItemIndex, Arrange and the click notification all
      // rely on that.
      FButtons->addButton(button, static_cast<int>(i));
      // A child added to a parent that is already visible stays hidden until it is shown itself.
      button->show();
    }
    // The new buttons start unchecked, so the control's choice has to be applied again.
    SetItemIndex(FGroup.ItemIndex());
    Arrange();
  }
  void SetItemIndex(int index) override {
    const QSignalBlocker quiet(FButtons);
    // Ids run from 0, so -1 or an index past the last item finds no button and falls through to
    // clearing the current choice.
    if (QAbstractButton* b = FButtons->button(index)) {
      b->setChecked(true);
    } else if (QAbstractButton* checked = FButtons->checkedButton()) {
      FButtons->setExclusive(false);  // an exclusive group cannot clear its choice
      checked->setChecked(false);
      FButtons->setExclusive(true);
    }
  }
  // The count is not used: each button's new place comes from the control's ItemRect.
  void SetColumns(int) override { Arrange(); }

 private:
  void Arrange() {
    // The group is null until the constructor body has created it.
    if (!FButtons) return;
    for (QAbstractButton* b : FButtons->buttons()) {
      const TRect r = FGroup.ItemRect(FButtons->id(b));
      b->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    }
  }

  TRadioGroup& FGroup;
  QButtonGroup* FButtons = nullptr;
};

QFrame::Shadow ShadowOf(TBevelCut cut) {
  // Every cut other than bvLowered counts as raised, bvNone included, so the caller has to rule
  // out bvNone first.
  return cut == bvLowered ? QFrame::Sunken : QFrame::Raised;
}

class TQtPanelPeer : public TQtControlPeer {
 public:
  explicit TQtPanelPeer(TPanel& panel) : TQtControlPeer(panel), FPanel(panel) {
    auto* frame = new QFrame(ParentWidgetOf(panel));
    if (panel.BevelOuter() != bvNone) {
      frame->setFrameStyle(QFrame::Panel | ShadowOf(panel.BevelOuter()));
      frame->setLineWidth(panel.BevelWidth());
    }
    // The caption is created before Take so that SetText, SetBounds and SetAlignment have a label
    // to work on from then on.
    FCaption = new QLabel(frame);
    FCaption->setAlignment(QtAlignmentOf(panel.Alignment()));
    FCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    FCaption->lower();  // beneath the panel's children
    Take(frame);
  }
  void SetText(const std::string& text) override { FCaption->setText(Q(text)); }
  void SetAlignment(TAlignment alignment) override {
    FCaption->setAlignment(QtAlignmentOf(alignment));
  }
  void SetBounds(const TRect& bounds) override {
    TQtControlPeer::SetBounds(bounds);
    // The label covers the whole client area, and its alignment places the text within it. The
    // area is read after the base call has applied the new bounds.
    const TRect r = FPanel.ClientRect();
    FCaption->setGeometry(r.Left, r.Top, r.Width(), r.Height());
  }

 private:
  TPanel& FPanel;
  QLabel* FCaption;
};

class TQtTabSheetPeer;

// A tab row above the sheets' area; the sheets are child windows placed
// and shown by the page control itself.
class TQtPageControlPeer : public TQtControlPeer {
 public:
  explicit TQtPageControlPeer(TPageControl& pages) : TQtControlPeer(pages) {
    auto* widget = new QWidget(ParentWidgetOf(pages));
    FFrame = new QFrame(widget);
    FFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    FTabs = new QTabBar(widget);
    FTabs->setDrawBase(false);
    FTabs->setExpanding(false);
    Take(widget);
    // QTabBar emits currentChanged for changes made by code too. Each method below that selects,
    // inserts or removes a tab therefore blocks signals, or the control would take its own change
    // for the user's.
    QObject::connect(FTabs, &QTabBar::currentChanged, widget,
                     [h = Handle()](int index) { Notify(h, index, TCN_SELCHANGE); });
  }
  void SetBounds(const TRect& bounds) override {
    TQtControlPeer::SetBounds(bounds);
    const int tabsBottom = TPageControl::FrameWidth + TPageControl::TabHeight;
    FTabs->setGeometry(0, 0, bounds.Width(), tabsBottom);
    // The frame starts two pixels up, under the tab row, and is two pixels taller to make up for
    // it. With a height of 200 and tabsBottom at 24 it starts at 22, is 178 high and still ends at
    // 200. The tab bar was created later, so it lies on top where they overlap.
    FFrame->setGeometry(0, tabsBottom - 2, bounds.Width(), bounds.Height() - tabsBottom + 2);
  }
  void SetActivePage(int index) override {
    const QSignalBlocker quiet(FTabs);
    FTabs->setCurrentIndex(index);
  }
  void AddSheet(TQtTabSheetPeer* sheet, int index, const std::string& caption) {
    // An index out of range is pulled to the nearest end: with two sheets, -1 becomes 0 and 5
    // becomes 2, which appends.
    index = std::clamp(index, 0, static_cast<int>(FSheets.size()));
    FSheets.insert(FSheets.begin() + index, sheet);
    const QSignalBlocker quiet(FTabs);
    FTabs->insertTab(index, Q(caption));
    // Inserting a tab can change which one is current, as the first tab in an empty row does, so
    // the control's active page is set again.
    FTabs->setCurrentIndex(static_cast<TPageControl&>(FControl).ActivePageIndex());
  }
  void RemoveSheet(TQtTabSheetPeer* sheet) {
    const auto at = std::find(FSheets.begin(), FSheets.end(), sheet);
    if (at == FSheets.end()) return;
    const QSignalBlocker quiet(FTabs);
    // The tab is removed first, because its index is computed from an iterator that the erase
    // below invalidates.
    FTabs->removeTab(static_cast<int>(at - FSheets.begin()));
    FSheets.erase(at);
  }
  void SheetCaption(TQtTabSheetPeer* sheet, const std::string& caption) {
    const auto at = std::find(FSheets.begin(), FSheets.end(), sheet);
    if (at != FSheets.end()) FTabs->setTabText(static_cast<int>(at - FSheets.begin()), Q(caption));
  }

 private:
  QFrame* FFrame;
  QTabBar* FTabs;
  // Entry i belongs to tab i. Both must be inserted and removed together, since a sheet's tab is
  // found by its position here.
  std::vector<TQtTabSheetPeer*> FSheets;
};

class TQtTabSheetPeer : public TQtControlPeer {
 public:
  explicit TQtTabSheetPeer(TTabSheet& sheet) : TQtControlPeer(sheet) {
    if (TPageControl* pages = sheet.PageControl()) {
      // This stays null when the page control has no peer of this class; the sheet then has a
      // widget but no tab.
      FPages = dynamic_cast<TQtPageControlPeer*>(pages->Peer());
    }
    Take(new QWidget(ParentWidgetOf(sheet)));
    // The caption is passed along because SheetCaption ignores a sheet that is not in the row yet.
    if (FPages) FPages->AddSheet(this, sheet.PageIndex(), sheet.Caption());
  }
  ~TQtTabSheetPeer() override {
    // FPages is a plain pointer, so the page control's peer has to outlive the peers of its
    // sheets.
    if (FPages) FPages->RemoveSheet(this);
  }
  void SetText(const std::string& text) override {
    if (FPages) FPages->SheetCaption(this, text);
  }

 private:
  TQtPageControlPeer* FPages = nullptr;
};

}  // namespace

QFont QtFontOf(const TFont& font) {
  QFont f(Q(font.Name()));
  // A negative height is the characters' own, as Qt's pixel size is.
  constexpr std::int64_t MaxPixels = 1 << 12;
  // Widening to 64 bits comes before abs, since the lowest 32-bit value has no positive
  // counterpart in 32 bits. A height of -13 gives 13 pixels.
  const std::int64_t pixels = std::abs(std::int64_t{font.Height()});
  // Zero keeps Qt's default size, as setPixelSize needs a positive value.
  if (pixels != 0) f.setPixelSize(static_cast<int>(std::min(pixels, MaxPixels)));
  const TFontStyles style = font.Style();
  f.setBold(style.Contains(fsBold));
  f.setItalic(style.Contains(fsItalic));
  f.setUnderline(style.Contains(fsUnderline));
  f.setStrikeOut(style.Contains(fsStrikeOut));
  return f;
}

std::unique_ptr<TWindowPeer> MakeControlPeer(TWinControl& control, TControlKind kind) {
  // The kind must match the control's class: a dynamic_cast to a reference throws std::bad_cast
  // when it does not.
  switch (kind) {
    case TControlKind::Label:
      return std::make_unique<TQtLabelPeer>(dynamic_cast<TLabel&>(control));
    case TControlKind::Button:
      return std::make_unique<TQtButtonPeer>(dynamic_cast<TButton&>(control));
    case TControlKind::CheckBox:
      return std::make_unique<TQtCheckBoxPeer>(dynamic_cast<TCheckBox&>(control));
    case TControlKind::Edit:
      return std::make_unique<TQtEditPeer>(dynamic_cast<TEdit&>(control));
    case TControlKind::Memo:
      return std::make_unique<TQtMemoPeer>(dynamic_cast<TMemo&>(control));
    case TControlKind::GroupBox:
      return std::make_unique<TQtFramePeer>(dynamic_cast<TGroupBox&>(control));
    case TControlKind::RadioGroup:
      return std::make_unique<TQtRadioGroupPeer>(dynamic_cast<TRadioGroup&>(control));
    case TControlKind::Panel:
      return std::make_unique<TQtPanelPeer>(dynamic_cast<TPanel&>(control));
    case TControlKind::PageControl:
      return std::make_unique<TQtPageControlPeer>(dynamic_cast<TPageControl&>(control));
    case TControlKind::TabSheet:
      return std::make_unique<TQtTabSheetPeer>(dynamic_cast<TTabSheet&>(control));
  }
  return nullptr;
}

std::unique_ptr<TWindowPeer> TQtBackEnd::CreateControlPeer(TWinControl& control,
                                                           TControlKind kind) {
  return MakeControlPeer(control, kind);
}

TSize TQtBackEnd::TextExtent(const TFont& font, const std::string& text) const {
  const QFontMetrics metrics(QtFontOf(font));
  // The height is the font's and does not depend on the text, so an empty string has width 0 but a
  // full line's height.
  return {metrics.horizontalAdvance(Q(text)), metrics.height()};
}

TRect TQtBackEnd::ScreenRect() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return TBackEnd::ScreenRect();
  const QRect r = screen->availableGeometry();
  // QRect::right() is left + width - 1, whereas TRect's edge is exclusive. A 1920 pixel wide area
  // starting at 0 must end at 1920, not 1919.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
