// The accessibility service on Qt's accessibility: a surface window whose owner shows
// content gets an accessible interface of its own, whose children are the content's parts
// and one more, the announcement, a static text whose changes a screen reader reads. The
// parts have no objects of their own: each is a slot by its index, asked of the content
// whenever it is read, registered with Qt once so that it keeps one identity on the bus.
#include "platform/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/surface_widgets.h"
#include "platform/window_qt.h"

namespace kelto {
namespace {

// Maps window ids to the content they show. The pointers are not owned: whoever registers content
// must clear it through SetAccessibleContent before destroying it, or later reads would follow a
// dangling pointer.
std::map<std::uint32_t, AccessibleContent*>& Contents() {
  static std::map<std::uint32_t, AccessibleContent*> contents;
  return contents;
}

// Looked up afresh at every read rather than kept by the interfaces, so content that is replaced
// or removed takes effect at once for interfaces a screen reader already holds.
AccessibleContent* ContentOf(const QWidget* widget) {
  const WindowHandle handle = HandleOfWidget(widget);
  const auto it = Contents().find(handle.id);
  return it == Contents().end() ? nullptr : it->second;
}

QString Q(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Turns a rectangle in widget coordinates into screen coordinates, which Qt expects from rect().
// The right and bottom edges are exclusive: left 10 and right 81 give a width of 71. An empty
// rectangle or a missing widget gives an empty result.
QRect GlobalRect(const QWidget* widget, const Rect& r) {
  if (widget == nullptr || r.IsEmpty()) return {};
  const QPoint origin = widget->mapToGlobal(QPoint(r.left, r.top));
  return QRect(origin, QSize(r.right - r.left, r.bottom - r.top));
}

class SurfaceAccessible;

// One part of the content: a slot by index, valid while the content has that many parts.
class PartAccessible : public QAccessibleInterface {
 public:
  PartAccessible(QWidget* widget, int index) : widget_(widget), index_(index) {}

  // A slot outlives the part it stands for. If the content shrinks to 5 parts, slot 5 turns
  // invalid but stays registered, and it is valid again once a sixth part appears.
  bool isValid() const override {
    const AccessibleContent* content = ContentOf(widget_);
    return content != nullptr && index_ < content->PartCount();
  }
  // With no QObject behind it, Qt cannot find this interface through an object, which is why
  // SurfaceAccessible registers it by hand and keeps its id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    // The native handle is taken from the top-level window, as a child widget need not have one of
    // its own. It is null until that window has been created natively.
    return widget_ != nullptr && widget_->window() != nullptr ? widget_->window()->windowHandle()
                                                              : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    // Qt keeps one interface per widget, so this gives the same SurfaceAccessible that lists this
    // part among its children.
    return widget_ != nullptr ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    const std::optional<AccessiblePart> part = Read();
    if (!part) return {};
    if (t == QAccessible::Name) return Q(part->name);
    if (t == QAccessible::Description) return Q(part->description);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const std::optional<AccessiblePart> part = Read();
    return part ? GlobalRect(widget_, part->bounds) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    const AccessibleContent* content = ContentOf(widget_);
    const std::optional<AccessiblePart> part = Read();
    // The part may have gone since the reader got hold of this interface, so the state then says
    // invalid instead of describing a part that is not there.
    if (content == nullptr || !part) {
      state.invalid = true;
      return state;
    }
    state.focusable = part->focusable;
    state.disabled = !part->focusable;
    state.focused = content->FocusedPart() == index_;
    // A part with empty bounds keeps its place among the children and is marked invisible, so the
    // indexes of the parts after it do not shift.
    state.invisible = part->bounds.IsEmpty();
    return state;
  }

  int Index() const { return index_; }

 private:
  // The bound is checked on each read because the part count can change between two calls. There
  // is no check for a negative index, since Part() numbers the slots from 0.
  std::optional<AccessiblePart> Read() const {
    const AccessibleContent* content = ContentOf(widget_);
    if (content == nullptr || index_ >= content->PartCount()) return std::nullopt;
    return content->Part(index_);
  }

  // Becomes null by itself when the widget is destroyed, which the null tests above rely on.
  QPointer<QWidget> widget_;
  int index_;
};

// The announcement: a static text holding what the window announced last.
class AnnouncementAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
 public:
  explicit AnnouncementAccessible(QWidget* widget) : widget_(widget) {}

