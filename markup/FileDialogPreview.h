#pragma once
// The picture preview of the image and table dialogs' picture dialog, "a file-open dialog
// with picture preview": beside the dialog's file list, the picture the user points at, read
// by the same loader as the image dialog's own preview (JPEG, GIF, BMP, ICO, and WMF and EMF
// through the picture helper). A picture that cannot be read shows the loader's short reason
// instead; nothing a file holds can crash the dialog.

#include <QFrame>
#include <QSize>
#include <QString>

class QFileDialog;
class QLabel;

namespace tw {

class TPicturePreview : public QFrame {
    Q_OBJECT
  public:
    explicit TPicturePreview(QWidget* parent = nullptr);

    // Shows the picture at `path`, scaled down to fit when it is larger than the preview.
    // An empty path or a folder empties the preview.
    void ShowPicture(const QString& path);

    QString Path() const { return path_; }  // the file shown (or tried), empty when none
    bool HasPicture() const;
    // The line under the picture: its natural size ("88 x 31 pixels"), or why it cannot be
    // shown; empty when no file is pointed at.
    QString Message() const;

    // The room the picture is drawn in.
    static constexpr QSize kArea{160, 160};

  private:
    QLabel* picture_;
    QLabel* message_;
    QString path_;
};

// Makes `dialog` a file-open dialog with picture preview: Qt's own file dialog, with a
// TPicturePreview named "PicturePreview" beside its file list that follows the file the user
// points at. Call before the dialog is shown.
void AddPicturePreview(QFileDialog& dialog);

}  // namespace tw
