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

}  // namespace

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
    const QSize size = inside.size().boundedTo(room.size()).expandedTo(minimum);
    const int left =
        std::max(room.left(), std::min(inside.left(), room.right() + 1 - size.width()));
    const int top = std::max(room.top(), std::min(inside.top(), room.bottom() + 1 - size.height()));
    return QRect(QPoint(left, top), size);
}

std::optional<WindowPlace> ReadWindowPlace(const QString& path) {
    const FileRead read = ReadRegularFile(path, kMaxFileSize);
    if (!read.bytes || read.tooLarge) return std::nullopt;
    return ParseWindowPlace(*read.bytes);
}

bool WriteWindowPlace(const QString& path, const WindowPlace& place) {
    const QByteArray text = WindowPlaceText(place);
    return ReplaceFile(QFile::encodeName(path).toStdString(),
                       std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
        .empty();
}

}  // namespace ujoui
