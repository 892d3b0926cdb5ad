/*
 * Shows three outcomes of the document's atlas layout as labels: the atlas size, a warning about
 * glyphs out of bounds and the reason for a refused render. The constructor builds the labels and
 * ties three signals of the glyph cache to one refresh, which reads everything from the cache
 * anew, so the signals may come in any order.
 */
#include "render/widgets/AtlasLayoutReadout.h"

#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lk {

AtlasLayoutReadout::AtlasLayoutReadout(MyDocument& document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("atlasLayoutReadout"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* size = new QFormLayout;
    m_atlasSize = new QLabel;
    m_atlasSize->setObjectName(QStringLiteral("atlasSize"));
    size->addRow(tr("Atlas size:"), m_atlasSize);
    layout->addLayout(size);
    // The warning comes and goes with the edits: its line is always there, empty while every glyph
    // fits, so that the controls below never move under the pointer.
    m_warning = new QLabel;
    m_warning->setObjectName(QStringLiteral("atlasWarning"));
    m_warning->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_warning->setFixedHeight(m_warning->fontMetrics().height());
    layout->addWidget(m_warning);
    m_refusal = new QLabel;
    m_refusal->setObjectName(QStringLiteral("renderRefusal"));
    m_refusal->setWordWrap(true);
    m_refusal->setStyleSheet(QStringLiteral("color: #c0392b;"));
    layout->addWidget(m_refusal);

    const DocumentGlyphCache& cache = document.glyphCache();
    // Inside this class the name update hides QWidget::update: here it refills the labels and does
    // not ask for a repaint.
    connect(&cache, &DocumentGlyphCache::atlasLaidOut, this, &AtlasLayoutReadout::update);
    connect(&cache, &DocumentGlyphCache::glyphCacheCleared, this, &AtlasLayoutReadout::update);
    connect(&cache, &DocumentGlyphCache::renderRefusalChanged, this, &AtlasLayoutReadout::update);
    // The first fill must come after all three labels exist, because update uses each of them
    // without a check.
    update();
}

void AtlasLayoutReadout::update()
{
    const DocumentGlyphCache& cache = m_document.glyphCache();
    const Size size = cache.textureAtlasSize();
    // Precision 0 writes whole numbers: a width of 512 and a height of 256 show as "512 x 256".
    m_atlasSize->setText(QStringLiteral("%1 x %2").arg(size.width, 0, 'f', 0).arg(size.height, 0, 'f', 0));
    m_warning->setText(cache.allGlyphsInBounds() ? QString() : tr("Glyphs exceed texture atlas bounds"));
    m_refusal->setText(cache.renderRefusal().value_or(QString()));
    // Without a refusal the label is hidden and gives up its space, unlike the warning: its text
    // wraps, so no fixed height could be kept for it.
    m_refusal->setVisible(cache.renderRefusal().has_value());
}

} // namespace lk
