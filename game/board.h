// The board as a model: plain data for every named control and menu item, with the properties the
// rules set and read. The rules talk only to this model; a front end draws it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/array.h"

namespace ujo {

using Color = std::uint32_t;  // 0xRRGGBB

constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>((r << 16) | (g << 8) | b);
}

inline constexpr Color kBlack = Rgb(0, 0, 0);
inline constexpr Color kWhite = Rgb(255, 255, 255);
inline constexpr Color kRed = Rgb(255, 0, 0);
inline constexpr Color kGrey = Rgb(192, 192, 192);
inline constexpr Color kDarkRed = Rgb(192, 0, 0);
inline constexpr Color kLightYellow = Rgb(255, 255, 128);
inline constexpr Color kLightRed = Rgb(255, 128, 128);
inline constexpr Color kPaleYellow = Rgb(255, 255, 192);  // the human's row
// The colour of window text in the default colour scheme; the fourth-player track dot uses it.
inline constexpr Color kWindowText = kBlack;

// Which piece of art a picture control shows.
enum class Pic : std::uint8_t {
    None,
    TileLarge,   // index = type + 1 (1..23), shown on the block
    TileSmall,   // index = held type (1..18), shown in the player rows
    Disaster,    // index 1..4: Funeral, Drought, Unrest, Earthquake
    Sun,         // the small sun
    SunLarge,    // the sun on the block
    Track,       // the track emblem
    Marker,      // the turn marker
    ButtonDraw,  // picture on the Draw button
    ButtonCall,  // picture on the Call Ujo button
    Background,  // the board background
    Shadow,      // the background-tiles picture of row 1
};

struct Picture {
    Pic kind = Pic::None;
    int index = 0;
    bool operator==(const Picture&) const = default;
};

// "tile:5" style text of a picture, "" for none; used by dumps and tests.
std::string PictureText(const Picture& p);

enum class ControlKind : std::uint8_t {
    Rectangle,  // filled rectangle
    Circle,     // filled circle
    Button,     // push button
    Label,
    Picture,  // picture with border
    TextBox,  // multi-line read-only text
};

struct Control {
    ControlKind kind = ControlKind::Label;
    bool exists = true;  // false for the two sun slots that have no control
    bool visible = false;
    bool enabled = true;
    std::string caption;  // caption, or the text of a text box
    std::string tooltip;
    Color fore = kBlack;
    Color back = kWhite;
    Color fill = kWhite;
    Picture picture;
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Control&) const = default;
};

struct MenuItem {
    bool enabled = true;
    bool checked = false;
    bool operator==(const MenuItem&) const = default;
};

struct Menu {
    MenuItem new3PG, new4PG, new5PG, TakeBack, Redo, ShowHistory, mnuExit;
    MenuItem changeName, EasyMode, ExpertOpponents, ShowScores, ShowFDSuns, ShowShadow,
        SkipContinue, SkipConfirm;
    MenuItem FullScreen;  // the window's own: its check mark follows the window, not the rules
    MenuItem mnuHelp, ShowComposition, hint, mnuAbout;
    bool operator==(const Menu&) const = default;
};

// The menu bar as one table: the engine finds items by name in it, a front end builds its menus
// from it.
enum class MenuGroup : std::uint8_t { Game, Options, Help };
struct MenuGroupEntry {
    std::string_view name;
    std::string_view caption;
};
// The menus of the bar, indexed by MenuGroup.
inline constexpr MenuGroupEntry kMenuGroups[] = {
    {"menuGame", "&Game"}, {"overOptions", "&Options"}, {"mnuH", "&Help"}};
// Where a menu item stands in the menu bar and how it reads: one entry per item, in menu order.
struct MenuItemEntry {
    std::string_view name;
    MenuItem Menu::*item;
    MenuGroup group;
    std::string_view caption;   // with its access key after '&'
    std::string_view shortcut;  // in the portable key notation ("F3", "Ctrl+Q"), "" for none
    bool checkable;             // an option, whose check mark the rules set
    bool separatorBefore;
    std::string_view tip = {};  // what the item does, where its caption cannot say it
};
inline constexpr MenuItemEntry kMenuItems[] = {
    {"new3PG", &Menu::new3PG, MenuGroup::Game, "New &Three Player Game", "F3", false, false},
    {"new4PG", &Menu::new4PG, MenuGroup::Game, "New &Four Player Game", "F4", false, false},
    {"new5PG", &Menu::new5PG, MenuGroup::Game, "New Fi&ve Player Game", "F5", false, false},
    {"TakeBack", &Menu::TakeBack, MenuGroup::Game, "Take &Back", "Ctrl+Z", false, true,
     "Undoes your last decision and the computer players' turns after it, with the same draws to "
     "come."},
    {"Redo", &Menu::Redo, MenuGroup::Game, "Re&do", "Ctrl+Shift+Z", false, false,
     "Makes the decision you took back again, until you make another."},
    {"ShowHistory", &Menu::ShowHistory, MenuGroup::Game, "Show &History", "", false, true},
    {"mnuExit", &Menu::mnuExit, MenuGroup::Game, "E&xit", "Ctrl+Q", false, true},
    {"changeName", &Menu::changeName, MenuGroup::Options, "Set Player &Name", "", false, false},
    {"EasyMode", &Menu::EasyMode, MenuGroup::Options, "&Easy Mode", "", true, true,
     "The computer players play weaker."},
    {"ExpertOpponents", &Menu::ExpertOpponents, MenuGroup::Options, "E&xpert Opponents", "", true,
     false,
     "At a close turn, bid or discard, each computer player plays the game out many times from "
     "there and takes what does best; it thinks longer. Not with Easy Mode."},
    {"ShowScores", &Menu::ShowScores, MenuGroup::Options, "Display &Scores", "", true, true},
    {"ShowFDSuns", &Menu::ShowFDSuns, MenuGroup::Options, "Display &Face-Down Suns", "", true,
     false},
    {"ShowShadow", &Menu::ShowShadow, MenuGroup::Options, "Show &Background Tiles", "", true,
     false},
    {"SkipContinue", &Menu::SkipContinue, MenuGroup::Options, "Skip &Continues", "", true, true},
    {"SkipConfirm", &Menu::SkipConfirm, MenuGroup::Options, "S&kip Confirmation", "", true, false},
    {"FullScreen", &Menu::FullScreen, MenuGroup::Options, "F&ull Screen", "F11", true, true},
    {"mnuHelp", &Menu::mnuHelp, MenuGroup::Help, "&How to play Ujo", "F1", false, false},
    {"ShowComposition", &Menu::ShowComposition, MenuGroup::Help, "Initial &Bag Composition", "",
     false, false},
    {"hint", &Menu::hint, MenuGroup::Help, "H&int", "F9", false, true},
    {"mnuAbout", &Menu::mnuAbout, MenuGroup::Help, "&About Ujo", "", false, true},
};

