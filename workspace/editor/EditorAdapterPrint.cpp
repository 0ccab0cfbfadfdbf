// Printing the document the view shows: the print dialog through the prompts, then the text
// with its syntax colours on white paper.
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPrinter>

#include <Qsci/qsciprinter.h>

#include "base/Prompts.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

QPrinter& TDCMemo::Printer() {
    if (!printer_) {
        // Made on the first print: setting up a printer asks the print system for its
        // printers, which start-up need not wait for.
        printer_ = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
        printer_->setColorMode(QPrinter::Color);
        printer_->setMagnification(0);
        printer_->setWrapMode(WrapWord);  // long lines go on under themselves, not off the page
    }
    return *printer_;
}

bool TDCMemo::PrintDocument() {
    if (!source_) {
        return false;
    }
    QPrinter& printer = Printer();
    if (!Prompts::get().choosePrinter(printer)) {
        return false;
    }
    // The styles' own colours, on white whatever the editor's background.
    SendScintilla(SCI_SETPRINTCOLOURMODE, static_cast<unsigned long>(SC_PRINT_COLOURONWHITE));
    // The painter is opened here: the printer's own printing goes on regardless when the
    // output cannot be opened.
    QPainter painter;
    bool printed = painter.begin(printer_.get());
    if (printed) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        printed = printer_->printRange(this, painter) != 0;
        painter.end();
        QApplication::restoreOverrideCursor();
    }
    if (!printed) {
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        Prompts::get().message(QStringLiteral("Cannot print to \"%1\".").arg(where),
                               BoxKind::Error);
        return false;
    }
    return true;
}

}  // namespace tw
