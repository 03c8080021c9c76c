// Where the board window was and how large, kept in a small file of its own beside the settings
// file, so that the window comes back as the player left it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace ujoui {

// The file's name, in the working directory beside "ujo.ini".
inline constexpr const char* kWindowPlaceFile = "ujo-window.ini";

struct WindowPlace {
    QRect normal;  // the window's inside when neither maximised nor full screen
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

// The file's text: one "key=value" line each for left, top, width, height and maximized.
QByteArray WindowPlaceText(const WindowPlace& place);
// Reads that text back; anything missing, repeated, unknown or out of range gives nothing, so a
// damaged file is ignored as a whole.
std::optional<WindowPlace> ParseWindowPlace(const QByteArray& text);

// Where a window whose inside was `inside` goes among screens of these available areas: nothing
// when it lies on none of them; else on the one it overlaps most, shrunk to fit there (not below
// `minimum`) and moved wholly inside, with room for the window's frame and title bar.
std::optional<QRect> PlaceOnScreens(const QRect& inside, const QList<QRect>& available,
                                    QSize minimum);

// Reads the file; nothing when it is missing or damaged.
std::optional<WindowPlace> ReadWindowPlace(const QString& path);
// Writes the file whole through a temporary file: an old file stays as it was unless every byte
// of the new one was written. Returns whether it was.
bool WriteWindowPlace(const QString& path, const WindowPlace& place);

}  // namespace ujoui
