#include "ui/window_place.h"

#include <QFile>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "ui/regular_file.h"
#include "ui/save_file.h"

namespace ujoui {

namespace {

// Far beyond any screen, but small enough that no sum of them overflows.
constexpr int kMaxCoordinate = 100000;
constexpr qint64 kMaxFileSize = 4096;
// Room for a window manager's frame around the inside: its sides, and its top with the title.
constexpr int kFrameSide = 8;
constexpr int kFrameTop = 40;
// Screen set-ups remembered at once: a laptop, a desk screen and a projector, with room to spare.
constexpr std::size_t kMaxScreens = 8;

}  // namespace

const WindowPlace* WindowPlaces::find(const QString& screen) const {
    for (const auto& [key, place] : byScreen) {
        if (key == screen) return &place;
    }
    return nullptr;
}

void WindowPlaces::put(const QString& screen, const WindowPlace& place) {
    std::erase_if(byScreen, [&](const auto& entry) { return entry.first == screen; });
    byScreen.insert(byScreen.begin(), {screen, place});
    if (byScreen.size() > kMaxScreens) byScreen.resize(kMaxScreens);
}

QString ScreenKey(QSize size, qreal scale) {
    return QStringLiteral("%1x%2@%3").arg(size.width()).arg(size.height()).arg(scale);
}

QByteArray WindowPlaceText(const WindowPlace& place) {
    const QRect& r = place.normal;
    return QStringLiteral("left=%1\ntop=%2\nwidth=%3\nheight=%4\nmaximized=%5\n")
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height())
        .arg(place.maximized ? 1 : 0)
        .toLatin1();
}

std::optional<WindowPlace> ParseWindowPlace(const QByteArray& text) {
    std::map<std::string, int> values;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();  // also drops a CR of a file edited elsewhere
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) return std::nullopt;
        bool ok = false;
        const int value = line.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok || value < -kMaxCoordinate || value > kMaxCoordinate) return std::nullopt;
        if (!values.emplace(line.left(eq).trimmed().toStdString(), value).second) {
            return std::nullopt;
        }
    }
    for (const char* key : {"left", "top", "width", "height", "maximized"}) {
        if (!values.count(key)) return std::nullopt;
    }
    if (values.size() != 5) return std::nullopt;
    const int width = values["width"], height = values["height"], max = values["maximized"];
    if (width <= 0 || height <= 0 || (max != 0 && max != 1)) return std::nullopt;
    return WindowPlace{QRect(values["left"], values["top"], width, height), max == 1};
}

QByteArray WindowPlacesText(const WindowPlaces& places) {
    QByteArray text;
    for (const auto& [key, place] : places.byScreen) {
        // The place of an older file keeps its form: it has no screen to name.
        if (!key.isEmpty()) text += '[' + key.toLatin1() + "]\n";
        text += WindowPlaceText(place);
    }
    return text;
}

std::optional<WindowPlaces> ParseWindowPlaces(const QByteArray& text) {
    WindowPlaces places;
    QString key;
    QByteArray block;
    bool any = false;
    const auto close = [&] {
        if (!any) return true;
        const std::optional<WindowPlace> place = ParseWindowPlace(block);
        if (!place || places.find(key)) return false;
        places.byScreen.emplace_back(key, *place);
        return true;
    };
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            if (!line.endsWith(']') || line.size() < 3 || !close()) return std::nullopt;
            key = QString::fromLatin1(line.mid(1, line.size() - 2));
            // The place before the first screen line would be a nameless one among named ones.
            if (!any && !block.trimmed().isEmpty()) return std::nullopt;
            block.clear();
            any = true;
            continue;
        }
        block += raw + '\n';
    }
    if (!any) {
        const std::optional<WindowPlace> place = ParseWindowPlace(text);
        if (!place) return std::nullopt;
        places.byScreen.emplace_back(QString(), *place);
        return places;
    }
    if (!close()) return std::nullopt;
    return places;
}

std::optional<QRect> PlaceOnScreens(const QRect& inside, const QList<QRect>& available,
                                    QSize minimum) {
    const QRect* best = nullptr;
    qint64 bestArea = 0;
    for (const QRect& a : available) {
        const QRect on = a.intersected(inside);
        const qint64 area = on.isEmpty() ? 0 : qint64(on.width()) * on.height();
        if (area > bestArea) best = &a, bestArea = area;
    }
    if (!best) return std::nullopt;
    // The inside without the frame: the title bar must stay on the screen to move the window.
    const QRect room = best->adjusted(kFrameSide, kFrameTop, -kFrameSide, -kFrameSide);
    const QSize size =
        inside.size().expandedTo(minimum).boundedTo(room.size()).expandedTo(QSize(1, 1));
    const int left =
        std::max(room.left(), std::min(inside.left(), room.right() + 1 - size.width()));
    const int top = std::max(room.top(), std::min(inside.top(), room.bottom() + 1 - size.height()));
    return QRect(QPoint(left, top), size);
}

std::optional<WindowPlaces> ReadWindowPlaces(const QString& path) {
    const FileRead read = ReadRegularFile(path, kMaxFileSize);
    if (!read.bytes || read.tooLarge) return std::nullopt;
    return ParseWindowPlaces(*read.bytes);
}

bool WriteWindowPlaces(const QString& path, const WindowPlaces& places) {
    const QByteArray text = WindowPlacesText(places);
    return ReplaceFile(QFile::encodeName(path).toStdString(),
                       std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
        .empty();
}

}  // namespace ujoui
