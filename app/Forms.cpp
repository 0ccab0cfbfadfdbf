#include "app/Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "app/Unit_splash.h"
#include "markup/TagDialog.h"
#include "markup/TagToolbar.h"
#include "markup/Unit_InsertImage.h"
#include "markup/Unit_frmAnchor.h"
#include "markup/Unit_frmCBtn.h"
#include "markup/Unit_frmCharCodes.h"
#include "markup/Unit_frmFCombo.h"
#include "markup/Unit_frmFRadioCk.h"
#include "markup/Unit_frmFont.h"
#include "markup/Unit_frmFormText.h"
#include "markup/Unit_frmFormWiz.h"
#include "markup/Unit_frmNPWizard.h"
#include "markup/Unit_frmTable1.h"
#include "markup/Unit_frmTags.h"
#include "markup/Unit_frmTextArea.h"
#include "prefs/Unit_frmColorW.h"
#include "prefs/Unit_frmConnectPref.h"
#include "prefs/Unit_frmPref.h"
#include "prefs/Unit_frmWIZZY.h"
#include "prefs/frmAbout_Unit.h"
#include "tools/ClipboardHistory.h"
#include "tools/Unit_frmClipbrd.h"
#include "workspace/documents/DocumentSlots.h"

namespace tw {

namespace {

// A window's maker gets the main window and the clipboard history the program collects.
using Maker = std::function<QWidget*(TForm1&, TClipboardHistory&)>;

template <typename Window>
Maker Make() {
    return [](TForm1&, TClipboardHistory&) -> QWidget* { return new Window(); };
}

// Tells "Text Box" from "Hidden Text" and "Option Box" from "Check Box": the window learns
// which toolbar button opened it before it shows.
template <typename Window>
void TellOpener(QWidget* window, const QString& windowClass, const QString& control) {
    if (auto* dialog = qobject_cast<Window*>(window)) {
        dialog->OpenedFrom(windowClass, control);
    }
}

// The windows after the main window, in their fixed order.
const std::vector<std::pair<const char*, Maker>>& Makers() {
    static const std::vector<std::pair<const char*, Maker>> makers = {
        {"TfrmAbout", Make<TfrmAbout>()},
        {"TfrmConnectPref", Make<TfrmConnectPref>()},
        {"TfrmPref",
         [](TForm1& main, TClipboardHistory&) -> QWidget* {
             auto* preferences = new TfrmPref();
             preferences->SetEditor(main.View());
             preferences->SetAssistApplier(
                 [&main](const EditorAssist& assist) { main.ApplyEditorAssist(assist); });
             return preferences;
         }},
        {"TfrmInsertImage", Make<TfrmInsertImage>()},
        {"TfrmAnchor", Make<TfrmAnchor>()},
        {"TfrmNPWizard", Make<TfrmNPWizard>()},
        {"TfrmCharMap", Make<TfrmCharMap>()},
        {"TfrmFormWiz", Make<TfrmFormWiz>()},
        {"TfrmFormText", Make<TfrmFormText>()},
        {"TfrmTextArea", Make<TfrmTextArea>()},
        {"TfrmFRadioCk", Make<TfrmFRadioCk>()},
        {"TfrmFCombo", Make<TfrmFCombo>()},
        {"TfrmTable1", Make<TfrmTable1>()},
        {"TfrmFont", Make<TfrmFont>()},
        {"TfrmCBtn", Make<TfrmCBtn>()},
        {"TfrmColorW", Make<TfrmColorW>()},
        {"TfrmClipbrd",
         [](TForm1&, TClipboardHistory& history) -> QWidget* { return new TfrmClipbrd(history); }},
        {"TfrmTags", Make<TfrmTags>()},
        {"TfrmWizzy", Make<TfrmWizzy>()},
    };
    return makers;
}

// A made window becomes one of the main window's own.
QWidget* Adopt(TForm1& main, QWidget* window) {
    // A window of its own that stays with the main window and goes with it.
    window->setParent(&main, window->windowFlags() | Qt::Window);
    // Tag dialogs write into whatever document the editor shows when Okay is pressed.
    if (auto* dialog = qobject_cast<TTagDialog*>(window)) {
        TDocumentSlots* documents = main.Slots();
        dialog->SetTarget(
            {ActiveSourceOf(*main.View()), [documents] { return documents->ActiveFileName(); }});
    }
    return window;
}

}  // namespace

std::unique_ptr<TForm1> CreateForms() {
    auto main = std::make_unique<TForm1>();
    TForm1* form = main.get();
    // What the program does from the start whether or not a window shows it: the clipboard
    // history collects every copy, and the Custom page of the tag toolbar works through the
    // custom button dialog.
    // The history is a Qt child of the main window, so it outlives the history window.
    auto* history = new TClipboardHistory(QGuiApplication::clipboard(), nullptr, form);
    history->setObjectName(QStringLiteral("ClipboardHistory"));
    for (const auto& [name, make] : Makers()) {
        form->RegisterWindow(QLatin1String(name), [form, history, make = make] {
            return Adopt(*form, make(*form, *history));
        });
    }
    auto* customButtons = qobject_cast<TfrmCBtn*>(form->Window(QStringLiteral("TfrmCBtn")));
    customButtons->SetToolbar(form->TagToolbar());
    form->SetCustomButtonsDialog(customButtons);
    QObject::connect(form->TagToolbar(), &TTagToolbar::openWindowFrom, form,
                     [form](const QString& windowClass, const QString& control) {
                         QWidget* window = form->Window(windowClass);
                         TellOpener<TfrmFormText>(window, windowClass, control);
                         TellOpener<TfrmFRadioCk>(window, windowClass, control);
                     });
    return main;
}

std::unique_ptr<TForm1> StartProgram() {
    InitProgramResources();

    auto* splash = new TfrmSplash();
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->repaint();

    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // Other windows may still be open when the main window closes; the program ends anyway.
    QApplication::setQuitOnLastWindowClosed(false);

    return CreateForms();
}

}  // namespace tw