  bool isValid() const override { return ContentOf(widget_) != nullptr; }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return widget_ != nullptr ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    // The announcement is offered as the name as well as through the text interface, so both ways
    // of reading it give the same words.
    return t == QAccessible::Name ? Text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast to the text base has to come before the conversion to void*. With two base classes
    // that base can sit at another address than the object, and Qt casts the void* straight back
    // to the text interface.
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                              : nullptr;
  }

  // The text interface: the whole announcement, nothing selectable.
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString all = Text();
    // An end that is negative or too large means the end of the text, and the start is then held
    // between 0 and that end. For a text of 3 characters, (1, -1) gives the last two and (5, 9)
    // gives an empty string.
    if (endOffset < 0 || endOffset > all.size()) endOffset = static_cast<int>(all.size());
    startOffset = std::max(0, std::min(startOffset, endOffset));
    return all.mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }

  QString Text() const {
    const AccessibleContent* content = ContentOf(widget_);
    return content != nullptr ? Q(content->Announcement()) : QString();
  }

 private:
  QPointer<QWidget> widget_;
};

// A surface window's interface: its child windows, then the content's parts and the
// announcement.
class SurfaceAccessible : public QAccessibleWidget {
 public:
  // Client is the role reported while the window has no content; role() answers List as soon as
  // some is registered.
  explicit SurfaceAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}
  ~SurfaceAccessible() override {
    // The parts and the announcement have no object whose destruction would make Qt drop them, so
    // they are removed here by id. Deleting the pointers directly would leave Qt's table of ids
    // pointing at freed memory.
    for (const QAccessible::Id id : partIds_) QAccessible::deleteAccessibleInterface(id);
    if (announcementId_ != 0) QAccessible::deleteAccessibleInterface(announcementId_);
  }

  QAccessible::Role role() const override {
    return ContentOf(widget()) != nullptr ? QAccessible::List : QAccessibleWidget::role();
  }
  QString text(QAccessible::Text t) const override {
    const AccessibleContent* content = ContentOf(widget());
    if (content == nullptr) return QAccessibleWidget::text(t);
    if (t == QAccessible::Name) return Q(content->AccessibleName());
    if (t == QAccessible::Description) return Q(content->AccessibleDescription());
    return QAccessibleWidget::text(t);
  }
  int childCount() const override {
    const AccessibleContent* content = ContentOf(widget());
    // The extra one is the announcement, which is there even when the content has no parts. Two
    // child widgets and 5 parts make 8 children: widgets at 0 and 1, parts at 2 to 6, the
    // announcement at 7.
    return QAccessibleWidget::childCount() + (content != nullptr ? content->PartCount() + 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const AccessibleContent* content = ContentOf(widget());
    if (content == nullptr) return nullptr;
    const int part = index - widgets;
    if (part < content->PartCount()) return Part(part);
    if (part == content->PartCount()) return Announcement();
    return nullptr;
  }
  // Must stay the inverse of child(), or a reader walking the tree loses its place. A slot beyond
  // the present part count gives -1, since child() no longer returns it.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int widgets = QAccessibleWidget::childCount();
    const AccessibleContent* content = ContentOf(widget());
    if (content != nullptr) {
      if (const auto* part = dynamic_cast<const PartAccessible*>(child)) {
        return part->Index() < content->PartCount() ? widgets + part->Index() : -1;
      }
      if (dynamic_cast<const AnnouncementAccessible*>(child) != nullptr) {
        return widgets + content->PartCount();
      }
    }
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessibleInterface* focusChild() const override {
    const AccessibleContent* content = ContentOf(widget());
    if (content != nullptr) {
      const int focused = content->FocusedPart();
      // A focused index outside the parts, such as -1, leaves the answer to the widget's own focus
      // handling.
      if (focused >= 0 && focused < content->PartCount()) return Part(focused);
    }
    return QAccessibleWidget::focusChild();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const AccessibleContent* content = ContentOf(widget());
    if (content != nullptr) {
      // Qt passes screen coordinates, while the parts' bounds are relative to the widget.
      const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
      // The last part drawn lies on top.
      for (int i = content->PartCount() - 1; i >= 0; --i) {
        const Rect r = content->Part(i).bounds;
        if (r.Contains(Point{local.x(), local.y()})) return Part(i);
      }
    }
    return QAccessibleWidget::childAt(x, y);
  }

  // Makes the missing slots up to the index, so each part's place in the list equals its index:
  // with 2 slots made, Part(4) adds 2, 3 and 4. Slots are not removed when the content shrinks.
  // The index must not be negative; the callers check this.
  PartAccessible* Part(int index) const {
    while (static_cast<int>(parts_.size()) <= index) {
      auto* made = new PartAccessible(widget(), static_cast<int>(parts_.size()));
      partIds_.push_back(QAccessible::registerAccessibleInterface(made));
      parts_.push_back(made);
    }
    return parts_[static_cast<std::size_t>(index)];
  }
  // Made at the first request and then kept, so that a reader following it sees one lasting object
  // whose text changes.
  AnnouncementAccessible* Announcement() const {
    if (announcement_ == nullptr) {
      announcement_ = new AnnouncementAccessible(widget());
      announcementId_ = QAccessible::registerAccessibleInterface(announcement_);
    }
    return announcement_;
  }
  QString& LastAnnounced() { return lastAnnounced_; }

 private:
  // Registered with Qt, which owns them from then on; deleted through it with this one.
  mutable std::vector<PartAccessible*> parts_;
  // The ids run parallel to the slots and are what the destructor needs. These members are mutable
  // because the slots are made on demand inside const queries such as child().
  mutable std::vector<QAccessible::Id> partIds_;
  mutable AnnouncementAccessible* announcement_ = nullptr;
  mutable QAccessible::Id announcementId_ = 0;
  // The text sent with the last announcement event, needed as the old text of the next one.
  QString lastAnnounced_;
};

