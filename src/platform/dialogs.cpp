/*
 * Builds a dialog of Qt widgets from a template and runs it modally, turning clicks, keys and
 * scrolling into messages for a dialog procedure. RunModalDialogFrom keeps the DialogSession on
 * its stack, registers a NativeWindow for the dialog and each control, and sends WM_INITDIALOG;
 * then a responder answers through DialogModalView, or exec() waits for the user. Handlers hold
 * window handles and look the records up again at each use. EndModalDialog stores the result and
 * sets the ended flag, which silences further input; the destroy messages follow, and the widgets
 * go last.
 */
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

#include "platform/dialog_units.h"
#include "platform/graphics_qt.h"
#include "platform/modal_responder.h"
#include "platform/modal_wait.h"
#include "platform/resource_script.h"
#include "platform/window_qt.h"

namespace kelto {

class DialogWidget;

// One modal run of a dialog template.
struct DialogSession {
  WindowHandle handle;
  const DialogTemplate* source = nullptr;
  DialogProcedure procedure = nullptr;
  QPointer<DialogWidget> widget;
  std::vector<WindowHandle> controls;  // in template order
  // Once set, the button, key, close and scroll handlers send nothing more; WM_DESTROY and
  // WM_NCDESTROY still go out.
  bool ended = false;
  // Tells EndModalDialog whether there is an event loop to leave: a dialog ended during
  // WM_INITDIALOG or by the responder has none.
  bool running = false;  // inside exec()
  std::int32_t result = 0;
};

namespace {

// Answers 0 when there is no procedure or the window is gone, the same as a procedure that did not
// handle the message. The procedure may end the dialog during the call, so callers must not count
// on the session still being open afterwards.
LResult CallProcedure(DialogSession& session, std::uint32_t message, WParam wParam, LParam lParam) {
  if (session.procedure == nullptr || !IsWindow(session.handle)) return 0;
  return session.procedure(session.handle, message, wParam, lParam);
}

NativeWindow* ControlNative(WindowHandle control) {
  NativeWindow* window = FindNative(control);
  return window != nullptr && window->kind == NativeKind::Control ? window : nullptr;
}

// These are the kinds whose widgets derive from QAbstractButton; DialogModalView::Press relies on
// that for its static_cast.
bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::DefaultPushButton || kind == ControlKind::PushButton ||
         kind == ControlKind::AutoCheckBox || kind == ControlKind::AutoRadioButton;
}

// Enter presses the push button that has the focus, else the default button; with neither,
// it is IDOK.
void PressEnter(DialogSession& session) {
  if (session.ended) return;
  WindowHandle pressed;
  std::int32_t id = IDOK;
  // A default button is noted but the search goes on, while a focused push button stops it, so
  // focus wins wherever the two stand in the template. With a default button of id 10 first and a
  // focused one of id 20 after it, id goes from IDOK to 10 to 20, and 20 is sent.
  for (WindowHandle control : session.controls) {
    NativeWindow* native = ControlNative(control);
    if (native == nullptr || !native->outer) continue;
    const bool push = native->controlKind == ControlKind::PushButton ||
                      native->controlKind == ControlKind::DefaultPushButton;
    if (push && native->outer->hasFocus()) {
      pressed = control;
      id = native->controlId;
      break;
    }
    if (native->controlKind == ControlKind::DefaultPushButton && !pressed) {
      pressed = control;
      id = native->controlId;
    }
  }
  CallProcedure(session, WM_COMMAND, MakeWParam(static_cast<std::uint16_t>(id), BN_CLICKED),
                ToParam(pressed));
}

// IDCANCEL is sent whether or not the template has such a control; without one the control handle
// in the message is empty.
void PressEscape(DialogSession& session) {
  if (session.ended) return;
  CallProcedure(session, WM_COMMAND, static_cast<WParam>(IDCANCEL),
                ToParam(DialogItem(session.handle, IDCANCEL)));
}

void PressCloseBox(DialogSession& session) {
  if (session.ended) return;
  // A nonzero answer to WM_CLOSE means the procedure dealt with it. If it ended the dialog and
  // still answered 0, PressEscape finds the session ended and sends no second message.
  if (CallProcedure(session, WM_CLOSE, 0, 0) == 0) PressEscape(session);
}

// Automatic radio buttons: the pressed one is checked, the others of its group are not.
// A group runs from a control marked ControlGroup to the next one so marked.
void CheckRadioInGroup(DialogSession& session, WindowHandle pressed) {
  const auto& controls = session.controls;
  std::size_t at = 0;
  while (at < controls.size() && controls[at] != pressed) ++at;
  if (at == controls.size()) return;
  std::size_t first = at;
  // Goes back to the nearest control marked ControlGroup, the pressed one included, or to the
  // first control when none is marked. With marks at 1 and 4 and the button at 2 pressed, first
  // becomes 1, and the loop below covers 1, 2 and 3 and stops at 4.
  while (first > 0) {
    NativeWindow* native = ControlNative(controls[first]);
    if (native != nullptr && (native->controlFlags & ControlGroup)) break;
    --first;
  }
  for (std::size_t i = first; i < controls.size(); ++i) {
    NativeWindow* native = ControlNative(controls[i]);
    if (native == nullptr) continue;
    // Marks up to the pressed control open its own group, so a mark ends the walk only past it.
    if (i > at && (native->controlFlags & ControlGroup)) break;
    if (native->controlKind == ControlKind::AutoRadioButton) {
      // Setting the state from code emits no clicked signal, so the other buttons of the group
      // send no WM_COMMAND of their own.
      SetButtonCheckState(controls[i], controls[i] == pressed ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void ButtonClicked(DialogSession& session, WindowHandle control) {
  if (session.ended) return;
  NativeWindow* native = ControlNative(control);
  if (native == nullptr) return;
  // The group is settled before the message goes out, so a procedure that reads the buttons while
  // handling it sees the new choice.
  if (native->controlKind == ControlKind::AutoRadioButton) CheckRadioInGroup(session, control);
  CallProcedure(session, WM_COMMAND,
                MakeWParam(static_cast<std::uint16_t>(native->controlId), BN_CLICKED),
                ToParam(control));
}

void ScrollRequest(DialogSession& session, WindowHandle bar, std::uint16_t code,
                   std::int32_t position) {
  if (session.ended) return;
  // The position travels in 16 bits: 0 to 65535 arrive unchanged, while 70000 would arrive as
  // 4464.
  CallProcedure(session, WM_HSCROLL, MakeWParam(code, static_cast<std::uint16_t>(position)),
                ToParam(bar));
}

// "&Browse" shows as "Browse" (the mnemonic is for buttons); "&&" is one "&".
QString StaticText(std::string_view text, bool noPrefix) {
  const QString raw = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  if (noPrefix) return raw;
  QString shown;
  for (int i = 0; i < raw.size(); ++i) {
    // Skips the ampersand and takes the character after it as it is, so "A&&B &C" becomes "A&B C".
    // An ampersand at the very end has nothing after it and stays.
    if (raw[i] == QLatin1Char('&') && i + 1 < raw.size()) {
      ++i;
    }
    shown += raw[i];
  }
  return shown;
}

// A radio button that, like the desktop's automatic ones, a click only ever checks.
class RadioControl : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // These buttons are not auto-exclusive, so the inherited step would toggle, and a second click
  // would uncheck a checked button.
  void nextCheckState() override { setChecked(true); }
};

}  // namespace

// The dialog window: Enter, Escape and the close box go to the dialog procedure, which
// alone ends the dialog.
class DialogWidget : public QDialog {
 public:
  // The session is borrowed, not owned: it must outlive this widget.
  DialogWidget(DialogSession* session, QWidget* parent, Qt::WindowFlags flags)
      : QDialog(parent, flags), session_(session) {}

  // QDialog's own accept and reject would close the window. Here they just pass the request to the
  // procedure; the closing is done by EndModalDialog, which calls done() directly.
  void accept() override {
    if (session_ != nullptr) PressEnter(*session_);
  }
  void reject() override {
    if (session_ != nullptr) PressEscape(*session_);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (session_ == nullptr) return;
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        PressEnter(*session_);
        return;
      case Qt::Key_Escape:
        PressEscape(*session_);
        return;
      default:
        // Goes past QDialog to QWidget, so that QDialog's own handling of keys such as Enter does
        // not run beside the one above.
        QWidget::keyPressEvent(event);
    }
  }
  void closeEvent(QCloseEvent* event) override {
    // EndModalDialog sets ended before it calls done(), so a close that belongs to ending the
    // dialog passes here. Any earlier close is refused and becomes a WM_CLOSE, and the window
    // stays until the procedure ends the dialog.
    if (session_ == nullptr || session_->ended) {
      QDialog::closeEvent(event);
      return;
    }
    event->ignore();
    PressCloseBox(*session_);
  }
  void paintEvent(QPaintEvent* event) override {
    QDialog::paintEvent(event);
    if (!(windowFlags() & Qt::FramelessWindowHint)) return;
    // Without a title bar the desktop draws no frame: draw a raised one.
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the light edges, so the two corners they share take the shadow colour.
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }

 private:
  DialogSession* session_;
};

namespace {

// A push button that paints again on gaining focus only when that shows: its focus
// rectangle is drawn once the keyboard has moved focus in its dialog, not before. (A dialog
// that opens and then becomes active would otherwise paint its button a second time, the
// same.) For a button that is never auto-default, as these are, painting again is all the
// base does on gaining focus.
class DialogButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    if (window()->testAttribute(Qt::WA_KeyboardFocusChange)) QPushButton::focusInEvent(event);
  }
};

// Makes the Qt widget for one template control, owned by parent. The signal handlers keep a plain
// pointer to the session and the control's handle by value, so the widgets must be deleted before
// the session goes, which RunModalDialogFrom sees to.
QWidget* MakeControlWidget(DialogSession& session, const DialogControl& c, QWidget* parent,
                           WindowHandle handle) {
  const QString text = QString::fromUtf8(c.text.data(), static_cast<int>(c.text.size()));
  DialogSession* s = &session;
  switch (c.kind) {
    case ControlKind::DefaultPushButton:
    case ControlKind::PushButton: {
      auto* button = new DialogButton(text, parent);
      // Push buttons in a QDialog are auto-default unless told otherwise and would take over the
      // default role when focused. PressEnter makes that choice itself from the focus and the
      // template.
      button->setAutoDefault(false);
      button->setDefault(c.kind == ControlKind::DefaultPushButton);
      QObject::connect(button, &QPushButton::clicked, [s, handle] { ButtonClicked(*s, handle); });
      return button;
    }
    case ControlKind::AutoCheckBox: {
      auto* box = new QCheckBox(text, parent);
      QObject::connect(box, &QCheckBox::clicked, [s, handle] { ButtonClicked(*s, handle); });
      return box;
    }
    case ControlKind::AutoRadioButton: {
      auto* radio = new RadioControl(text, parent);
      // Qt's own exclusion works among buttons with the same parent, and all controls here share
      // the dialog, so it would join separate groups into one. CheckRadioInGroup keeps them apart
      // by their ControlGroup marks.
      radio->setAutoExclusive(false);
      QObject::connect(radio, &QRadioButton::clicked, [s, handle] { ButtonClicked(*s, handle); });
      return radio;
    }
    case ControlKind::LeftText:
    case ControlKind::CentredText:
    case ControlKind::RightText: {
      auto* label = new QLabel(StaticText(c.text, (c.flags & ControlNoPrefix) != 0), parent);
      // Keeps text that looks like markup from being shown as rich text.
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
      if (c.kind == ControlKind::CentredText) align = Qt::AlignTop | Qt::AlignHCenter;
      if (c.kind == ControlKind::RightText) align = Qt::AlignTop | Qt::AlignRight;
      label->setAlignment(align);
      return label;
    }
    case ControlKind::GroupBox: {
      auto* group = new QGroupBox(text, parent);
      // Drawn behind the controls it surrounds, and never in the way of the mouse.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      return group;
    }
    case ControlKind::HorizontalScrollBar: {
      auto* bar = new QScrollBar(Qt::Horizontal, parent);
      bar->setRange(0, 100);
      bar->setSingleStep(1);
      bar->setPageStep(10);
      QPointer<QScrollBar> guard(bar);
      // Qt emits this signal after it has moved the slider position but before the value follows,
      // so the move can still be taken back. At value 40 a page step puts the slider at 50; it is
      // set back to 40 and SB_PAGERIGHT is sent, and the bar moves when the procedure calls
      // SetScrollPosition.
      QObject::connect(bar, &QScrollBar::actionTriggered, [s, handle, guard](int action) {
        if (!guard) return;
        std::uint16_t code = 0;
        std::int32_t position = 0;
        switch (action) {
          case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINELEFT;
            break;
          case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINERIGHT;
            break;
          case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGELEFT;
            break;
          case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGERIGHT;
            break;
          case QAbstractSlider::SliderMove:
            code = SB_THUMBTRACK;
            position = guard->sliderPosition();
            // The slider is put back below, so the place the user dragged to is remembered here
            // for the message sent on release.
            guard->setProperty("keltoTrack", position);
            break;
          default:
            return;
        }
        // The bar moves only where the dialog puts it.
        guard->setSliderPosition(guard->value());
        ScrollRequest(*s, handle, code, position);
      });
      QObject::connect(bar, &QScrollBar::sliderReleased, [s, handle, guard] {
        if (!guard) return;
        const QVariant track = guard->property("keltoTrack");
        // A handle pressed and released without a drag has no remembered place, and the bar's
        // value stands in for it.
        ScrollRequest(*s, handle, SB_THUMBPOSITION,
                      track.isValid() ? track.toInt() : guard->value());
        guard->setProperty("keltoTrack", QVariant());
      });
      return bar;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(parent);
      const QIcon icon = ProgramIcon();
      if (!icon.isNull()) label->setPixmap(icon.pixmap(32, 32));
      return label;
    }
    case ControlKind::SunkenSeparator: {
      auto* line = new QFrame(parent);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
    case ControlKind::ListBox:
      return new QListWidget(parent);
    case ControlKind::ReadOnlyText: {
      auto* reader = new QPlainTextEdit(text, parent);
      reader->setReadOnly(true);
      reader->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
      reader->setFocusPolicy(Qt::StrongFocus);
      reader->setTabChangesFocus(true);
      return reader;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      // What the user types is the control's text at once, as the dialog reads it.
      QObject::connect(edit, &QLineEdit::textEdited, [handle](const QString& now) {
        // textEdited comes from the user's typing and not from setText, so a text set through
        // ShowControlText does not return here.
        if (NativeWindow* native = ControlNative(handle)) native->text = now.toStdString();
      });
      return edit;
    }
  }
  return new QWidget(parent);
}

// The responder's handle on a running template dialog.
class DialogModalView : public ModalView {
 public:
  explicit DialogModalView(DialogSession& session) : session_(session) {}

  ModalKind Kind() const override { return ModalKind::Dialog; }
  std::int32_t TemplateId() const override { return session_.source->id; }
  WindowHandle Handle() const override { return session_.handle; }
  std::string Caption() const override { return WindowTitle(session_.handle); }
  std::vector<ModalControl> Controls() const override {
    std::vector<ModalControl> list;
    for (WindowHandle control : session_.controls) {
      NativeWindow* native = ControlNative(control);
      if (native == nullptr || !native->outer) continue;
      ModalControl c;
      c.id = native->controlId;
      c.kind = native->controlKind;
      // The text comes from the control's record rather than the widget, so whatever changes the
      // one must keep the other in step.
      c.text = native->text;
      c.checked = ButtonCheckState(control) == BST_CHECKED;
      c.enabled = native->outer->isEnabled();
      // The responder runs before exec() shows the dialog, when isVisible() would be false for
      // every control. isHidden() is true just for those hidden on purpose.
      c.visible = !native->outer->isHidden();
      if (auto* bar = qobject_cast<QScrollBar*>(native->outer.data()); bar != nullptr) {
        c.scrollPosition = bar->value();
        c.scrollMin = bar->minimum();
        c.scrollMax = bar->maximum();
      }
      list.push_back(std::move(c));
    }
    return list;
  }
  bool Press(std::int32_t id) override {
    NativeWindow* native = Usable(id);
    if (native == nullptr || !IsButtonKind(native->controlKind)) return false;
    // click() runs the connected handler before it returns, so the procedure has had its
    // WM_COMMAND by then and the dialog may already have ended.
    static_cast<QAbstractButton*>(native->outer.data())->click();
    return true;
  }
  bool SetChecked(std::int32_t id, bool checked) override {
    NativeWindow* native = Usable(id);
    if (native == nullptr || (native->controlKind != ControlKind::AutoCheckBox &&
                              native->controlKind != ControlKind::AutoRadioButton)) {
      return false;
    }
    const bool now = ButtonCheckState(native->handle) == BST_CHECKED;
    // A control already in the wanted state counts as success and sends no message. Otherwise the
    // change is made by a click, so the procedure hears of it as it would from the user.
    if (now == checked) return true;
    // A click never unchecks a radio button.
    if (native->controlKind == ControlKind::AutoRadioButton && !checked) return false;
    return Press(id);
  }
  bool Scroll(std::int32_t id, std::uint16_t code, std::int32_t position) override {
    NativeWindow* native = Usable(id);
    if (native == nullptr || native->controlKind != ControlKind::HorizontalScrollBar) return false;
    // The bar itself is not touched: as with the user's scrolling, the procedure decides where it
    // goes.
    ScrollRequest(session_, native->handle, code, position);
    return true;
  }
  bool PressEnter() override { return Do(kelto::PressEnter); }
  bool PressEscape() override { return Do(kelto::PressEscape); }
  bool PressCloseBox() override { return Do(kelto::PressCloseBox); }
  bool ChooseFile(const std::string&) override { return false; }
  bool TypeText(std::int32_t id, std::string_view text) override {
    NativeWindow* native = Usable(id);
    if (native == nullptr || native->controlKind != ControlKind::Edit) return false;
    // Replaces the whole text. The record is set by hand because setting the widget's text from
    // code does not emit the textEdited signal that otherwise updates it.
    native->text = std::string(text);
    ShowControlText(*native);
    return true;
  }
  bool IsOpen() const override { return !session_.ended; }
  std::int32_t Result() const override { return session_.result; }

 private:
  NativeWindow* Usable(std::int32_t id) {
    if (session_.ended) return nullptr;
    NativeWindow* native = ControlNative(DialogItem(session_.handle, id));
    if (native == nullptr || !native->outer || !native->outer->isEnabled()) return nullptr;
    return native;
  }
  // True means that the dialog was still open and the action was carried out, not that it closed
  // the dialog; IsOpen tells that.
  bool Do(void (*action)(DialogSession&)) {
    if (session_.ended) return false;
    action(session_);
    return true;
  }

  DialogSession& session_;
};

}  // namespace

Point DialogBaseUnits(std::string_view fontName, std::int16_t pointSize) {
  EnsurePlatform();
  // Points become pixels at 96 to the inch: 8 points give 8 * 96 / 72, rounded to 11. The
  // application object must exist before fonts are measured, hence EnsurePlatform first.
  const QFontMetrics metrics(FontOf(fontName, MulDiv(pointSize, 96, 72)));
  const int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Whole-number division at both steps: letters 364 pixels wide in all give 364 / 26 = 14, then
  // (14 + 1) / 2 = 7.
  return Point{(width / 26 + 1) / 2, metrics.height()};
}

std::int32_t RunModalDialog(std::int32_t templateId, WindowHandle owner, DialogProcedure procedure,
                            LParam param) {
  const DialogTemplate* source = FindDialogTemplate(templateId);
  // An unknown template answers -1 before any window is made or any message sent.
  if (source == nullptr) return -1;
  return RunModalDialogFrom(*source, owner, procedure, param);
}

std::int32_t RunModalDialogFrom(const DialogTemplate& sourceTemplate, WindowHandle owner,
                                DialogProcedure procedure, LParam param) {
  EnsurePlatform();
  const DialogTemplate* source = &sourceTemplate;

  DialogSession session;
  session.source = source;
  session.procedure = procedure;

  Qt::WindowFlags flags = Qt::Dialog;
  if (source->style & DialogCaption) {
    // CustomizeWindowHint turns off the default title bar buttons, so a close box appears just
    // when the template has DialogSystemMenu.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (source->style & DialogSystemMenu) flags |= Qt::WindowCloseButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  auto* widget = new DialogWidget(&session, ModalParentWidget(owner), flags);
  session.widget = widget;

  auto native = std::make_unique<NativeWindow>();
  native->kind = NativeKind::Dialog;
  native->parent = owner;
  native->text = std::string(source->caption);
  native->procedure = procedure;
  native->outer = widget;
  native->session = &session;
  // From here on the procedure can be called: CallProcedure sends nothing until the session holds
  // a registered handle.
  session.handle = AddNative(std::move(native));
  TagWidget(widget, session.handle);

  widget->setFont(FontOf(source->fontName, MulDiv(source->fontSize, 96, 72)));
  const Point base = DialogBaseUnits(source->fontName, source->fontSize);
  const Rect client = DialogUnitsToPixels(0, 0, source->width, source->height, base);
  // The rectangle starts at 0, 0, so its right and bottom are the size. With base units of 6 by
  // 13, a template of 100 by 50 gives 100 * 6 / 4 = 150 by 50 * 13 / 8 = 81 pixels.
  widget->setFixedSize(client.right, client.bottom);
  const Rect at = DialogUnitsToPixels(source->x, source->y, 0, 0, base);
  // The template's place counts from the owner's client area, or from the screen's origin when
  // there is no owner window.
  const Point origin = IsWindow(owner) ? ClientOrigin(owner) : Point{0, 0};
  widget->move(origin.x + at.left, origin.y + at.top);
  widget->setWindowTitle(
      QString::fromUtf8(source->caption.data(), static_cast<int>(source->caption.size())));
  widget->setModal(true);

  std::vector<QWidget*> groupBoxes;
  for (const DialogControl& c : source->controls) {
    auto control = std::make_unique<NativeWindow>();
    control->kind = NativeKind::Control;
    control->controlId = c.id;
    control->parent = session.handle;
    control->text = std::string(c.text);
    control->controlKind = c.kind;
    control->controlFlags = c.flags;
    // Registered before its widget exists, because the widget's signal handlers capture the
    // handle. The record was moved away by this call, so it is looked up again below to receive
    // the widget.
    const WindowHandle handle = AddNative(std::move(control));
    QWidget* w = MakeControlWidget(session, c, widget, handle);
    FindNative(handle)->outer = w;
    TagWidget(w, handle);
    Rect r = DialogUnitsToPixels(c.x, c.y, c.width, c.height, base);
    // An icon is 32 pixels square whatever size the template gives, the size of the pixmap its
    // label holds.
    if (c.kind == ControlKind::Icon) r = Rect{r.left, r.top, r.left + 32, r.top + 32};
    // A sunken line is a dark and a light row, so it gets at least two pixels even where the units
    // round to less.
    if (c.kind == ControlKind::SunkenSeparator) r.bottom = std::max(r.bottom, r.top + 2);
    w->setGeometry(ToQRect(r));
    if (c.flags & ControlHidden) w->setVisible(false);
    if (c.flags & ControlDisabled) w->setEnabled(false);
    if (c.kind == ControlKind::GroupBox) groupBoxes.push_back(w);
    session.controls.push_back(handle);
  }
  // Widgets made later lie over earlier ones, so a group box that follows its controls in the
  // template would cover them. Lowering waits until all controls exist.
  for (QWidget* group : groupBoxes) group->lower();

  const WindowHandle first = session.controls.empty() ? WindowHandle{} : session.controls.front();
  // Sent when every control exists but before anything is shown. A nonzero answer asks for the
  // focus to go to the first control that can take it; 0 leaves the focus as the procedure set it.
  const LResult focusFirst = CallProcedure(session, WM_INITDIALOG, ToParam(first), param);
  if (focusFirst != 0 && widget) {
    for (WindowHandle control : session.controls) {
      NativeWindow* c = ControlNative(control);
      if (c != nullptr && c->outer && c->outer->isEnabled() && !c->outer->isHidden() &&
          c->outer->focusPolicy() != Qt::NoFocus) {
        c->outer->setFocus(Qt::OtherFocusReason);
        // An edit field that takes the focus as the dialog opens has its text selected,
        // so that typing replaces it.
        if (auto* edit = qobject_cast<QLineEdit*>(c->outer.data())) edit->selectAll();
        break;
      }
    }
  }

  // The procedure may already have ended the dialog in WM_INITDIALOG; then it is never shown and
  // the stored result is returned.
  if (!session.ended) {
    const ModalWait waitingForAnswer;
    DialogModalView view(session);
    const WindowHandle handle = session.handle;
    // The responder is asked first, and exec() runs just when it gives no answer. The callback
    // holds the handle rather than the session, so a call after the dialog has gone finds no
    // record and does nothing.
    const bool answered = RespondToModal(view, [handle] { EndModalDialog(handle, IDCANCEL); });
    if (!answered && widget) {
      ModalLoopScope waiting(widget);
      session.running = true;
      widget->exec();
      session.running = false;
      // exec() can also return without EndModalDialog, for example when the window is hidden by
      // other code; that counts as Cancel.
      if (!session.ended) {
        session.ended = true;
        session.result = IDCANCEL;
      }
    }
  }
  const std::int32_t result = session.result;

  // These go out while the records and widgets still exist, so the procedure can read its controls
  // one last time; CallProcedure would drop them once the handle is removed.
  CallProcedure(session, WM_DESTROY, 0, 0);
  CallProcedure(session, WM_NCDESTROY, 0, 0);
  for (WindowHandle control : session.controls) RemoveNative(control);
  if (NativeWindow* dialog = FindNative(session.handle); dialog != nullptr)
    dialog->session = nullptr;
  RemoveNative(session.handle);
  // Deletes the control widgets too, as its children. It must happen before the function returns,
  // since they all point to the session on its stack.
  delete widget;
  return result;
}

// False when the handle is not a template dialog with a live session. Called again before the
// dialog has been torn down, it succeeds and the later result replaces the earlier one.
bool EndModalDialog(WindowHandle dialog, std::int32_t result) {
  NativeWindow* native = FindNative(dialog);
  if (native == nullptr || native->kind != NativeKind::Dialog || native->session == nullptr) {
    return false;
  }
  DialogSession& session = *native->session;
  // Must come before done(): closeEvent refuses to close a dialog whose session has not ended.
  session.ended = true;
  session.result = result;
  if (session.running && session.widget) session.widget->done(result);
  return true;
}

std::int32_t DialogTemplateId(WindowHandle dialog) {
  NativeWindow* native = FindNative(dialog);
  if (native == nullptr || native->session == nullptr) return 0;
  return native->session->source->id;
}

WindowHandle DialogItem(WindowHandle dialog, std::int32_t id) {
  NativeWindow* native = FindNative(dialog);
  if (native == nullptr || native->session == nullptr) return {};
  // Where several controls share an id, the first in template order is found.
  for (WindowHandle control : native->session->controls) {
    NativeWindow* c = ControlNative(control);
    if (c != nullptr && c->controlId == id) return control;
  }
  return {};
}

std::int32_t ButtonCheckState(WindowHandle control) {
  NativeWindow* native = ControlNative(control);
  if (native == nullptr || !native->outer) return BST_UNCHECKED;
  if (auto* box = qobject_cast<QCheckBox*>(native->outer.data()); box != nullptr) {
    // Tested before isChecked(), which is true for a partly checked box as well.
    if (box->checkState() == Qt::PartiallyChecked) return 2;
    return box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  }
  if (auto* radio = qobject_cast<QRadioButton*>(native->outer.data()); radio != nullptr) {
    return radio->isChecked() ? BST_CHECKED : BST_UNCHECKED;
  }
  return BST_UNCHECKED;
}

void SetButtonCheckState(WindowHandle control, std::int32_t state) {
  NativeWindow* native = ControlNative(control);
  if (native == nullptr || !native->outer) return;
  if (auto* box = qobject_cast<QCheckBox*>(native->outer.data()); box != nullptr) {
    if (state == 2) {
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    } else {
      // Any state other than BST_CHECKED and 2 clears the box. No clicked signal follows, so the
      // procedure gets no WM_COMMAND for a change it makes itself.
      box->setCheckState(state == BST_CHECKED ? Qt::Checked : Qt::Unchecked);
    }
  } else if (auto* radio = qobject_cast<QRadioButton*>(native->outer.data()); radio != nullptr) {
    radio->setChecked(state == BST_CHECKED);
  }
}

void SetScrollRange(WindowHandle control, std::int32_t min, std::int32_t max, bool) {
  NativeWindow* native = ControlNative(control);
  if (native == nullptr) return;
  auto* bar = qobject_cast<QScrollBar*>(native->outer.data());
  if (bar == nullptr) return;
  // Limits given the wrong way round are exchanged: 100 and 0 become the range 0 to 100.
  if (max < min) std::swap(min, max);
  native->scrollMin = min;
  native->scrollMax = max;
  // Qt also moves the current value into the new range if it lies outside.
  bar->setRange(min, max);
}

std::int32_t SetScrollPosition(WindowHandle control, std::int32_t position, bool) {
  NativeWindow* native = ControlNative(control);
  if (native == nullptr) return 0;
  auto* bar = qobject_cast<QScrollBar*>(native->outer.data());
  if (bar == nullptr) return 0;
  const std::int32_t before = bar->value();
  // With a range of 0 to 100, a position of 130 puts the bar at 100. Setting the value triggers no
  // slider action, so a procedure can call this while it handles WM_HSCROLL without being sent
  // another.
  bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
  return before;
}

std::int32_t ScrollPosition(WindowHandle control) {
  NativeWindow* native = ControlNative(control);
  if (native == nullptr) return 0;
  auto* bar = qobject_cast<QScrollBar*>(native->outer.data());
  return bar != nullptr ? bar->value() : 0;
}

LResult ControlProcedure(NativeWindow& control, std::uint32_t message, WParam wParam,
                         LParam lParam) {
  switch (message) {
    case BM_GETCHECK:
      return ButtonCheckState(control.handle);
    case BM_SETCHECK:
      SetButtonCheckState(control.handle, static_cast<std::int32_t>(wParam));
      return 0;
    case EM_SETSEL:
      if (auto* edit = qobject_cast<QLineEdit*>(control.outer.data())) {
        const int length = static_cast<int>(edit->text().size());
        const int from = std::clamp(static_cast<int>(wParam), 0, length);
        // A negative end stands for the end of the text. For "hello", 0 and -1 select all five
        // letters, and 2 and 4 select two letters from the third on.
        const int to = lParam < 0 ? length : std::clamp(static_cast<int>(lParam), 0, length);
        edit->setSelection(from, to - from);
      }
      return 0;
    default:
      return 0;
  }
}

// Copies the record's text to the widget, by whichever setter its class has. Controls with no text
// of their own to show, such as scroll bars and lists, are left as they are.
void ShowControlText(NativeWindow& control) {
  if (!control.outer) return;
  const QString text = QString::fromUtf8(control.text.c_str());
  if (auto* button = qobject_cast<QAbstractButton*>(control.outer.data()); button != nullptr) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control.outer.data()); group != nullptr) {
    group->setTitle(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control.outer.data()); edit != nullptr) {
    edit->setText(text);
  } else if (auto* reader = qobject_cast<QPlainTextEdit*>(control.outer.data());
             reader != nullptr) {
    reader->setPlainText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control.outer.data());
             label != nullptr && control.controlKind != ControlKind::Icon) {
    // An icon is a label as well, but setting a text on it would remove its picture, so it is left
    // out by kind.
    label->setText(StaticText(control.text, (control.controlFlags & ControlNoPrefix) != 0));
  }
}

}  // namespace kelto
