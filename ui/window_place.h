// Where the board window was and how large, kept in a small file of its own beside the settings
// file, so that the window comes back as the player left it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace ujoui {

// The file's name, in the working directory beside "ujo.ini".
inline constexpr const char* kWindowPlaceFile = "ujo-window.ini";

struct WindowPlace {
    QRect normal;  // the window's inside when neither maximised nor full screen
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

// One place per screen set-up: a window moved to a smaller screen, or to a larger scale, and back
// again comes back as the player left it on each, and a small screen never shrinks the place
// kept for a larger one.
struct WindowPlaces {
    // Keyed by ScreenKey; the key "" holds a place kept before screens were told apart, used on
    // a screen with no place of its own.
    std::vector<std::pair<QString, WindowPlace>> byScreen;  // newest first
    const WindowPlace* find(const QString& screen) const;
    // Keeps `place` for `screen`, as the newest; the oldest beyond a few screens are dropped.
    void put(const QString& screen, const WindowPlace& place);
    bool operator==(const WindowPlaces&) const = default;
};

// A screen set-up as the window place file names it: its size in the desktop's pixels and the
// scale it is drawn at ("1920x1080@1", "640x360@2").
QString ScreenKey(QSize size, qreal scale);

// The text of one place: one "key=value" line each for left, top, width, height and maximized.
QByteArray WindowPlaceText(const WindowPlace& place);
// Reads that text back; anything missing, repeated, unknown or out of range gives nothing, so a
// damaged file is ignored as a whole.
std::optional<WindowPlace> ParseWindowPlace(const QByteArray& text);
// The file: each place under a line "[screen key]". A file of one place without such a line is
// the older file, its place kept under the key "".
QByteArray WindowPlacesText(const WindowPlaces& places);
std::optional<WindowPlaces> ParseWindowPlaces(const QByteArray& text);

// Where a window whose inside was `inside` goes among screens of these available areas: nothing
// when it lies on none of them; else on the one it overlaps most, shrunk to fit there and moved
// wholly inside, with room for the window's frame and title bar. It is not made smaller than
// `minimum` unless the screen is: it never opens larger than the screen.
std::optional<QRect> PlaceOnScreens(const QRect& inside, const QList<QRect>& available,
                                    QSize minimum);

// Reads the file; nothing when it is missing or damaged.
std::optional<WindowPlaces> ReadWindowPlaces(const QString& path);
// Writes the file whole through a temporary file: an old file stays as it was unless every byte
// of the new one was written. Returns whether it was.
bool WriteWindowPlaces(const QString& path, const WindowPlaces& places);

}  // namespace ujoui