QAccessibleInterface* SurfaceFactory(const QString&, QObject* object) {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(object)) return new SurfaceAccessible(surface);
  // A top-level window is a window to a screen reader, not a pane of another.
  if (auto* top = dynamic_cast<TopLevelWidget*>(object)) {
    return new QAccessibleWidget(top, QAccessible::Window);
  }
  // Null tells Qt that this factory does not handle the object, so it goes on to others.
  return nullptr;
}

// Gives null when the window or its surface is gone, or when no assistive tool is active, so the
// notifications below cost little in that case. Otherwise the query creates the interface if the
// widget has none yet.
SurfaceAccessible* InterfaceOf(WindowHandle window) {
  const NativeWindow* native = FindNative(window);
  if (native == nullptr || !native->surface || !QAccessible::isActive()) return nullptr;
  return dynamic_cast<SurfaceAccessible*>(
      QAccessible::queryAccessibleInterface(native->surface.data()));
}

}  // namespace

void InstallAccessibleInterfaces() {
  // Has to run before any surface is queried: Qt keeps the first interface it makes for an object,
  // so a widget asked earlier would stay with the default one.
  QAccessible::installFactory(SurfaceFactory);
}

void SetAccessibleContent(WindowHandle window, AccessibleContent* content) {
  if (content == nullptr) {
    Contents().erase(window.id);
  } else {
    Contents()[window.id] = content;
  }
  // Sent after the map is updated, because a reader may respond by asking for the children
  // straight away and must find the new content.
  NotifyAccessibleParts(window);
}

void NotifyAccessibleParts(WindowHandle window) {
  SurfaceAccessible* surface = InterfaceOf(window);
  if (surface == nullptr) return;
  QAccessibleEvent event(surface, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&event);
}

// The content must already report this part as focused when this is called, since state() and
// focusChild() ask it again and do not use the argument.
void NotifyAccessibleFocus(WindowHandle window, int part) {
  SurfaceAccessible* surface = InterfaceOf(window);
  const AccessibleContent* content =
      Contents().count(window.id) != 0 ? Contents()[window.id] : nullptr;
  if (surface == nullptr || content == nullptr || part < 0 || part >= content->PartCount()) {
    return;
  }
  PartAccessible* focused = surface->Part(part);
  // What the part says may have changed with the move (the cards now lifted over it).
  QAccessibleEvent described(focused, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&described);
  QAccessibleEvent event(focused, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

// The content must already hold the new announcement, as the text is read from it here. The event
// reports the whole previous text as replaced by the whole new one from position 0.
void NotifyAccessibleAnnouncement(WindowHandle window) {
  SurfaceAccessible* surface = InterfaceOf(window);
  if (surface == nullptr) return;
  AnnouncementAccessible* announcement = surface->Announcement();
  const QString now = announcement->Text();
  QAccessibleTextUpdateEvent changed(announcement, 0, surface->LastAnnounced(), now);
  QAccessible::updateAccessibility(&changed);
  QAccessibleEvent named(announcement, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  // Stored only once the events are out. When no interface was available the function has returned
  // earlier, so the old text remains the last one actually sent.
  surface->LastAnnounced() = now;
}

bool AccessibilityActive() {
  return QAccessible::isActive();
}

}  // namespace kelto
