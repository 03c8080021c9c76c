/*
 * Builds the window's board: the constructor places every control at a fixed pixel position, using
 * the Make, Rect, Label and Pict helpers and the slot, colour, dot and name tables to lay out five
 * player rows. FindControl and FindMenuItem look up a control or menu item by name and optional
 * index. They return null for an unknown name, an index out of range, or a control marked as not
 * existing. Str, NumText and SetCountCaption format numbers for captions, and PictureText gives a
 * picture's text form.
 */
#include "game/board.h"

#include <cstdio>

namespace ujo {

namespace {

// Only kind and geometry are set here; every other field keeps Control's default until Rect, Label
// or Pict overrides it.
Control Make(ControlKind kind, int left, int top, int width, int height) {
    Control c;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

Control Rect(int left, int top, int width, int height, Color fill) {
    Control c = Make(ControlKind::Rectangle, left, top, width, height);
    c.fill = fill;
    return c;
}

Control Label(int left, int top, int width, int height, std::string caption = {}) {
    Control c = Make(ControlKind::Label, left, top, width, height);
    c.caption = std::move(caption);
    return c;
}

Control Pict(int left, int top, int width, int height, Picture pic = {}) {
    Control c = Make(ControlKind::Picture, left, top, width, height);
    c.picture = pic;
    return c;
}

// Column and line of each held type in a player row: lower line for Pharaoh, Nile, Flood, Gold
// and the monuments, upper line for the civilizations and the God.
struct SlotPlace {
    int column;
    bool upper;
};
// Indexed by tile type 1..18, with entry 0 as padding so a type number indexes directly. Column c
// puts the tile at x = 192 + 56*c; for example, Gold (type 10) is column 3 on the lower line, so
// it sits at x 360.
constexpr SlotPlace kSlotPlace[19] = {
    {0, false},                                                    // unused
    {0, false}, {1, false},  {2, false},  {11, true},              // Pharaoh, Nile, Flood, God
    {6, true},  {7, true},   {8, true},   {9, true},  {10, true},  // civilizations
    {3, false},                                                    // Gold
    {4, false}, {5, false},  {6, false},  {7, false}, {8, false},
    {9, false}, {10, false}, {11, false},  // monuments
};

// One fill per player row 1..5; entry 0 is padding.
constexpr Color kRowFill[6] = {0,
                               Rgb(255, 255, 192),
                               Rgb(255, 224, 192),
                               Rgb(255, 192, 128),
                               Rgb(255, 166, 69),
                               Rgb(255, 116, 52)};

// Left and top of UjoDot(0..9): rows of four, three, two and one dot at y 147, 164, 181 and 198,
// forming a triangle.
constexpr int kDotPos[10][2] = {{19, 147}, {36, 147}, {53, 147}, {70, 147}, {27, 164},
                                {44, 164}, {62, 164}, {36, 181}, {53, 181}, {45, 198}};

// Indexed by player 1..5; entry 0 is padding.
const char* const kDefaultNames[6] = {"", "Doris", "Anna", "Bob", "Cathy", "Don"};

}  // namespace

Board::Board() {
    Image1 = Pict(0, 0, 873, 649, {Pic::Background, 0});
    Image1.visible = true;

    ButtonBox = Rect(8, 8, 169, 121, kLightYellow);
    button1 = Make(ControlKind::Button, 16, 16, 73, 73);
    button1.caption = "Draw";
    button1.picture = {Pic::ButtonDraw, 0};
    button2 = Make(ControlKind::Button, 96, 16, 73, 73);
    button2.caption = "Call Ujo";
    button2.picture = {Pic::ButtonCall, 0};
    confirm = Make(ControlKind::Button, 16, 96, 153, 25);
    confirm.caption = "Confirm";
    continue_ = Make(ControlKind::Button, 16, 16, 153, 105);
    continue_.caption = "Continue";
    highbidinfo = Label(16, 96, 153, 25);
    TileToGod = Pict(106, 24, 52, 52, {Pic::TileSmall, 4});

    TrackBox = Rect(8, 136, 169, 89, kLightYellow);
    EpochLabel = Label(88, 144, 89, 41, "Epoch 1");
    TrackLabel = Label(88, 168, 89, 41, "Ujo Track");
    UjoTrackLabel = Label(88, 192, 89, 33);
    BlockBox = Rect(8, 232, 169, 409, kLightYellow);
    SunOnBlockNumber = Label(64, 253, 57, 49, "1");

    BlockImages(0) = Pict(56, 240, 72, 72, {Pic::SunLarge, 0});
    for (int i = 1; i <= 8; ++i) {
        BlockImages(i) = Pict(i % 2 == 1 ? 16 : 96, 320 + 80 * ((i - 1) / 2), 72, 72);
    }
    BlockImages(9) = Pict(16, 144, 72, 72, {Pic::Track, 0});
    for (int i = 0; i <= 9; ++i) {
        UjoDot(i) = Make(ControlKind::Circle, kDotPos[i][0], kDotPos[i][1], 15, 15);
        UjoDot(i).fill = kWhite;
    }

    SunTiles(0) = Pict(106, 24, 52, 52, {Pic::Sun, 0});
    SunNumbers(0) = Label(115, 30, 33, 33, "0");

    for (int p = 1; p <= 5; ++p) {
        // Rows are 128 pixels apart, so player 3's row starts at y 264.
        const int top = 8 + 128 * (p - 1);
        Box(p) = Rect(184, top, 681, 121, kRowFill[p]);
        pName(p) = Label(184, top, 121, 49, kDefaultNames[p]);
        pScore(p) = Label(248, top + 25, 60, 50, "10");
        for (int s = 1; s <= 4; ++s) {
            const int k = SNums(p, s);
            SunTiles(k) = Pict(304 + 56 * (s - 1), top + 8, 52, 52, {Pic::Sun, 0});
            SunNumbers(k) = Label(SunTiles(k).left + 9, SunTiles(k).top + 6, 33, 33);
            // Players 4 and 5 have no first sun slot. Both the picture and its number are marked
            // as not existing, so FindControl returns null for them.
            if (p >= 4 && s == 1) SunTiles(k).exists = SunNumbers(k).exists = false;
        }
        for (int t = 1; t <= 18; ++t) {
            const int k = TNums(p, t);
            const SlotPlace place = kSlotPlace[t];
            tile(k) = Pict(192 + 56 * place.column, top + (place.upper ? 8 : 64), 52, 52,
                           {Pic::TileSmall, t});
            // The count label overlaps the tile's lower-right corner, 33 pixels in from its left
            // and top.
            NumOfTile(k) = Label(tile(k).left + 33, tile(k).top + 33, 17, 17);
            NumOfTile(k).back = kWhite;
        }
    }
    ShadowBack = Pict(185, 9, 680, 119, {Pic::Shadow, 0});
    TurnMarker = Pict(192, TurnMarkerTop(1), 52, 35, {Pic::Marker, 0});

    status = Label(0, 648, 873, 49);
    status.back = kWhite;
    status.visible = true;
    status.tooltip = "Double-click to expand.";
    StatusHistory = Make(ControlKind::TextBox, 0, 560, 872, 113);
    StatusHistory.tooltip = "Double-click to hide.";

    menu.ShowScores.checked = true;
    menu.ShowFDSuns.checked = true;
    menu.hint.enabled = false;
    menu.ShowHistory.enabled = false;
    menu.TakeBack.enabled = false;
    menu.Redo.enabled = false;
}

// Any p other than 1..4 yields Box5, so a player number out of range raises no error.
Control& Board::Box(int p) {
    switch (p) {
        case 1:
            return Box1;
        case 2:
            return Box2;
        case 3:
            return Box3;
        case 4:
            return Box4;
        default:
            return Box5;
    }
}

std::string PictureText(const Picture& p) {
    switch (p.kind) {
        case Pic::None:
            return "";
        case Pic::TileLarge:
            return "large:" + std::to_string(p.index);
        case Pic::TileSmall:
            return "small:" + std::to_string(p.index);
        case Pic::Disaster:
            return "sKILL:" + std::to_string(p.index);
        case Pic::Sun:
            return "sun";
        case Pic::SunLarge:
            return "sunlarge";
        case Pic::Track:
            return "track";
        case Pic::Marker:
            return "marker";
        case Pic::ButtonDraw:
            return "draw";
        case Pic::ButtonCall:
            return "call";
        case Pic::Background:
            return "background";
        case Pic::Shadow:
            return "shadow";
    }
    return "";
}

// A name counts as indexed when its table entry has a non-negative lower bound; an unknown name
// counts as unindexed.
bool ControlHasIndex(std::string_view name) {
    for (const ControlName& c : kControlNames) {
        if (c.name == name) return c.lo >= 0;
    }
    return false;
}

Control* FindControl(Board& b, std::string_view n, int i) {
    // The index is checked against the array's own kLo/kHi bounds before operator() is called. An
    // out-of-range index therefore returns null instead of tripping Arr's debug assert.
    auto pick = [&](auto& arr) -> Control* {
        using A = std::remove_reference_t<decltype(arr)>;
        if (i < A::kLo || i > A::kHi) return nullptr;
        Control& c = arr(i);
        return c.exists ? &c : nullptr;
    };
    if (n == "SunTiles") return pick(b.SunTiles);
    if (n == "SunNumbers") return pick(b.SunNumbers);
    if (n == "BlockImages") return pick(b.BlockImages);
    if (n == "UjoDot") return pick(b.UjoDot);
    if (n == "pName") return pick(b.pName);
    if (n == "pScore") return pick(b.pScore);
    if (n == "tile") return pick(b.tile);
    if (n == "NumOfTile") return pick(b.NumOfTile);
    // Indexed names are matched first. The single controls below answer only to index -1, so any
    // other index for them returns null.
    if (i != -1) return nullptr;
    if (n == "Image1") return &b.Image1;
    if (n == "ButtonBox") return &b.ButtonBox;
    if (n == "button1") return &b.button1;
    if (n == "button2") return &b.button2;
    if (n == "confirm") return &b.confirm;
    if (n == "continue") return &b.continue_;
    if (n == "highbidinfo") return &b.highbidinfo;
    if (n == "TileToGod") return &b.TileToGod;
    if (n == "TrackBox") return &b.TrackBox;
    if (n == "EpochLabel") return &b.EpochLabel;
    if (n == "TrackLabel") return &b.TrackLabel;
    if (n == "UjoTrackLabel") return &b.UjoTrackLabel;
    if (n == "BlockBox") return &b.BlockBox;
    if (n == "SunOnBlockNumber") return &b.SunOnBlockNumber;
    if (n == "ShadowBack") return &b.ShadowBack;
    if (n == "TurnMarker") return &b.TurnMarker;
    if (n == "status") return &b.status;
    if (n == "StatusHistory") return &b.StatusHistory;
    if (n == "Box1") return &b.Box1;
    if (n == "Box2") return &b.Box2;
    if (n == "Box3") return &b.Box3;
    if (n == "Box4") return &b.Box4;
    if (n == "Box5") return &b.Box5;
    return nullptr;
}

MenuItem* FindMenuItem(Board& b, std::string_view n) {
    for (const MenuItemEntry& e : kMenuItems) {
        // Each table entry holds a pointer to a member of the menu, applied here to this board's
        // menu.
        if (e.name == n) return &(b.menu.*e.item);
    }
    return nullptr;
}

// Non-negative numbers get a leading space and negative ones keep their minus sign: Str(5) is " 5"
// and Str(-5) is "-5". This lets captions such as "won the auction with the" + Str(n) read
// correctly.
std::string Str(long n) {
    return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

std::string NumText(long n) {
    return std::to_string(n);
}

void SetCountCaption(Control& label, int count) {
    label.caption = Str(count);
    // For counts 10..99, Str gives three characters, such as " 12", and the leading space is
    // dropped so the count fits the 17-pixel label. One-digit counts keep the space, as in " 7".
    if (label.caption.size() == 3) label.caption = label.caption.substr(1);
}

}  // namespace ujo
