#include "save/game_save.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "ai/ai.h"
#include "game/facts.h"
#include "game/rules.h"
#include "save/record_json.h"

namespace ujo::save {

namespace {

const char* const kFormat = "Ujo saved game";
constexpr std::size_t kMaxLine = 16 * 1024;
constexpr std::size_t kMaxStatusHistory = 4 * 1024 * 1024;

std::string RandomText(std::uint64_t state) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(state));
    return buf;
}

std::optional<std::uint64_t> ParseRandom(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() != 16) return std::nullopt;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return std::strtoull(s.c_str(), nullptr, 16);
}

// The picture of a PictureText, or nullopt for a text no picture has.
std::optional<Picture> ParsePicture(const std::string& s) {
    struct Named {
        const char* text;
        Pic kind;
    };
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
    static const Numbered kNumbered[] = {{"large:", Pic::TileLarge, 1, kTileTypes},
                                         {"small:", Pic::TileSmall, 1, kHeldTypes},
                                         {"sKILL:", Pic::Disaster, 1, 4}};
    for (const Numbered& n : kNumbered) {
        const std::string prefix = n.prefix;
        if (s.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = s.substr(prefix.size());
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

std::optional<std::string> ReadColor(const Json& j, Color& out) {
    if (!j.is_string()) return "has a colour that is not a text";
    auto c = ParseColor(j.get_ref<const std::string&>());
    if (!c) return "has a colour that is not #rrggbb";
    out = *c;
    return std::nullopt;
}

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
    if (j["left"].get<double>() != c.left) return "has moved";
    const double top = j["top"].get<double>();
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

int HighestSun(int players) {
    return players == 5 ? 16 : 13;
}

}  // namespace

bool GameInProgress(const Game& g) {
    return g.NumPlayers != 0 && g.CurPlayer != 0 && g.GameState != 0 && g.GameState != 13;
}

std::string SaveGameText(const Game& g) {
    Json j = Json::object();
    j["format"] = kFormat;
    j["version"] = kSaveVersion;
    j["program"] = kVersion;
    j["random"] = RandomText(g.Rnd.State());
    j["record"] = GameFieldsJson(g);
    j["board"] = BoardJson(g.board);
    return j.dump() + "\n";
}

std::optional<std::string> CheckGame(const Game& g) {
    const int n = g.NumPlayers;
    if (n < 3 || n > 5) return "the player count is out of range";
    if (g.CurPlayer < 1 || g.CurPlayer > n) return "the player to move has no seat";
    if (g.Winner < 0 || g.Winner > n) return "the auction's winner has no seat";
    if (g.UjoTrackLen != n + 5) return "the track does not fit the player count";
    if (g.UjoCount < 0 || g.UjoCount > g.UjoTrackLen) return "the track count is out of range";

    // Every tile of the bag at most once: what is in the bag, on the block, held and being
    // discarded never exceeds the type's count, and seats beyond the players hold nothing.
    std::array<int, kTileTypes> seen{};
    for (char c : g.Bag) {
        if (c < LetterOfType(kUjo) || c > LetterOfType(kEarthquake))
            return "the bag holds a stranger";
        ++seen[static_cast<std::size_t>(TypeOfLetter(c))];
    }
    if (g.Block.size() > 8) return "the block is overfull";
    for (char c : g.Block) {
        if (c < LetterOfType(kPharaoh) || c > LetterOfType(kEarthquake))
            return "the block holds a stranger";
        ++seen[static_cast<std::size_t>(TypeOfLetter(c))];
    }
    for (int t = 1; t <= kHeldTypes; ++t) {
        for (int p = 1; p <= 5; ++p) {
            if (g.Tiles(t, p) < 0) return "a holding is negative";
            if (p > n && g.Tiles(t, p) != 0) return "an empty seat holds tiles";
            seen[static_cast<std::size_t>(t)] += g.Tiles(t, p);
        }
    }
    if (g.DiscardList(0) < 0 || g.DiscardList(0) > 8) return "the discard list is out of range";
    for (int i = 1; i <= g.DiscardList(0); ++i) {
        const int t = g.DiscardList(i);
        if (!IsCivilization(t) && !IsMonument(t))
            return "a discard is neither civilization nor monument";
        ++seen[static_cast<std::size_t>(t)];
    }
    seen[kUjo] += g.UjoCount;
    for (int t = 0; t < kTileTypes; ++t) {
        if (seen[static_cast<std::size_t>(t)] > kTileCount[t])
            return "there are too many tiles of a kind";
    }

    // Suns: each seat's slots sorted (empty first, then ascending), the sun count of the game in
    // each, and together with the block's sun exactly the numbers dealt.
    const int top = HighestSun(n);
    const int perPlayer = n == 3 ? 4 : 3;
    std::array<int, 17> suns{};
    if (g.SunOnBlock < 1 || g.SunOnBlock > top) return "the block's sun is out of range";
    ++suns[static_cast<std::size_t>(g.SunOnBlock)];
    for (int p = 1; p <= 5; ++p) {
        int held = 0;
        for (int s = 1; s <= 4; ++s) {
            const int v = g.Suns(s, p);
            if (v == 0) {
                if (held != 0) return "a player's sun slots are not sorted";
                continue;
            }
            if (s > 1 && g.Suns(s - 1, p) != 0 && g.Suns(s - 1, p) >= v)
                return "a player's sun slots are not sorted";
            if (std::abs(v) > top) return "a sun is out of range";
            ++held;
            ++suns[static_cast<std::size_t>(std::abs(v))];
        }
        if (held != (p <= n ? perPlayer : 0)) return "a player holds the wrong number of suns";
    }
    for (int v = 1; v <= top; ++v) {
        if (suns[static_cast<std::size_t>(v)] != 1) return "the suns are not the dealt set";
    }

    for (int p = 0; p <= 5; ++p) {
        if (g.Bid(p) < 0 || g.Bid(p) > top || ((p == 0 || p > n) && g.Bid(p) != 0))
            return "a bid is out of range";
    }
    if (g.PharProfile(1) != 1) return "the human's profile is not his";
    std::array<bool, 6> profile{};
    for (int p = 2; p <= n; ++p) {
        const int k = g.PharProfile(p);
        if (k < 2 || k > n || profile[static_cast<std::size_t>(k)])
            return "the computer players' profiles are not a permutation";
        profile[static_cast<std::size_t>(k)] = true;
    }
    // The name goes back into the settings file at close: it must keep the rule every name
    // entered by the player keeps.
    const std::string& name = g.PlayerName(1);
    if (name.empty() || CleanPlayerName(name) != name)
        return "the player's name breaks the name rule";
    return std::nullopt;
}

std::optional<std::string> LoadGameText(Game& g, std::string_view text) {
    if (text.size() > kMaxSaveSize) return "the file is too large";
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return "the file is not JSON";
    if (!j.is_object()) return "the file is not a saved game";
    auto format = j.find("format");
    if (format == j.end() || *format != kFormat) return "the file is not a saved game";
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || *version != kSaveVersion)
        return "the saved game is of another version";
    auto random = j.find("random");
    const auto state = random == j.end() ? std::nullopt : ParseRandom(*random);
    if (!state) return "the generator's state is damaged";

    Game candidate = g;
    auto record = j.find("record");
    if (record == j.end()) return "the record is missing";
    if (auto e = ReadGameFields(candidate, *record)) return e;
    auto board = j.find("board");
    if (board == j.end()) return "the board is missing";
    if (auto e = ReadBoard(*board, candidate.board)) return e;
    if (auto e = CheckGame(candidate)) return e;
    if (!GameInProgress(candidate)) return "the saved game is over";

    candidate.Rnd.SetState(*state);
    candidate.Difficulty = DifficultyFor(candidate.EasyModeOn());
    candidate.expertOpponents = candidate.board.menu.ExpertOpponents.checked;
    if (candidate.NetPlayers != candidate.NumPlayers)
        LoadPlayerNet(candidate, candidate.NumPlayers);
    EnableShowHistory(candidate);
    g = std::move(candidate);
    return std::nullopt;
}

}  // namespace ujo::save
