#pragma once
// The picture well of the image fill: it shows the user's picture over a checkerboard, takes a
// picture file dropped on it, and has Choose and Clear buttons. A file that does not read as a
// picture is refused: the well keeps what it had and says why.

#include "platform/Image.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace lk {

class FillImageWell : public QWidget {
    Q_OBJECT

public:
    explicit FillImageWell(QWidget* parent = nullptr);

    const Image& picture() const { return m_picture; }
    // Shows the picture without announcing it (opening a project, undo).
    void showPicture(const Image& picture);
    // Reads the file; a picture replaces the well's and is announced, anything else is refused.
    bool takePictureFile(const QString& path);
    void choosePicture();
    void clearPicture();

    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    // The user gave the well another picture or cleared it (then the picture is null).
    void pictureChanged();
    void pictureRefused(const QString& title, const QString& reason);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Swatch;
    Swatch* m_swatch;
    QPushButton* m_choose;
    QPushButton* m_clear;
    Image m_picture;
};

} // namespace lk
