#include "app/Forms.h"

#include <QApplication>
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
#include "tools/Unit_frmClipbrd.h"
#include "workspace/DocumentSlots.h"

namespace tw {

namespace {

using Maker = std::function<QWidget*(TForm1&)>;

template <typename Window>
Maker Make() {
    return [](TForm1&) -> QWidget* { return new Window(); };
}

// The windows after the main window, in creation order.
const std::vector<std::pair<const char*, Maker>>& Makers() {
    static const std::vector<std::pair<const char*, Maker>> makers = {
        {"TfrmAbout", Make<TfrmAbout>()},
        {"TfrmConnectPref", Make<TfrmConnectPref>()},
        {"TfrmPref",
         [](TForm1& main) -> QWidget* {
             auto* preferences = new TfrmPref();
             preferences->SetEditor(main.View());
             return preferences;
         }},
        {"TfrmInsertImage", Make<TfrmInsertImage>()},
        {"TfrmAnchor", Make<TfrmAnchor>()},
        {"TfrmNPWizard", Make<TfrmNPWizard>()},
        {"TfrmCharMap", Make<TfrmCharMap>()},
        {"TfrmFormWiz", Make<TfrmFormWiz>()},
        {"TfrmFormText",
         [](TForm1& main) -> QWidget* {
             // "Text Box" and "Hidden Text" set the Hidden tick before the dialog shows.
             auto* dialog = new TfrmFormText();
             QObject::connect(main.TagToolbar(), &TTagToolbar::openWindowFrom, dialog,
                              &TfrmFormText::OpenedFrom);
             return dialog;
         }},
        {"TfrmTextArea", Make<TfrmTextArea>()},
        {"TfrmFRadioCk",
         [](TForm1& main) -> QWidget* {
             // "Option Box" and "Check Box" set the caption, which chooses the INPUT type.
             auto* dialog = new TfrmFRadioCk();
             QObject::connect(main.TagToolbar(), &TTagToolbar::openWindowFrom, dialog,
                              &TfrmFRadioCk::OpenedFrom);
             return dialog;
         }},
        {"TfrmFCombo", Make<TfrmFCombo>()},
        {"TfrmTable1", Make<TfrmTable1>()},
        {"TfrmFont", Make<TfrmFont>()},
        {"TfrmCBtn",
         [](TForm1& main) -> QWidget* {
             auto* dialog = new TfrmCBtn();
             dialog->SetToolbar(main.TagToolbar());
             main.SetCustomButtonsDialog(dialog);
             return dialog;
         }},
        {"TfrmColorW", Make<TfrmColorW>()},
        {"TfrmClipbrd", Make<TfrmClipbrd>()},
        {"TfrmTags", Make<TfrmTags>()},
        {"TfrmWizzy", Make<TfrmWizzy>()},
    };
    return makers;
}

}  // namespace

std::unique_ptr<TForm1> CreateForms() {
    auto main = std::make_unique<TForm1>();
    for (const auto& [name, make] : Makers()) {
        QWidget* window = make(*main);
        // A window of its own that stays with the main window and goes with it.
        window->setParent(main.get(), window->windowFlags() | Qt::Window);
        // Tag dialogs write into whatever document the editor shows when Okay is pressed.
        if (auto* dialog = qobject_cast<TTagDialog*>(window)) {
            TDocumentSlots* documents = main->Slots();
            dialog->SetTarget({ActiveSourceOf(*main->View()),
                               [documents] { return documents->ActiveFileName(); }});
        }
        main->RegisterWindow(QLatin1String(name), window);
    }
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
