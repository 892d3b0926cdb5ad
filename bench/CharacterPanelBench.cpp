// The font list and the character grid as a user meets them: the font list opened on a catalogue
// of 1,000 families (a stand-in catalogue whose families all open DejaVu Sans, so that the figure
// is our own cost and not the machine's font count), and the grid scrolled page by page through
// a block of several thousand characters. Run with QT_QPA_PLATFORM=offscreen.

#include "BenchSupport.h"

#include "fonts/DocumentFonts.h"
#include "fonts/FontListModel.h"
#include "fonts/GlyphCellDelegate.h"
#include "fonts/GlyphGridModel.h"
#include "fonts/QMGlyphSelectionTableView.h"
#include "workspace/MyDocument.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <chrono>

namespace lk::bench {

namespace {

class ManyFamilies final : public FontCatalogueSource {
public:
    explicit ManyFamilies(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString family = QStringLiteral("Bench Family %1").arg(i, 4, 10, QLatin1Char('0'));
            m_families.append({family, {{QStringLiteral("BenchFamily%1").arg(i), QStringLiteral("Regular")},
                                        {QStringLiteral("BenchFamily%1-Bold").arg(i), QStringLiteral("Bold")}}});
        }
    }
    QList<FontService::FamilyMembers> families() const override { return m_families; }
    QList<FontMember> membersOfFamily(const QString&) const override { return {}; }
    Font fontWithFamily(const QString&, double pointSize) const override
    {
        return FontService::fontsFromFile(kDejaVuSansFile, pointSize).value(0);
    }

private:
    QList<FontService::FamilyMembers> m_families;
};

// From a new document to the font list drawn: the catalogue, the sorted model, the first paint
// (which reads the fonts of the rows in view).
void BM_FontListOpen(benchmark::State& state)
{
    DocumentFonts::setCatalogueSource(std::make_shared<ManyFamilies>(int(state.range(0))));
    for (auto _ : state) {
        MyDocument document;
        DocumentFonts& fonts = DocumentFonts::of(document);
        FontListModel model(fonts);
        QSortFilterProxyModel filter;
        filter.setSourceModel(&model);
        QTableView view;
        view.setModel(&filter);
        view.resize(230, 600);
        view.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        view.show();
        view.viewport()->repaint();
        benchmark::DoNotOptimize(model.rowCount());
    }
    DocumentFonts::setCatalogueSource(nullptr);
    state.counters["families"] = double(state.range(0));
}
BENCHMARK(BM_FontListOpen)->Arg(1000)->Unit(benchmark::kMillisecond);

// One block holding every character of DejaVu Sans in the plane, shown in a grid of the panel's
// size; each iteration scrolls one page down (back to the top at the end) and draws it.
void BM_GridScrollPage(benchmark::State& state)
{
    auto blocks = std::make_shared<const std::vector<QMUnicodeBlock>>(
        std::vector<QMUnicodeBlock>{{QStringLiteral("Everything"), 0x0000, 0xFFFF}});
    DocumentFonts::setCatalogueSource(nullptr, blocks);
    MyDocument document;
    document.windowDidLoad();
    DocumentFonts& fonts = DocumentFonts::of(document);
    fonts.setSelectedBlock(0);
    GlyphGridModel model(fonts);
    QMGlyphSelectionTableView view;
    view.setModel(&model);
    view.setItemDelegate(new GlyphCellDelegate(&view));
    view.verticalHeader()->setDefaultSectionSize(int(fonts.selectedFont()->lineHeight()));
    view.resize(360, 560);
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        view.viewport()->repaint();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["cells"] = double(fonts.selectedFont()->selectedBlock()->cells.size());
    state.counters["slowest_page_ms"] = slowest;
    DocumentFonts::setCatalogueSource(nullptr);
}
BENCHMARK(BM_GridScrollPage)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace lk::bench
