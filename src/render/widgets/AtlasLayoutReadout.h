#pragma once
// What the layout made of the atlas: its size, a warning when glyphs lie outside it, and why
// nothing was rendered when the glyph memory refused the render.

#include <QWidget>

class QLabel;

namespace lk {

class MyDocument;

class AtlasLayoutReadout : public QWidget {
    Q_OBJECT

public:
    explicit AtlasLayoutReadout(MyDocument& document, QWidget* parent = nullptr);

private:
    void update();

    MyDocument& m_document;
    QLabel* m_atlasSize = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_refusal = nullptr;
};

} // namespace lk
