/*
 * Implements Prompts with Qt's dialogs and keeps two process-wide values: the installed Prompts,
 * and the parent widget every dialog opens over. get() creates a QtPrompts on first use unless
 * install() supplied another. setDialogParent, dialogParent and the scoped PromptsOver manage the
 * parent, and each QtPrompts method passes dialogParent() to its dialog, so the PromptsOver alive
 * during a call decides where it appears. File dialogs all go through runFileDialog, which
 * converts the "name|patterns" filter form with QtFilterFromPairs.
 */
#include "base/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "base/FontDialog.h"
#include "base/PlainText.h"

namespace tw {

namespace {

// An empty title falls back to the application name.
QString titleOr(const QString& title) {
    return title.isEmpty() ? QApplication::applicationName() : title;
}

QMessageBox::Icon iconFor(BoxKind kind) {
    switch (kind) {
        case BoxKind::Information:
            return QMessageBox::Information;
        case BoxKind::Confirmation:
            return QMessageBox::Question;
        case BoxKind::Warning:
            return QMessageBox::Warning;
        case BoxKind::Error:
            return QMessageBox::Critical;
    }
    // Reached only for a value outside the four kinds.
    return QMessageBox::NoIcon;
}

// The real dialogs.
class QtPrompts final : public Prompts {
  public:
    void message(const QString& text, BoxKind kind, const QString& title) override {
        NewPlainMessageBox(iconFor(kind), titleOr(title), text, QMessageBox::Ok, dialogParent())
            ->exec();
    }

    Answer ask(const QString& text, Buttons buttons, BoxKind kind, const QString& title) override {
        // Yes and No is the starting set: YesNoCancel adds Cancel, Ok replaces the set, and
        // RestoreDiscard keeps Yes and No but relabels them.
        QMessageBox::StandardButtons set = QMessageBox::Yes | QMessageBox::No;
        if (buttons == Buttons::YesNoCancel) {
            set |= QMessageBox::Cancel;
        } else if (buttons == Buttons::Ok) {
            set = QMessageBox::Ok;
        }
        const auto box =
            NewPlainMessageBox(iconFor(kind), titleOr(title), text, set, dialogParent());
        if (buttons == Buttons::RestoreDiscard) {
            box->button(QMessageBox::Yes)->setText(QStringLiteral("Restore"));
            box->button(QMessageBox::No)->setText(QStringLiteral("Discard"));
        }
        // Any result other than Yes, No or Ok maps to Cancel.
        switch (box->exec()) {
            case QMessageBox::Yes:
                return Answer::Yes;
            case QMessageBox::No:
                return Answer::No;
            case QMessageBox::Ok:
                return Answer::Ok;
            default:
                return Answer::Cancel;
        }
    }

    void error(const QString& text) override {
        NewPlainMessageBox(QMessageBox::Critical, titleOr({}), text, QMessageBox::Ok,
                           dialogParent())
            ->exec();
    }

    QString openFile(const FileDialogSpec& spec) override { return runFileDialog(spec, true); }
    QString saveFile(const FileDialogSpec& spec) override { return runFileDialog(spec, false); }

    SaveChoice saveFileWithChoices(const FileDialogSpec& spec,
                                   const QList<DialogChoice>& choices) override {
        SaveChoice answer;
        QList<QComboBox*> boxes;
        FileDialogSpec withLists = spec;
        // The wrapper runs the caller's extend first, then forces Qt's own dialog so its layout
        // can take the extra rows. Capturing locals by reference holds because runFileDialog runs
        // it before returning.
        withLists.extend = [&](QFileDialog& dialog) {
            if (spec.extend) {
                spec.extend(dialog);
            }
            // The lists go under the file name and type rows of Qt's own dialog.
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
            auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
            for (const DialogChoice& choice : choices) {
                auto* box = new QComboBox(&dialog);
                box->addItems(choice.items);
                box->setCurrentIndex(choice.current);
                box->setMaxVisibleItems(20);
                QLabel* label = NewPlainLabel(choice.label, &dialog);
                label->setBuddy(box);
                if (grid) {
                    // Each choice takes a fresh row below the existing ones, label in column 0 and
                    // list in column 1.
                    const int row = grid->rowCount();
                    grid->addWidget(label, row, 0);
                    grid->addWidget(box, row, 1);
                } else if (dialog.layout()) {
                    dialog.layout()->addWidget(label);
                    dialog.layout()->addWidget(box);
                }
                boxes << box;
            }
        };
        // Indices are read in the accepted callback because the lists are children of the dialog
        // and go when it is destroyed as runFileDialog returns.
        answer.path = runFileDialog(withLists, false, [&] {
            for (QComboBox* box : boxes) {
                answer.chosen << box->currentIndex();
            }
        });
        // A cancelled dialog never fills chosen, so each choice falls back to its starting index;
        // the path is then empty.
        if (answer.chosen.size() != choices.size()) {
            answer.chosen.clear();
            for (const DialogChoice& choice : choices) {
                answer.chosen << choice.current;
            }
        }
        return answer;
    }

