#include "ui/accessible_names.h"

#include <map>
#include <optional>

#include "game/facts.h"
#include "game/tiles.h"
#include "ui/controls.h"

namespace ujoui {

namespace {

// "PHARAOH: Most Pharaohs ..." names a Pharaoh: the words before the colon, those in capitals
// written as a title ("CIVILIZATION (Astronomy)" reads "Civilization (Astronomy)").
QString TipHead(const std::string& tip) {
    const QString t = QString::fromStdString(tip);
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    if (colon <= 0) return {};
    QStringList words = t.left(colon).split(QLatin1Char(' '));
    for (QString& w : words) {
        if (w == w.toUpper() && w.size() > 1) w = w.left(1) + w.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

// The player whose row a tile or sun control lies in.
int RowOfTile(int index) {
    return (index - 1) / 18 + 1;
}
int RowOfSun(int index) {
    return (index - 1) / 4 + 1;
}

// What a screen reader says for a sun: its number, and whether it lies face down or is bid in
// the running auction, as the record has it. Index 0 is the high bid's sun.
QString SunName(const ujo::Game& g, int index) {
    const ujo::Control& number = g.board.SunNumbers(index);
    QString text = number.visible && !number.caption.empty()
                       ? QStringLiteral("sun %1").arg(DisplayText(number.caption))
                       : QStringLiteral("sun");
    if (index == 0) return text;
    switch (ujo::SunStandingOf(g, RowOfSun(index), (index - 1) % 4 + 1)) {
        case ujo::SunStanding::FaceDown:
            return text + QStringLiteral(", face down");
        case ujo::SunStanding::Bid:
            return text + QStringLiteral(", bid");
        default:
            return text;
    }
}

QString OwnerName(const ujo::Board& board, int player) {
    return DisplayText(board.pName(player).caption);
}

// The names of the controls in the players' rows and on the block, which read other controls.
std::optional<QString> PieceName(const ujo::Game& g, const std::string& name, int index,
                                 const ujo::Control& c) {
    const ujo::Board& board = g.board;
    if (name == "tile" || name == "NumOfTile") {
        const ujo::Control& count = board.NumOfTile(index);
        const QString n =
            count.visible ? DisplayText(count.caption).trimmed() : QStringLiteral("1");
        return QStringLiteral("%1: %2, %3 %4")
            .arg(OwnerName(board, RowOfTile(index)), TipHead(c.tooltip), n,
                 n == QLatin1String("1") ? QStringLiteral("tile") : QStringLiteral("tiles"));
    }
    if (name == "SunTiles" || name == "SunNumbers") {
        if (index == 0) return QStringLiteral("High bid: ") + SunName(g, 0);
        return OwnerName(board, RowOfSun(index)) + QStringLiteral(": ") + SunName(g, index);
    }
    if (name == "BlockImages") {
        if (index == 0) {
            return QStringLiteral("Sun on the block: %1")
                .arg(DisplayText(board.SunOnBlockNumber.caption));
        }
        if (index == 9) return QStringLiteral("Ujo track");
        const QString head = TipHead(c.tooltip);
        return QStringLiteral("Block slot %1: %2")
            .arg(index)
            .arg(head.isEmpty() ? QStringLiteral("empty") : head);
    }
    if (name == "UjoDot") {
        // The places of the track drawn so far this epoch, then those still open; a track
        // shorter than ten places leaves the last ones closed.
        const QString state = index < g.UjoCount      ? QStringLiteral("Ujo tile drawn")
                              : index < g.UjoTrackLen ? QStringLiteral("open")
                                                      : QStringLiteral("closed");
        return QStringLiteral("Ujo track place %1: %2").arg(index + 1).arg(state);
    }
    if (name == "TurnMarker") {
        const int holder = ujo::TurnHolder(g);
        return holder != 0 ? QStringLiteral("Turn of ") + OwnerName(board, holder)
                           : QStringLiteral("Turn marker");
    }
    if (name == "TileToGod") {
        const QString head = TipHead(ujo::TileTipText(c.picture.index + 1));
        return QStringLiteral("God exchange: ") + (head.isEmpty() ? QStringLiteral("none") : head);
    }
    return std::nullopt;
}

}  // namespace

QString ButtonDescription(const std::string& name, const QString& caption, const QString& tooltip) {
    if (name != "button1" || caption == QLatin1String("Draw")) return tooltip;
    if (caption == QLatin1String("Cancel")) return QStringLiteral("Takes back the chosen action.");
    if (caption == QLatin1String("Pass")) return QStringLiteral("Passes in this auction.");
    return {};
}

// What a control is for, for a screen reader, when it has no tool tip of its own.
QString RoleDescription(const std::string& name, int index) {
    if (name == "BlockImages" && index == 9) return QStringLiteral("The Ujo track.");
    static const std::map<std::string, const char*> roles = {
        {"button1", "The first button of the turn."},
        {"button2", "The second button of the turn; the Escape key presses it."},
        {"confirm", "Confirms the chosen action."},
        {"continue", "Lets the game go on."},
        {"SunTiles", "A sun tile."},
        {"SunNumbers", "A sun tile."},
        {"BlockImages", "A place on the auction block."},
        {"status", "What just happened, or what you may do now."},
        {"StatusHistory", "Everything the status line said, with the time."},
        {"Image1", "The board."},
        {"ButtonBox", "The buttons of the turn."},
        {"TrackBox", "The Ujo track."},
        {"BlockBox", "The auction block."},
        {"Box1", "A player's row."},
        {"Box2", "A player's row."},
        {"Box3", "A player's row."},
        {"Box4", "A player's row."},
        {"Box5", "A player's row."},
        {"ShadowBack", "Faint pictures of the tiles a player can hold."},
        {"highbidinfo", "The player holding the high bid."},
        {"TileToGod", "The block tile chosen for the God exchange."},
        {"EpochLabel", "The current epoch."},
        {"TrackLabel", "The Ujo track."},
        {"UjoTrackLabel", "Ujo tiles drawn this epoch, of the track's length."},
        {"UjoDot", "A place on the Ujo track."},
        {"TurnMarker", "Marks the player whose turn it is."},
        {"pName", "A player's name."},
        {"pScore", "A player's score."},
        {"SunOnBlockNumber", "The sun on the block."},
    };
    auto it = roles.find(name);
    return it == roles.end() ? QString() : QString::fromLatin1(it->second);
}

// A name a screen reader can speak for a control, made from its caption and tool tip and, for
// the controls of a row, its owner's name.
QString AccessibleName(const ujo::Game& g, const std::string& name, int index,
                       const ujo::Control& c) {
    if (std::optional<QString> piece = PieceName(g, name, index, c)) return *piece;
    const QString caption = DisplayText(c.caption).simplified();
    if (name == "SunOnBlockNumber") return QStringLiteral("Sun on the block: ") + caption;
    if (name == "pName") return QStringLiteral("Player %1: %2").arg(index).arg(caption);
    if (name == "pScore") return OwnerName(g.board, index) + QStringLiteral(": score ") + caption;
    if (name == "UjoTrackLabel") return QStringLiteral("Ujo track: ") + caption;
    if (name == "highbidinfo") return caption.isEmpty() ? QStringLiteral("High bidder") : caption;
    if (name.size() == 4 && name.compare(0, 3, "Box") == 0) {
        return QStringLiteral("Row of ") + OwnerName(g.board, name[3] - '0');
    }
    static const std::map<std::string, const char*> fixed = {
        {"ButtonBox", "Turn buttons"},      {"TrackBox", "Track"},
        {"BlockBox", "Auction block"},      {"Image1", "Ujo board"},
        {"ShadowBack", "Background tiles"}, {"StatusHistory", "Status history"},
    };
    if (auto it = fixed.find(name); it != fixed.end()) return QString::fromLatin1(it->second);
    if (name == "status") return caption.isEmpty() ? QStringLiteral("Status line") : caption;
    if (!caption.isEmpty()) return caption;
    QString role = RoleDescription(name, index);
    role.chop(1);  // its full stop
    return role;
}

}  // namespace ujoui
