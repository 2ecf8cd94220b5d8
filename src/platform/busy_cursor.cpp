/*
 * Pushes Qt's wait cursor at most once for each object and pops it on Hide or destruction, while
 * the total of shows grows and never falls.
 */
#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kelto {
namespace {

int shownCount = 0;

}  // namespace

BusyCursor::~BusyCursor() {
  Hide();
}

void BusyCursor::Show() {
  if (shown_) return;
  shown_ = true;
  ++shownCount;
  if (qGuiApp != nullptr) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void BusyCursor::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (qGuiApp != nullptr) QGuiApplication::restoreOverrideCursor();
}

int BusyCursorsShown() {
  return shownCount;
}

}  // namespace kelto