    QString chooseFolder(const QString& title, const QString& start) override {
        return QFileDialog::getExistingDirectory(dialogParent(), title, start);
    }

    FontChoice chooseFont(const QFont& initial, const QColor& initialColor,
                          const std::function<void(const QFont&)>& onApply) override {
        // With Apply, and the colour the program stores (base/FontDialog.h).
        const std::unique_ptr<QFontDialog> dialog =
            NewFontDialog(initial, initialColor, onApply, dialogParent());
        // The dialog is owned here and destroyed on return, after FontDialogChoice has read it.
        const bool accepted = dialog->exec() == QDialog::Accepted;
        return FontDialogChoice(*dialog, accepted);
    }

    std::optional<QColor> chooseColor(const QColor& initial) override {
        QColor colour = QColorDialog::getColor(initial, dialogParent());
        // QColorDialog returns an invalid colour when cancelled, which becomes nullopt.
        if (!colour.isValid()) {
            return std::nullopt;
        }
        return colour;
    }

    bool choosePrinter(QPrinter& printer) override {
        QPrintDialog dialog(&printer, dialogParent());
        return dialog.exec() == QDialog::Accepted;
    }

    std::optional<int> askInteger(const QString& title, const QString& label, int value, int min,
                                  int max) override {
        bool ok = false;
        // Steps by 1; ok stays false on cancel, giving nullopt.
        int result = QInputDialog::getInt(dialogParent(), title, label, value, min, max, 1, &ok);
        if (!ok) {
            return std::nullopt;
        }
        return result;
    }

    void beep() override { QApplication::beep(); }

  private:
    // `accepted` runs while the dialog still exists, after the user chose a file.
    static QString runFileDialog(const FileDialogSpec& spec, bool open,
                                 const std::function<void()>& accepted = {}) {
        // dialogParent() is read when the dialog is built, so the parent in force at that moment
        // is used.
        QFileDialog dialog(dialogParent(), spec.title, spec.directory,
                           QtFilterFromPairs(spec.filter));
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Opening requires an existing file; saving accepts any name.
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setDefaultSuffix(spec.defaultSuffix);
        // The program asks about overwriting itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (spec.extend) {
            spec.extend(dialog);
        }
        // Cancelling, or accepting with nothing selected, returns an empty string and skips
        // accepted.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        if (accepted) {
            accepted();
        }
        // Only the first selected file is returned.
        return dialog.selectedFiles().constFirst();
    }
};

std::unique_ptr<Prompts>& installed() {
    static std::unique_ptr<Prompts> prompts;
    return prompts;
}

QPointer<QWidget>& parentWidget() {
    static QPointer<QWidget> parent;
    // QPointer clears itself when the widget is destroyed, so dialogParent() then returns null
    // instead of a dangling pointer.
    return parent;
}

}  // namespace

// The base version only asks for the path, and each choice reports its starting index.
SaveChoice Prompts::saveFileWithChoices(const FileDialogSpec& spec,
                                        const QList<DialogChoice>& choices) {
    SaveChoice answer;
    answer.path = saveFile(spec);
    for (const DialogChoice& choice : choices) {
        answer.chosen << choice.current;
    }
    return answer;
}

Prompts& Prompts::get() {
    auto& current = installed();
    if (!current) {
        // Created lazily, so a replacement installed before first use is never preceded by a
        // QtPrompts; installing null makes the next get() build one again.
        current = std::make_unique<QtPrompts>();
    }
    return *current;
}

void Prompts::install(std::unique_ptr<Prompts> prompts) {
    installed() = std::move(prompts);
}

void Prompts::setDialogParent(QWidget* parent) {
    parentWidget() = parent;
}

QWidget* Prompts::dialogParent() {
    return parentWidget().data();
}

PromptsOver Prompts::over(QWidget* asking) {
    return PromptsOver(asking);
}

PromptsOver::PromptsOver(QWidget* asking) : previous_(Prompts::dialogParent()) {
    // A null asking widget leaves the parent unchanged and the destructor restores nothing.
    // asking->window() makes dialogs open over the top-level window.
    if (asking) {
        Prompts::setDialogParent(asking->window());
        changed_ = true;
    }
}

PromptsOver::~PromptsOver() {
    if (changed_) {
        Prompts::setDialogParent(previous_);
    }
}

QString QtFilterFromPairs(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken two at a time and a trailing unpaired part is ignored:
    // "Text|*.txt;*.log|All|*" becomes "Text (*.txt *.log);;All (*)", and an empty string gives an
    // empty filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace tw
