#pragma once
// The font panel of one project: a non-modal font dialog that shows the project font, follows
// it whatever changes it (the font list, undo, a font file, the size commands), and applies
// what the user picks in it. Picks apply as they are made, like the colour panel's; the chosen
// family and style are matched exactly to an installed face through the font service, and only
// what the pick changed is stored: a new face keeps the project's size, a new size the face.

#include <QFont>
#include <QFontDialog>
#include <QObject>
#include <QPointer>

class QWidget;

namespace lk {

class MyDocument;

class FontPanel : public QObject {
    Q_OBJECT

public:
    // The document's panel, made on first use; it lives as long as the document.
    static FontPanel& forDocument(MyDocument& document);
    ~FontPanel() override;

    // Shows the dialog beside the window, on the project font.
    void show(QWidget* window);
    // The dialog once shown, for the windows and tests that look at it.
    QFontDialog* dialog() const { return m_dialog; }

private:
    explicit FontPanel(MyDocument& document);
    // The dialog shows the project font without announcing it as a pick.
    void showProjectFont();
    void fontPicked(const QFont& picked);

    MyDocument& m_document;
    QPointer<QFontDialog> m_dialog;
    // What the dialog showed before the pick: a pick is compared with it to tell what changed.
    QFont m_shown;
    bool m_applying = false;
    // Size picks of one typing in the size field merge into one step.
    quint64 m_session = 0;
    bool m_typing = false;
};

} // namespace lk
