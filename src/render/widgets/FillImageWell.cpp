/*
 * Keeps one picture for the image fill and lets the user replace it by dialog or drop, or remove
 * it. Both ways in lead to takePictureFile, which stores a picture through showPicture and then
 * emits pictureChanged, or emits pictureRefused and leaves the old one in place. The nested swatch
 * holds no copy of its own: it reads the well's picture at each paint, so showPicture has to ask
 * it to update.
 */
#include "render/widgets/FillImageWell.h"

#include "workspace/controls/Checkerboard.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace lk {

class FillImageWell::Swatch : public QWidget {
public:
    explicit Swatch(FillImageWell& well) : QWidget(&well), m_well(well)
    {
        setMinimumSize(64, 64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = rect().adjusted(1, 1, -1, -1);
        // The checkerboard goes down first so that it shows through transparent pixels and around
        // a picture that doesn't fill the area.
        painter.drawImage(area.topLeft(), checkerboardImage(area.size(), 6, QColor(230, 230, 230), Qt::white));
        const QImage& pixels = m_well.m_picture.pixels();
        if (!pixels.isNull()) {
            // Large pictures shrink to fit and small ones keep their size. In a 62 x 62 area a 200
            // x 100 picture is drawn at 62 x 31, while a 32 x 32 one stays 32 x 32 instead of
            // being blown up.
            QSize shown = pixels.size().scaled(area.size(), Qt::KeepAspectRatio);
            if (pixels.width() <= area.width() && pixels.height() <= area.height())
                shown = pixels.size();
            QRect target(QPoint(0, 0), shown);
            target.moveCenter(area.center());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, pixels);
        } else {
            painter.setPen(palette().placeholderText().color());
            painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, FillImageWell::tr("Drop a picture here"));
        }
        painter.setPen(palette().mid().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    FillImageWell& m_well;
};

FillImageWell::FillImageWell(QWidget* parent)
    : QWidget(parent)
    , m_swatch(new Swatch(*this))
    , m_choose(new QPushButton(tr("Choose\u2026"), this))
    , m_clear(new QPushButton(tr("Clear"), this))
{
    setObjectName(QStringLiteral("fillImageView"));
    setAcceptDrops(true);
    m_choose->setObjectName(QStringLiteral("chooseFillImage"));
    m_clear->setObjectName(QStringLiteral("clearFillImage"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_swatch);
    layout->addLayout(buttons);
    connect(m_choose, &QPushButton::clicked, this, &FillImageWell::choosePicture);
    connect(m_clear, &QPushButton::clicked, this, &FillImageWell::clearPicture);
    m_clear->setEnabled(false);
}

void FillImageWell::showPicture(const Image& picture)
{
    m_picture = picture;
    // Clear is enabled only while there is something to clear, whichever way the picture came or
    // went.
    m_clear->setEnabled(!m_picture.isNull());
    m_swatch->update();
}

bool FillImageWell::takePictureFile(const QString& path)
{
    // The file is read into a local image first, so a failed read never touches m_picture.
    const Image picture = Image::fromFile(path);
    if (picture.isNull()) {
        Q_EMIT pictureRefused(tr("The picture could not be used."),
                              tr("\u201c%1\u201d is not a picture Letterkiln can read, or it is too large.")
                                  .arg(QFileInfo(path).fileName()));
        return false;
    }
    showPicture(picture);
    Q_EMIT pictureChanged();
    return true;
}

void FillImageWell::choosePicture()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // open() returns at once, so the file arrives later through fileSelected, and cancelling
    // changes nothing. The dialog deletes itself on closing.
    auto* dialog = new QFileDialog(window(), tr("Choose a Fill Picture"), QString(),
                                   tr("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog->setObjectName(QStringLiteral("fillImageDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, &FillImageWell::takePictureFile);
    dialog->open();
}

void FillImageWell::clearPicture()
{
    // Clearing an empty well announces nothing, so listeners see no change that did not happen.
    if (m_picture.isNull())
        return;
    showPicture(Image());
    Q_EMIT pictureChanged();
}

void FillImageWell::dragEnterEvent(QDragEnterEvent* event)
{
    // hasUrls is tested first because first() needs a list that isn't empty. Only the first URL
    // counts, here and in dropEvent; further files in the same drag are ignored.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void FillImageWell::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    // The picture is read before the drop is taken: a file that is no picture is refused.
    if (takePictureFile(urls.first().toLocalFile()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace lk
