#include "ui/window_place.h"

#include <QFile>
#include <map>
#include <string>
#include <string_view>

#include "ui/save_file.h"

namespace ujoui {

namespace {

// Far beyond any screen, but small enough that no sum of them overflows.
constexpr int kMaxCoordinate = 100000;
constexpr qint64 kMaxFileSize = 4096;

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

std::optional<WindowPlace> ReadWindowPlace(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return std::nullopt;
    return ParseWindowPlace(file.read(kMaxFileSize));
}

bool WriteWindowPlace(const QString& path, const WindowPlace& place) {
    const QByteArray text = WindowPlaceText(place);
    return ReplaceFile(QFile::encodeName(path).toStdString(),
                       std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
        .empty();
}

}  // namespace ujoui
