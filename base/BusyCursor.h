#pragma once
// The busy cursor for the length of a scope (reading or writing a file, printing). It is gone
// again when the scope ends, so a message shown afterwards has the normal cursor.

#include <QApplication>
#include <QCursor>

namespace tw {

class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tw
