// The font list and the character grid as a user meets them: the font list opened on a catalogue
// of 1,000 families (a stand-in catalogue whose families all open DejaVu Sans, so that the figure
// is our own cost and not the machine's font count), and the grid scrolled page by page through
// a block of several thousand characters. Run with QT_QPA_PLATFORM=offscreen.

#include "BenchSupport.h"

#include "fonts/DocumentFonts.h"
#include "fonts/FontListModel.h"
#include "fonts/widgets/GlyphCellDelegate.h"
#include "fonts/GlyphGridModel.h"
#include "fonts/widgets/QMGlyphSelectionTableView.h"
#include "workspace/MyDocument.h"

#include <QApplication>
#include <QDeadlineTimer>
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

// Shows the widget and lets the window system map it: before that, a repaint draws nothing.
void showMapped(QWidget& widget)
{
    widget.show();
    QDeadlineTimer deadline(2000);
    while (!widget.testAttribute(Qt::WA_Mapped) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// From a new document to the font list drawn: the catalogue, the sorted model, the first paint
// (which reads the fonts of the rows in view). Returns the number of families listed.
int openFontList()
{
    MyDocument document;
    DocumentFonts& fonts = DocumentFonts::of(document);
    FontListModel model(fonts);
    QSortFilterProxyModel filter;
    filter.setSourceModel(&model);
    QTableView view;
    view.setModel(&filter);
    view.resize(230, 600);
    view.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    showMapped(view);
    view.viewport()->repaint();
    return model.rowCount();
}

void BM_FontListOpen(benchmark::State& state)
{
    DocumentFonts::setCatalogueSource(std::make_shared<ManyFamilies>(int(state.range(0))));
    int families = 0;
    for (auto _ : state)
        families = openFontList();
    DocumentFonts::setCatalogueSource(nullptr);
    state.counters["families"] = families;
}
BENCHMARK(BM_FontListOpen)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same on the machine's own fonts, fontconfig's walk of every installed face included.
void BM_FontListOpenInstalled(benchmark::State& state)
{
    int families = 0;
    for (auto _ : state)
        families = openFontList();
    state.counters["families"] = families;
}
BENCHMARK(BM_FontListOpenInstalled)->Unit(benchmark::kMillisecond);

// One block holding every character of DejaVu Sans in the plane, shown in a grid of the panel's
// size; each iteration scrolls it from the top to the end a page at a time, drawing every page.
// The slowest page is the longest the main thread is held while scrolling.
void BM_GridScrollBlock(benchmark::State& state)
{
    auto blocks = std::make_shared<const std::vector<QMUnicodeBlock>>(
        std::vector<QMUnicodeBlock>{{QStringLiteral("Everything"), 0x0000, 0xFFFF}});
    DocumentFonts::setCatalogueSource(nullptr, blocks);
    MyDocument document;
    // Made before the settings are taken into use, as the window's panels make it, so that it
    // follows the project font to its catalogue entry.
    DocumentFonts& fonts = DocumentFonts::of(document);
    document.windowDidLoad();
    fonts.setSelectedBlock(0);
    GlyphGridModel model(fonts);
    QMGlyphSelectionTableView view;
    view.setModel(&model);
    view.setItemDelegate(new GlyphCellDelegate(&view));
    view.verticalHeader()->setDefaultSectionSize(int(fonts.selectedFont()->lineHeight()));
    view.resize(360, 560);
    showMapped(view);
    QScrollBar* bar = view.verticalScrollBar();
    double slowest = 0;
    double slowestCpu = 0;
    int pages = 0;
    for (auto _ : state) {
        bar->setValue(0);
        pages = 0;
        do {
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = threadCpuMilliseconds();
            bar->setValue(bar->value() + bar->pageStep());
            view.viewport()->repaint();
            ++pages;
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            slowestCpu = std::max(slowestCpu, threadCpuMilliseconds() - startCpu);
        } while (bar->value() < bar->maximum());
    }
    state.counters["cells"] = double(fonts.selectedFont()->selectedBlock()->cells.size());
    state.counters["pages"] = pages;
    state.counters["slowest_page_ms"] = slowest;
    state.counters["slowest_page_cpu_ms"] = slowestCpu;
    DocumentFonts::setCatalogueSource(nullptr);
}
BENCHMARK(BM_GridScrollBlock)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace lk::bench
