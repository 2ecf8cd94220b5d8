// The program's windows while a modal dialog, message box or file chooser waits for the
// user: painted as the program's own loop would, and never left minimized.
#include "platform/modal_loop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/surface_widgets.h"
#include "platform/window_handles.h"
#include "platform/window_painting.h"
#include "platform/window_qt.h"

namespace kelto {

namespace {
int modalDepth = 0;

void PaintWhileModal() {
  if (modalDepth <= 0) return;
  // Bounded: a window that keeps invalidating itself must not hold the dialog up.
  for (int i = 0; i < 64; ++i) {
    Message paint;
    if (!FirstWindowToPaint(paint)) return;
    DispatchWindowMessage(paint);
  }
}

// Paints what waits to be painted, before a modal opens over it: into the windows' pixels,
// leaving Qt to show them with its next frame, which the modal's first paint joins. The
// desktop takes in the windows' pixels while the modal's window is made and mapped, instead
// of after, and the modal opens over windows already painted.
void PaintBeforeModal() {
  // Bounded, as while modal.
  for (int i = 0; i < 64; ++i) {
    Message paint;
    if (!FirstWindowToPaint(paint)) return;
    NativeWindow* window = FindNative(paint.window);
    const QRegion area = window->invalid;
    window->presentLater = true;
    DispatchWindowMessage(paint);
    NativeWindow* still = FindNative(paint.window);
    if (still == nullptr) continue;
    still->presentLater = false;
    if (still->surface) still->surface->update(WidgetRegionOf(*still, area));
    // A window that did not paint (it validated nothing) is left to the modal loop.
    if (!still->invalid.isEmpty()) return;
  }
}

// Puts a modal, or the window it belongs to, back from minimized while the modal waits.
class ModalKeeper : public QObject {
 public:
  explicit ModalKeeper(QWidget* modal) {
    Watch(modal);
    QWidget* owner = modal != nullptr ? modal->parentWidget() : nullptr;
    if (owner != nullptr) Watch(owner->window());
  }
  ~ModalKeeper() override {
    for (const QPointer<QWidget>& widget : watched_) {
      if (widget) widget->removeEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::WindowStateChange && widget->isMinimized()) {
      // Once the desktop has finished minimizing it.
      QPointer<QWidget> target = widget;
      QMetaObject::invokeMethod(
          this,
          [target] {
            if (target && target->isMinimized()) {
              target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
            }
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Watch(QWidget* widget) {
    if (widget == nullptr) return;
    widget->installEventFilter(this);
    watched_.push_back(widget);
  }

  std::vector<QPointer<QWidget>> watched_;
};

bool cancellingModals = false;

// Ends a modal as Escape would (its close box, when it is no dialog).
void CancelModal(QWidget& modal) {
  if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
    dialog->reject();
  } else {
    modal.close();
  }
}
}  // namespace

void CancelModalsFromNowOn(bool on) {
  cancellingModals = on;
  if (!on) return;
  // The innermost first; bounded, in case one refuses.
  for (int i = 0; i < 8; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    CancelModal(*modal);
    if (QApplication::activeModalWidget() == modal) return;
  }
}

ModalLoopScope::ModalLoopScope(QWidget* modal) : keeper_(std::make_unique<ModalKeeper>(modal)) {
  PaintBeforeModal();
  if (cancellingModals && modal != nullptr) {
    // Once it runs.
    QTimer::singleShot(0, modal, [guard = QPointer<QWidget>(modal)] {
      if (guard) CancelModal(*guard);
    });
  }
  static bool connected = false;
  if (!connected) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        dispatcher != nullptr) {
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                       [] { PaintWhileModal(); });
      connected = true;
    }
  }
  ++modalDepth;
}

ModalLoopScope::~ModalLoopScope() {
  --modalDepth;
}

}  // namespace kelto
