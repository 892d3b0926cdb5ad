#pragma once
// The style tool panel: fill (colour, gradient or picture), outline, drop shadow and inner
// shadow. Every control edits one setting through the document's Model; the fill and outline
// kinds switch which controls are shown.

#include "platform/Image.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;

namespace lk {

class FillImageWell;
class GradientViewController;
class InnerShadowViewController;
class PanelHost;
class MyDocument;
class NumberField;
class QMColorWell;
class QMImageFillView;
class QMSolidFillView;
class ShadowViewController;

class StylePanel : public QWidget {
    Q_OBJECT

public:
    StylePanel(MyDocument& document, PanelHost& host);

    GradientViewController* gradientViewController() const { return m_gradientViewController; }
    GradientViewController* outlineGradientController() const { return m_outlineGradientController; }
    QMSolidFillView* solidFillView() const { return m_solidFillView; }
    QMImageFillView* imageFillView() const { return m_imageFillView; }
    FillImageWell* fillImageView() const { return m_fillImageView; }
    QMColorWell* outlineColorWell() const { return m_outlineColorWell; }
    ShadowViewController* shadowView() const { return m_shadowView; }
    InnerShadowViewController* innerShadowView() const { return m_innerShadowView; }
    QWidget* shadowSection() const { return m_shadowSection; }
    // Why the fill picture could not take the last scale, or empty.
    QString fillImageRefusal() const;

private:
    QWidget* buildFillSection();
    QWidget* buildOutlineSection();
    QWidget* buildShadowSection();
    void showFillKind();
    void showOutlineKind();
    // The picture in the well, scaled by fillImageScale, becomes the fillImage setting; with no
    // picture the setting is taken away. A scaled picture too large is refused and said why.
    void fillImageChanged();
    void rescaleFillImage();
    void showStoredFillImage();
    QString scaleRefusal(double scale) const;
    void rememberFillImage(const Image& made, const Image& original);

    MyDocument& m_document;
    PanelHost& m_host;
    GradientViewController* m_gradientViewController = nullptr;
    GradientViewController* m_outlineGradientController = nullptr;
    QMSolidFillView* m_solidFillView = nullptr;
    QMImageFillView* m_imageFillView = nullptr;
    FillImageWell* m_fillImageView = nullptr;
    NumberField* m_fillImageScaleField = nullptr;
    QLabel* m_fillImageNote = nullptr;
    QMColorWell* m_outlineColorWell = nullptr;
    ShadowViewController* m_shadowView = nullptr;
    InnerShadowViewController* m_innerShadowView = nullptr;
    QWidget* m_shadowSection = nullptr;
    // The pictures this panel stored and the user's pictures they were made from, so that undo
    // and redo give the well its unscaled picture back.
    QList<QPair<qint64, Image>> m_storedFillImages;
    bool m_storingFillImage = false;
};

} // namespace lk
