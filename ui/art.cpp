/*
 * Turns a picture's kind and index into an SVG resource name, and renders that resource at a
 * logical size and device pixel ratio. When the resource is missing or invalid, the render is a
 * labelled placeholder instead. Each render goes into a cache bounded by cost and keyed by name,
 * size and ratio. A second table keeps the latest render of each name per ratio, so that quick
 * calls can stretch it instead of rendering again. InitArt registers the resources once, before
 * the first render reads them.
 */
#include "ui/art.h"

#include <QCache>
#include <QColor>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The resource initialiser is declared at file scope by the macro, so it lives outside the
// namespace.
static void InitArtResources() {
#ifdef UJO_HAVE_ART
    Q_INIT_RESOURCE(art);
#endif
}

namespace ujoui {

void InitArt() {
    // A function-local static is initialised only once, so the registration runs on the first call
    // alone.
    static const bool done = (InitArtResources(), true);
    (void)done;
}

namespace {

QString Numbered(const char* stem, int n) {
    // Pads n to two digits: stem "tile_small_" with 5 gives "tile_small_05.svg", while 100 keeps
    // all three digits.
    return QStringLiteral("%1%2.svg").arg(QLatin1String(stem)).arg(n, 2, 10, QLatin1Char('0'));
}

QPixmap Placeholder(const QString& name, QSize size, qreal dpr) {
    // The backing store is in device pixels (40x40 at ratio 1.5 becomes 60x60); tagging the ratio
    // lets painting use logical coordinates.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(QColor(200, 160, 220));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // Shrinking by one keeps the one-pixel outline inside the right and bottom edges.
    p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p.setFont(f);
    QString text = name;
    text.remove(QStringLiteral(".svg"));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWrapAnywhere, text);
    return pm;
}

}  // namespace

QString ArtName(const ujo::Picture& picture) {
    using ujo::Pic;
    switch (picture.kind) {
        case Pic::None:
            return {};
        case Pic::TileLarge:
            // Large tiles count from one less than the index (index 1 gives "tile_large_00.svg"),
            // unlike small tiles.
            return Numbered("tile_large_", picture.index - 1);
        case Pic::TileSmall:
            return Numbered("tile_small_", picture.index);
        case Pic::Disaster:
            // Not zero padded: index 3 gives "disaster_small_3.svg".
            return QStringLiteral("disaster_small_%1.svg").arg(picture.index);
        case Pic::Sun:
            return QStringLiteral("sun_small.svg");
        case Pic::SunLarge:
            return QStringLiteral("sun_large.svg");
        case Pic::Track:
            return QStringLiteral("track.svg");
        case Pic::Marker:
            return QStringLiteral("marker.svg");
        case Pic::ButtonDraw:
            return QStringLiteral("button_draw.svg");
        case Pic::ButtonCall:
            return QStringLiteral("button_call.svg");
        case Pic::Background:
            return QStringLiteral("background.svg");
        case Pic::Shadow:
            return QStringLiteral("shadow_row.svg");
    }
    return {};
}

QPixmap ArtPixmap(const QString& name, QSize size, qreal dpr, bool quick) {
    // Nothing is rendered or cached for an empty name or an empty size.
    if (name.isEmpty() || size.isEmpty()) return {};
    // Every scale of the board draws its pictures afresh from the SVG at device pixels; the
    // cache keeps the recent sizes, up to about 64 MB, the least recently used going first.
    static QCache<QString, QPixmap> cache(64 * 1024);
    // The last size drawn of each picture, for the quick frames of a resize.
    static QHash<QString, QPixmap> last;
    // The ratio is part of the key, e.g. "track.svg/100x50@2", so the same size on two screens
    // caches twice.
    const QString key =
        QStringLiteral("%1/%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(dpr);
    if (const QPixmap* hit = cache.object(key)) return *hit;
    const QString lastKey = QStringLiteral("%1@%2").arg(name).arg(dpr);
    // A quick stretch is neither cached nor stored as the latest render, so the next call that is
    // not quick renders that size properly. With no earlier render to stretch, even a quick call
    // falls through and renders.
    if (quick) {
        auto it = last.constFind(lastKey);
        if (it != last.constEnd()) {
            QPixmap stretched =
                it->scaled(size * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            stretched.setDevicePixelRatio(dpr);
            return stretched;
        }
    }

    InitArt();
    QPixmap pm;
    QSvgRenderer renderer(QStringLiteral(":/art/") + name);
    if (renderer.isValid()) {
        pm = QPixmap(size * dpr);
        pm.setDevicePixelRatio(dpr);
        // A transparent fill keeps whatever the SVG leaves unpainted see-through.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    } else {
        // The placeholder is cached like a real render, so a missing resource is not tried again
        // at that size.
        pm = Placeholder(name, size, dpr);
    }
    // Cost in kilobytes at four bytes per pixel, plus one so that no entry costs nothing: 300x200
    // device pixels gives 234 + 1 = 235.
    const qsizetype kilobytes = qsizetype(pm.width()) * pm.height() * 4 / 1024 + 1;
    cache.insert(key, new QPixmap(pm), kilobytes);
    last.insert(lastKey, pm);
    return pm;
}

QPixmap ArtPixmap(const ujo::Picture& picture, QSize size, qreal dpr, bool quick) {
    return ArtPixmap(ArtName(picture), size, dpr, quick);
}

}  // namespace ujoui
