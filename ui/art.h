// The board's pictures: the compiled-in SVG art rendered for each size and screen scale.
#pragma once

#include <QPixmap>
#include <QString>

#include "game/board.h"

namespace ujoui {

// Makes the compiled-in art available; safe to call more than once.
void InitArt();

// Resource name of a picture, e.g. "tile_small_05.svg"; empty for none.
QString ArtName(const ujo::Picture& picture);

// The picture drawn at a logical size for a device pixel ratio. A missing resource gives a
// labelled placeholder, so that the board stays usable while art is being drawn. `quick` is for
// the frames of a window being resized: a size not drawn yet is then stretched from the last
// one drawn, and drawn properly once the size stays put.
QPixmap ArtPixmap(const ujo::Picture& picture, QSize size, qreal dpr, bool quick = false);
QPixmap ArtPixmap(const QString& name, QSize size, qreal dpr, bool quick = false);

}  // namespace ujoui
