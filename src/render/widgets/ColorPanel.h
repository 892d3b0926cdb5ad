#pragma once
// The colour panel of one project window: one non-modal colour dialog whose changes go to the
// control that last asked for it (a colour well, a gradient stop), and the two announcements that
// keep those controls exclusive: choosing a gradient stop deactivates the colour wells, and
// activating a colour well clears every gradient editor's selection.

#include "platform/Color.h"

#include <QColorDialog>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace lk {

class MyDocument;

class ColorPanel : public QObject {
    Q_OBJECT

public:
    // The document's panel, made on first use; it lives as long as the document.
    static ColorPanel& forDocument(MyDocument& document);
    ~ColorPanel() override;

    // Shows the dialog (beside the requester's window) on the colour; every colour the user picks
    // goes to `apply` until another target takes the panel over or this one lets it go.
    void showFor(QWidget* target, const Color& color, std::function<void(const Color&)> apply);
    // Shows the colour in the dialog without it counting as a pick.
    void showColor(const Color& color);
    // Picks change nothing any more for this target; the dialog stays open.
    void releaseTarget(const QObject* target);
    const QObject* target() const { return m_target; }
    // The dialog once shown, for the windows and tests that look at it.
    QColorDialog* dialog() const { return m_dialog; }

    void announceColorStopSelected() { Q_EMIT colorStopSelected(); }
    void announceColorWellActivated() { Q_EMIT colorWellActivated(); }

Q_SIGNALS:
    void colorStopSelected();
    void colorWellActivated();

private:
    explicit ColorPanel(QObject* parent) : QObject(parent) {}
    void colorPicked(const QColor& color);

    QPointer<QColorDialog> m_dialog;
    QPointer<QObject> m_target;
    std::function<void(const Color&)> m_apply;
};

} // namespace lk
