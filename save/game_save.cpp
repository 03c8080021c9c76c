/*
 * Writes a game in progress as one JSON object (format, version, program, generator state, record
 * fields, board and log) and reads such a text back into a copy of the game. Reading runs in a
 * fixed order: ReadJson, the header, the record fields, the board through the private readers, and
 * the record check. Then come the in-progress test, the texts and dots the record determines, the
 * whole-game check and the log. When the copy has a valid log, it is replaced by the game
 * ReplayStoredGame rebuilds from it. Only after every step passes is the copy moved into g.
 */
#include "save/game_save.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "ai/ai.h"
#include "game/display.h"
#include "game/facts.h"
#include "game/invariants.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/game_log_json.h"
#include "save/json_read.h"
#include "save/log_replay.h"
#include "save/record_json.h"

namespace ujo::save {

namespace {

// The "format" value written on save; a file whose "format" is not exactly this text is refused as
// not a saved game.
const char* const kFormat = "Ujo saved game";
// Caps each caption and tooltip read, in bytes. Only the StatusHistory caption gets the larger cap
// below, since it gathers every status line of the game.
constexpr std::size_t kMaxLine = 16 * 1024;
constexpr std::size_t kMaxStatusHistory = 4 * 1024 * 1024;

// The picture of a PictureText, or nullopt for a text no picture has.
std::optional<Picture> ParsePicture(const std::string& s) {
    struct Named {
        const char* text;
        Pic kind;
    };
    // The empty text stands for no picture; every plain name maps with index 0.
    static const Named kPlain[] = {{"", Pic::None},
                                   {"sun", Pic::Sun},
                                   {"sunlarge", Pic::SunLarge},
                                   {"track", Pic::Track},
                                   {"marker", Pic::Marker},
                                   {"draw", Pic::ButtonDraw},
                                   {"call", Pic::ButtonCall},
                                   {"background", Pic::Background},
                                   {"shadow", Pic::Shadow}};
    for (const Named& n : kPlain) {
        if (s == n.text) return Picture{n.kind, 0};
    }
    // Numbered pictures, with the indices their art exists for.
    struct Numbered {
        const char* prefix;
        Pic kind;
        int lo, hi;
    };
    // Bounds are inclusive: "sKILL:4" gives Disaster 4, while "sKILL:5" and "sKILL:0" are refused.
    static const Numbered kNumbered[] = {{"large:", Pic::TileLarge, 1, kTileTypes},
                                         {"small:", Pic::TileSmall, 1, kHeldTypes},
                                         {"sKILL:", Pic::Disaster, 1, 4}};
    for (const Numbered& n : kNumbered) {
        const std::string prefix = n.prefix;
        // The first prefix that matches decides, so a text with a known prefix but bad digits is
        // refused rather than tried against the later entries.
        if (s.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = s.substr(prefix.size());
        // One or two digits only, so atoi cannot overflow. "large:" and "large:123" are refused,
        // and "large:07" reads as 7.
        if (digits.empty() || digits.size() > 2) return std::nullopt;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        const int index = std::atoi(digits.c_str());
        if (index < n.lo || index > n.hi) return std::nullopt;
        return Picture{n.kind, index};
    }
    return std::nullopt;
}

// Returns a problem fragment that ReadBoard appends after the control's name, or nullopt once out
// is set.
std::optional<std::string> ReadColor(const Json& j, Color& out) {
    if (!j.is_string()) return "has a colour that is not a text";
    auto c = ParseColor(j.get_ref<const std::string&>());
    if (!c) return "has a colour that is not #rrggbb";
    out = *c;
    return std::nullopt;
}

// The length is checked before the copy, so a text over maxLength leaves out untouched.
std::optional<std::string> ReadText(const Json& j, std::string& out, std::size_t maxLength) {
    if (!j.is_string()) return "has a text that is not one";
    if (j.get_ref<const std::string&>().size() > maxLength) return "has a text that is too long";
    out = j.get_ref<const std::string&>();
    return std::nullopt;
}

// One control: the properties the rules change. Its place is the board's own; only the turn
// marker moves, from row to row.
std::optional<std::string> ReadControl(const Json& j, Control& c, bool isTurnMarker,
                                       bool isStatusHistory) {
    // Every key is required before any field changes. A later type error can still leave c partly
    // written, which LoadSavedGame discards along with its copy.
    if (!j.is_object()) return "is not an object";
    for (const char* key : {"visible", "enabled", "caption", "tooltip", "fore", "back", "fill",
                            "picture", "left", "top"}) {
        if (!j.contains(key)) return std::string("has no ") + key;
    }
    if (!j["visible"].is_boolean() || !j["enabled"].is_boolean())
        return "has a flag that is not true or false";
    c.visible = j["visible"].get<bool>();
    c.enabled = j["enabled"].get<bool>();
    if (auto e = ReadText(j["caption"], c.caption, isStatusHistory ? kMaxStatusHistory : kMaxLine))
        return e;
    if (auto e = ReadText(j["tooltip"], c.tooltip, kMaxLine)) return e;
    for (auto [key, color] :
         {std::pair<const char*, Color*>{"fore", &c.fore}, {"back", &c.back}, {"fill", &c.fill}}) {
        if (auto e = ReadColor(j[key], *color)) return e;
    }
    if (!j["picture"].is_string()) return "has a picture that is not a text";
    auto picture = ParsePicture(j["picture"].get_ref<const std::string&>());
    if (!picture) return "has an unknown picture";
    c.picture = *picture;
    if (!j["left"].is_number_integer() || !j["top"].is_number_integer()) return "has no place";
    // A control's place is not taken from the file; it must equal the board's own, which came from
    // g.
    if (j["left"].get<double>() != c.left) return "has moved";
    const double top = j["top"].get<double>();
    // Only the turn marker may stand elsewhere, and only at TurnMarkerTop(p) for p from 1 to 5.
    // For any other control the loop leaves rowTop false, so any change of top is refused.
    if (top != c.top) {
        bool rowTop = false;
        for (int p = 1; p <= 5; ++p) rowTop = rowTop || (isTurnMarker && top == TurnMarkerTop(p));
        if (!rowTop) return "has moved";
        c.top = static_cast<int>(top);
    }
    return std::nullopt;
}

std::optional<std::string> ReadBoard(const Json& j, Board& b) {
    if (!j.is_object()) return "the board is not an object";
    // Entries with lo < 0 are single controls. The rest are index ranges stored as arrays of hi -
    // lo + 1 items, item k holding index lo + k: lo 1 and hi 4 needs four items, the first being
    // index 1.
    for (const ControlName& n : kControlNames) {
        const std::string name(n.name);
        auto it = j.find(name);
        if (it == j.end()) return name + " is missing";
        if (n.lo < 0) {
            if (auto e = ReadControl(*it, *FindControl(b, n.name), n.name == "TurnMarker",
                                     n.name == "StatusHistory"))
                return name + " " + *e;
            continue;
        }
        if (!it->is_array() || it->size() != static_cast<std::size_t>(n.hi - n.lo + 1))
            return name + " has a wrong shape";
        for (int i = n.lo; i <= n.hi; ++i) {
            const Json& item = (*it)[static_cast<std::size_t>(i - n.lo)];
            Control* c = FindControl(b, n.name, i);
            // An index the board has no control for must be null in the file; any other value
            // there is refused.
            if (!c) {
                if (!item.is_null()) return name + "(" + std::to_string(i) + ") does not exist";
                continue;
            }
            if (auto e = ReadControl(item, *c, false, false))
                return name + "(" + std::to_string(i) + ") " + *e;
        }
    }
    // The menu: the option marks and the items the turn enables; the rest never change.
    auto menu = j.find("menu");
    if (menu == j.end() || !menu->is_object()) return "the menu is missing";
    // Both flags must be booleans for every item, but "hint" takes only its enabled flag and the
    // others only their checked mark.
    for (const char* name : {"EasyMode", "ExpertOpponents", "ShowScores", "ShowFDSuns",
                             "ShowShadow", "SkipContinue", "SkipConfirm", "hint"}) {
        auto item = menu->find(name);
        // Saves from before Expert Opponents existed play on without it.
        if (item == menu->end() && std::string_view(name) == "ExpertOpponents") {
            b.menu.ExpertOpponents.checked = false;
            continue;
        }
        if (item == menu->end() || !item->is_object()) return std::string(name) + " is missing";
        auto checked = item->find("checked");
        auto enabled = item->find("enabled");
        if (checked == item->end() || !checked->is_boolean() || enabled == item->end() ||
            !enabled->is_boolean())
            return std::string(name) + " has a flag that is not true or false";
        MenuItem* m = FindMenuItem(b, name);
        if (std::string_view(name) == "hint") {
            m->enabled = enabled->get<bool>();
        } else {
            m->checked = checked->get<bool>();
        }
    }
    return std::nullopt;
}

}  // namespace

// True only when there are players, a current player, and a state other than None and GameOver.
bool GameInProgress(const Game& g) {
    return g.NumPlayers != 0 && g.CurPlayer != 0 && g.GameState != state::None &&
           g.GameState != state::GameOver;
}

// The keys written here are the ones ReadHeader and LoadSavedGame look up; the text ends with a
// newline.
std::string SaveGameText(const Game& g) {
    Json j = Json::object();
    j["format"] = kFormat;
    j["version"] = kSaveVersion;
    j["program"] = kVersion;
    j["random"] = GeneratorText(g.Rnd.State());
    j["record"] = GameFieldsJson(g);
    j["board"] = BoardJson(g.board);
    j["log"] = GameLogJson(g.log);
    return j.dump() + "\n";
}

namespace {

// Messages in the player's words; the technical detail goes beside them in LoadProblem.detail.
const char* const kNotASave = "This file is not a saved Ujo game.";
const char* const kOtherVersion = "This game was saved by another version of Ujo.";
const char* const kDamaged = "The saved game is damaged and cannot be continued.";
const char* const kOver = "The saved game had already ended.";

// The board texts the record determines, drawn from the record over whatever the file says.
void DrawDerivedTexts(Game& g) {
    // Derived texts naming a control the board lacks are skipped, and fore changes only when the
    // text gives one.
    for (const DerivedText& t : DerivedTexts(g)) {
        Control* c = FindControl(g.board, t.control, t.index);
        if (!c) continue;
        c->caption = t.caption;
        if (t.fore) c->fore = *t.fore;
    }
}

// What a save before version 3 kept only on the board: Easy Mode's menu mark, and the choice that
// waits on Confirm in the confirm button's caption (with a bid's sun beside the high bid). Only
// the states that wait on a choice hold one.
void TakeOptionAndChoiceFromBoard(Game& g) {
    const Board& b = g.board;
    g.EasyMode = b.menu.EasyMode.checked;
    g.PendingChoice = Choice::None;
    g.PendingSun = 0;
    if (!state::HoldsPendingChoice(g.GameState)) return;
    // Each choice's caption is compared with index 0. If several matched, the last in this list
    // would stand.
    for (Choice c : {Choice::Draw, Choice::Call, Choice::Pass, Choice::Exchange, Choice::Discard}) {
        if (b.confirm.caption == ConfirmCaption(c, 0)) g.PendingChoice = c;
    }
    const std::string& sun = b.SunNumbers(0).caption;
    // The sun caption must read as 1 to 16, print back through NumText as the same text, and agree
    // with the confirm caption. Sun "7" with ConfirmCaption(Bid, 7) gives PendingChoice Bid and
    // PendingSun 7.
    const int value = std::atoi(sun.c_str());
    if (value > 0 && value <= 16 && b.confirm.caption == ConfirmCaption(Choice::Bid, value) &&
        NumText(value) == sun) {
        g.PendingChoice = Choice::Bid;
        g.PendingSun = static_cast<int16>(value);
    }
}

// The track's dots follow the count, as the draws filled them: dark red for each Ujo tile drawn
// this epoch, white for the free spaces, the spaces beyond a short track filled in.
void DrawTrackDots(Game& g) {
    // Ten dots, 0 to 9. With UjoCount 3 and UjoTrackLen 7, dots 0 to 2 are dark red, 3 to 6 white,
    // and 7 to 9 window text.
    for (int i = 0; i <= 9; ++i) {
        Control& dot = g.board.UjoDot(i);
        dot.visible = true;
        dot.fill = i < g.UjoCount ? kDarkRed : i < g.UjoTrackLen ? kWhite : kWindowText;
    }
}

// The header of a saved game: its format, version and the generator's state.
std::optional<LoadProblem> ReadHeader(const Json& j, std::uint64_t& state, int& versionOut) {
    if (!j.is_object()) return LoadProblem{kNotASave, "the file is not a saved game"};
    auto format = j.find("format");
    if (format == j.end() || *format != kFormat)
        return LoadProblem{kNotASave, "the file is not a saved game"};
    auto version = j.find("version");
    // Versions from kOldestSaveVersion to kSaveVersion are read, so a version 4 file is refused as
    // another version. A version that is not an integer is refused the same way.
    if (version == j.end() || !version->is_number_integer() || *version < kOldestSaveVersion ||
        *version > kSaveVersion)
        return LoadProblem{kOtherVersion, "the saved game is of another version"};
    versionOut = version->get<int>();
    auto random = j.find("random");
    // A missing or unparsable generator state makes the file damaged rather than not a save, since
    // the format already matched.
    const auto parsed = random == j.end() ? std::nullopt : ParseGeneratorText(*random);
    if (!parsed) return LoadProblem{kDamaged, "the generator's state is damaged"};
    state = *parsed;
    return std::nullopt;
}

}  // namespace

std::optional<LoadProblem> LoadSavedGame(Game& g, std::string_view text) {
    const JsonRead read = ReadJson(text, kMaxSaveSize);
    if (!read.json) return LoadProblem{kNotASave, read.problem};
    const Json& j = *read.json;
    std::uint64_t state = 0;
    int version = 0;
    if (auto problem = ReadHeader(j, state, version)) return problem;

    auto damaged = [](std::string detail) { return LoadProblem{kDamaged, std::move(detail)}; };
    // All reading goes into this copy, so on any refusal g is left as it was.
    Game candidate = g;
    auto record = j.find("record");
    if (record == j.end()) return damaged("the record is missing");
    if (auto e = ReadGameFields(candidate, *record, version)) return damaged(*e);
    auto board = j.find("board");
    if (board == j.end()) return damaged("the board is missing");
    if (auto e = ReadBoard(*board, candidate.board)) return damaged(*e);
    // Taken from the board before CheckRecord, so the Easy Mode mark and the pending choice read
    // this way are checked like a version 3 record.
    if (version < 3) TakeOptionAndChoiceFromBoard(candidate);
    if (auto e = CheckRecord(candidate)) return damaged(*e);
    // A finished game is refused with its own message, after the record check, so a damaged record
    // is still reported as damaged.
    if (!GameInProgress(candidate)) return LoadProblem{kOver, "the saved game is over"};
    // The record's texts and track dots are drawn before CheckGame, so the check sees the board as
    // the record determines it.
    DrawDerivedTexts(candidate);
    DrawTrackDots(candidate);
    if (auto e = CheckGame(candidate)) return damaged(*e);
    // A game saved before the log was kept plays on without one.
    candidate.log = GameLog{};
    // From version 2 on, "log" must be present even when the log it holds is not valid.
    if (version >= 2) {
        auto log = j.find("log");
        if (log == j.end()) return damaged("the log is missing");
        if (auto e = ReadGameLog(*log, candidate.log)) return damaged(*e);
        if (candidate.log.valid && candidate.log.start.players != candidate.NumPlayers)
            return damaged("the log is of another game");
    }

    // The generator is restored before the replay, which holds the replay's generator against this
    // stored state.
    candidate.Rnd.SetState(state);
    SetEasyMode(candidate, candidate.EasyModeOn());
    candidate.expertOpponents = candidate.board.menu.ExpertOpponents.checked;
    if (candidate.log.valid) {
        // With a log, the game is the one the log replays to, and the file only its witness.
        LogReplay replay = ReplayStoredGame(g, candidate);
        if (!replay.game) return damaged(replay.problem);
        candidate = std::move(*replay.game);
    }
    // Weights are reloaded only when the loaded ones are for another player count; a 3-player save
    // after 4-player weights loads again.
    if (candidate.NetPlayers != candidate.NumPlayers)
        LoadPlayerNet(candidate, candidate.NumPlayers);
    EnableShowHistory(candidate);
    // Reached only after every check and the replay have passed.
    g = std::move(candidate);
    return std::nullopt;
}

bool ReviewAvailable(const Game& g) {
    // False after a version 1 load, whose log is cleared to an empty GameLog.
    return g.log.valid;
}

std::optional<std::string> LoadGameText(Game& g, std::string_view text) {
    // The same load; only the problem's detail is kept and the player's message dropped.
    auto problem = LoadSavedGame(g, text);
    if (!problem) return std::nullopt;
    return problem->detail;
}

}  // namespace ujo::save