// Every item of the menu has its entry.
static_assert(sizeof(Menu) == std::size(kMenuItems) * sizeof(MenuItem));

// Names of the menu items in menu order, for lookups by name.
inline constexpr auto kMenuItemNames = [] {
    std::array<std::string_view, std::size(kMenuItems)> names{};
    for (std::size_t k = 0; k < names.size(); ++k) names[k] = kMenuItems[k].name;
    return names;
}();

struct Board {
    Board();  // every control at its place, as the window shows before the first game

    Control Image1;
    Control ButtonBox, button1, button2, confirm, continue_, highbidinfo, TileToGod;
    Control TrackBox, EpochLabel, TrackLabel, UjoTrackLabel;
    Control BlockBox, SunOnBlockNumber;
    Control ShadowBack, TurnMarker, status, StatusHistory;
    Control Box1, Box2, Box3, Box4, Box5;
    Arr<Control, 0, 20> SunTiles, SunNumbers;
    Arr<Control, 0, 9> BlockImages, UjoDot;
    Arr<Control, 1, 5> pName, pScore;
    Arr<Control, 1, 90> tile, NumOfTile;
    Menu menu;

    Control& Box(int p);
    bool operator==(const Board&) const = default;
};

// The control of a name such as "button1", "continue", "SunTiles" (with index), or nullptr.
// Sun slots without a control and indices out of range give nullptr.
Control* FindControl(Board& b, std::string_view name, int index = -1);
bool ControlHasIndex(std::string_view name);
MenuItem* FindMenuItem(Board& b, std::string_view name);

// Names of every control, for dumps: the indexed ones with their index ranges.
struct ControlName {
    std::string_view name;
    int lo, hi;  // -1, -1 for a single control
};
inline constexpr ControlName kControlNames[] = {
    {"Image1", -1, -1},      {"ButtonBox", -1, -1},
    {"button1", -1, -1},     {"button2", -1, -1},
    {"confirm", -1, -1},     {"continue", -1, -1},
    {"highbidinfo", -1, -1}, {"TileToGod", -1, -1},
    {"TrackBox", -1, -1},    {"EpochLabel", -1, -1},
    {"TrackLabel", -1, -1},  {"UjoTrackLabel", -1, -1},
    {"BlockBox", -1, -1},    {"SunOnBlockNumber", -1, -1},
    {"ShadowBack", -1, -1},  {"TurnMarker", -1, -1},
    {"status", -1, -1},      {"StatusHistory", -1, -1},
    {"Box1", -1, -1},        {"Box2", -1, -1},
    {"Box3", -1, -1},        {"Box4", -1, -1},
    {"Box5", -1, -1},        {"SunTiles", 0, 20},
    {"SunNumbers", 0, 20},   {"BlockImages", 0, 9},
    {"UjoDot", 0, 9},        {"pName", 1, 5},
    {"pScore", 1, 5},        {"tile", 1, 90},
    {"NumOfTile", 1, 90},
};

// Index of a player's tile slot (slot = held type 1..18) and sun slot (1..4) in the control arrays.
constexpr int TNums(int player, int slot) {
    return player * 18 + slot - 18;
}
constexpr int SNums(int player, int sunSlot) {
    return player * 4 + sunSlot - 4;
}

// A number as the rules write it: one leading blank when not negative ("Tiles in Bag: 150").
std::string Str(long n);
// The same without the blank, for labels that show only a number.
std::string NumText(long n);

// Sets a count label the way the board shows counts: " 2", and "10" rather than " 10".
void SetCountCaption(Control& label, int count);

// Top of the turn marker for a player's row.
constexpr int TurnMarkerTop(int player) {
    return 36 + 128 * (player - 1);
}

}  // namespace ujo
