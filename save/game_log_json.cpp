/*
 * Converts the decision log to JSON and back, and keeps finished games as files. GamesFileText
 * wraps GameLogJson's object with a format name, version, finish time and scores. ReadGamesFile
 * checks format and version, then ReadGameLog validates every start field and entry, and Renumber
 * restores the running turn counters. WriteFinishedGame writes that text under a time-stamped name
 * in the data folder's ujo/games. It then deletes the oldest files that TimeOfKeptName and
 * KeptGameTime recognise as kept games, beyond kGamesKept.
 */
#include "save/game_log_json.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ai/decision.h"
#include "ai/game_log.h"
#include "save/json_read.h"
#include "save/regular_file.h"

namespace ujo::save {

namespace {

const char* const kGamesFormat = "Ujo game log";
const char* const kNotAGamesFile = "This file is not a game kept by Ujo.";
const char* const kOtherGamesVersion = "This game was kept by another version of Ujo.";
const char* const kDamagedGamesFile = "The kept game is damaged and cannot be reviewed.";

// Reads key as an integer within [lo, hi]; a missing key, a non-integer value or one out of range
// gives nullopt. The value is read as long long and checked before narrowing, so a seat of 6
// against 1..5 is refused rather than cut to fit.
std::optional<int> ReadInt(const Json& j, const char* key, int lo, int hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

// Only the first discardCount picks are written, so an entry with no discards gets an empty array.
Json EntryJson(const LogEntry& e) {
    Json j = Json::object();
    j["random"] = GeneratorText(e.random);
    j["seat"] = e.seat;
    j["point"] = e.point;
    j["kind"] = e.kind;
    j["type"] = e.type;
    j["sun"] = e.sun;
    Json picks = Json::array();
    for (int i = 0; i < e.discardCount; ++i)
        picks.push_back(e.discards[static_cast<std::size_t>(i)]);
    j["discards"] = picks;
    j["epoch"] = e.epoch;
    j["turn"] = e.turn;
    j["easy"] = e.easy;
    return j;
}

// Checks every scalar field before e is touched; the returned text names the problem, and nullopt
// means e now holds the entry.
std::optional<std::string> ReadEntry(const Json& j, LogEntry& e) {
    if (!j.is_object()) return "an entry is not an object";
    const auto random = j.contains("random") ? ParseGeneratorText(j["random"]) : std::nullopt;
    const auto seat = ReadInt(j, "seat", 1, 5);
    const auto point = ReadInt(j, "point", 0, 3);
    const auto kind = ReadInt(j, "kind", 0, 5);
    const auto type = ReadInt(j, "type", 0, 24);
    const auto sun = ReadInt(j, "sun", 0, 16);
    const auto epoch = ReadInt(j, "epoch", 1, 3);
    const auto turn = ReadInt(j, "turn", 0, 1000);
    if (!random || !seat || !point || !kind || !type || !sun || !epoch || !turn)
        return "an entry has a missing or wrong number";
    auto easy = j.find("easy");
    auto picks = j.find("discards");
    if (easy == j.end() || !easy->is_boolean()) return "an entry has no Easy Mode flag";
    // More than eight picks is refused before any is stored, and each pick must be a held type
    // from 1 to 18.
    if (picks == j.end() || !picks->is_array() || picks->size() > 8)
        return "an entry has wrong discards";
    // The entry is cleared so that discardCount counts from 0 as picks are added.
    e = LogEntry{};
    for (const Json& p : *picks) {
        if (!p.is_number_integer() || p.get<long long>() < 1 || p.get<long long>() > 18)
            return "an entry has wrong discards";
        e.discards[static_cast<std::size_t>(e.discardCount++)] =
            static_cast<std::int8_t>(p.get<int>());
    }
    e.random = *random;
    e.seat = static_cast<std::int8_t>(*seat);
    e.point = static_cast<std::uint8_t>(*point);
    e.kind = static_cast<std::uint8_t>(*kind);
    e.type = static_cast<std::int8_t>(*type);
    e.sun = static_cast<std::int16_t>(*sun);
    e.epoch = static_cast<std::int16_t>(*epoch);
    e.turn = static_cast<std::int16_t>(*turn);
    e.easy = easy->get<bool>();
    return std::nullopt;
}

// The turn numbering's running state, so that a game saved in progress logs on as it would.
void Renumber(GameLog& log) {
    // Walking the entries in order leaves epoch and turn at the last entry's values. The turn's
    // seat is the last decision's seat, or 0 with no entries. turnEnded defaults to true here, and
    // ReadGameLog overrides it when the file records it.
    for (const LogEntry& e : log.entries) {
        log.epoch = e.epoch;
        log.turn = e.turn;
    }
    log.turnEnded = true;
    log.turnSeat = 0;
    if (!log.entries.empty()) log.turnSeat = log.entries.back().seat;
}

}  // namespace

// An unavailable log is written as just its availability flag. Names are written for seats 1 to 5
// whatever the player count, so the array always has five strings.
Json GameLogJson(const GameLog& log) {
    Json j = Json::object();
    j["available"] = log.valid;
    if (!log.valid) return j;
    Json start = Json::object();
    start["random"] = GeneratorText(log.start.random);
    start["players"] = log.start.players;
    start["easy"] = log.start.easy;
    start["expert"] = log.start.expert;
    Json names = Json::array();
    for (int p = 1; p <= 5; ++p) names.push_back(log.start.names[static_cast<std::size_t>(p)]);
    start["names"] = names;
    j["start"] = start;
    Json entries = Json::array();
    for (const LogEntry& e : log.entries) entries.push_back(EntryJson(e));
    j["decisions"] = entries;
    j["turnEnded"] = log.turnEnded;
    j["takenBack"] = log.takenBack;
    return j;
}

// Builds into a local log and assigns out only when everything checks, so on a returned problem
// out keeps its old value. An unavailable log is not an error: out gets a default-constructed log.
std::optional<std::string> ReadGameLog(const Json& j, GameLog& out) {
    if (!j.is_object()) return "the log is not an object";
    auto available = j.find("available");
    if (available == j.end() || !available->is_boolean()) return "the log has no availability";
    GameLog log;
    if (!available->get<bool>()) {
        out = log;
        return std::nullopt;
    }
    auto start = j.find("start");
    if (start == j.end() || !start->is_object()) return "the log has no start";
    const auto random =
        start->contains("random") ? ParseGeneratorText((*start)["random"]) : std::nullopt;
    const auto players = ReadInt(*start, "players", 3, 5);
    if (!random || !players) return "the log's start is damaged";
    auto easy = start->find("easy");
    auto expert = start->find("expert");
    auto names = start->find("names");
    if (easy == start->end() || !easy->is_boolean() || expert == start->end() ||
        !expert->is_boolean() || names == start->end() || !names->is_array() || names->size() != 5)
        return "the log's start is damaged";
    log.start.random = *random;
    log.start.players = *players;
    log.start.easy = easy->get<bool>();
    log.start.expert = expert->get<bool>();
    // names[0] is unused: the file's five names go to seats 1..5, each limited to 1024 characters.
    for (std::size_t p = 1; p <= 5; ++p) {
        const Json& name = (*names)[p - 1];
        if (!name.is_string() || name.get_ref<const std::string&>().size() > 1024)
            return "the log's names are damaged";
        log.start.names[p] = name.get<std::string>();
    }
    auto entries = j.find("decisions");
    if (entries == j.end() || !entries->is_array() || entries->size() > 100000)
        return "the log's decisions are missing";
    for (const Json& item : *entries) {
        LogEntry e;
        if (auto problem = ReadEntry(item, e)) return "the log's " + *problem;
        // An entry's seat is checked against the start's player count, e.g. seat 5 in a
        // three-player game is refused.
        if (e.seat > log.start.players) return "the log names a seat the game does not have";
        log.entries.push_back(e);
    }
    Renumber(log);
    auto ended = j.find("turnEnded");
    // A missing or non-boolean turnEnded keeps Renumber's true.
    if (ended != j.end() && ended->is_boolean()) log.turnEnded = ended->get<bool>();
    // Games kept before Take Back existed have no count: none was taken back.
    if (j.contains("takenBack")) {
        const auto taken = ReadInt(j, "takenBack", 0, 1000000);
        if (!taken) return "the log's count of decisions taken back is wrong";
        log.takenBack = *taken;
    }
    log.valid = true;
    out = std::move(log);
    return std::nullopt;
}

// Scores are listed for seats 1..NumPlayers, and the text ends with a newline.
std::string GamesFileText(const Game& g, std::time_t finished) {
    Json j = Json::object();
    j["format"] = kGamesFormat;
    j["version"] = kGamesFileVersion;
    j["program"] = kVersion;
    j["finished"] = static_cast<long long>(finished);
    Json scores = Json::array();
    for (int p = 1; p <= g.NumPlayers; ++p) scores.push_back(g.Score(p));
    j["scores"] = scores;
    j["log"] = GameLogJson(g.log);
    return j.dump() + "\n";
}

// Each failure pairs a message for the player with a detail. Unreadable JSON or a wrong format
// name says it is not a games file, and another version says so. A missing or damaged log reports
// damage, and a log marked unavailable gives kNoLogText.
std::variant<GameLog, LoadProblem> ReadGamesFile(std::string_view text) {
    const JsonRead read = ReadJson(text, kMaxGamesFileSize);
    if (!read.json) return LoadProblem{kNotAGamesFile, read.problem};
    const Json& j = *read.json;
    if (!j.is_object()) return LoadProblem{kNotAGamesFile, "the file is not a games file"};
    auto format = j.find("format");
    if (format == j.end() || *format != kGamesFormat)
        return LoadProblem{kNotAGamesFile, "the file is not a games file"};
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || *version != kGamesFileVersion)
        return LoadProblem{kOtherGamesVersion, "the games file is of another version"};
    auto log = j.find("log");
    if (log == j.end()) return LoadProblem{kDamagedGamesFile, "the log is missing"};
    GameLog out;
    if (auto problem = ReadGameLog(*log, out)) return LoadProblem{kDamagedGamesFile, *problem};
    if (!out.valid) return LoadProblem{kNoLogText, "the game has no log"};
    return out;
}

namespace {

// The time in a name of the kept games' pattern, <yyyy-mm-dd-hhmmss>[-n].json (local time), or
// nullopt for any other name.
std::optional<std::time_t> TimeOfKeptName(const std::string& name) {
    // The stamp is 17 characters, followed by ".json" or by a hyphen-number suffix and then
    // ".json", giving names of 22 to 25 characters. %n must report 17 consumed characters, so the
    // six numbers sit exactly where the stamp puts them.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    if (name.size() < 22 || name.size() > 25 ||
        std::sscanf(name.c_str(), "%4d-%2d-%2d-%2d%2d%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) !=
            6 ||
        used != 17)
        return std::nullopt;
    // sscanf's %d also accepts signs and spaces, so each stamp position except the three hyphens
    // must be a digit.
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 13u, 14u, 15u, 16u}) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    }
    std::string rest = name.substr(17);
    // Handles an optional suffix of one or two digits after a hyphen. For rest "-12.json",
    // counting stops at the dot with digits at 3, leaving ".json"; a bare hyphen or three digits
    // is refused.
    if (rest.size() > 5 && rest[0] == '-') {
        std::size_t digits = 1;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
            ++digits;
        if (digits == 1 || digits > 3) return std::nullopt;
        rest = rest.substr(digits);
    }
    if (rest != ".json") return std::nullopt;
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = sec;
    // -1 lets mktime decide whether daylight saving applied at that local time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// When a file of the kept games' folder is one of them: the time it finished, or nullopt for
// a file that is not one (a player's own, or damaged). Files kept before the time was written
// in them finished at the time in their names.
std::optional<std::time_t> KeptGameTime(const std::filesystem::path& path) {
    const auto nameTime = TimeOfKeptName(path.filename().string());
    if (!nameTime) return std::nullopt;
    // Only regular files within kMaxGamesFileSize are read; an oversize file is refused and so not
    // counted as a kept game.
    const RegularFile file = ReadRegularFile(path.string(), kMaxGamesFileSize, Oversize::Refuse);
    if (file.status != RegularFile::Status::Read) return std::nullopt;
    const JsonRead read = ReadJson(file.text, kMaxGamesFileSize);
    if (!read.json || !read.json->is_object()) return std::nullopt;
    const Json& j = *read.json;
    auto format = j.find("format");
    if (format == j.end() || *format != kGamesFormat) return std::nullopt;
    // A finish time written in the file wins over the time in the name.
    auto finished = j.find("finished");
    if (finished != j.end() && finished->is_number_integer())
        return static_cast<std::time_t>(finished->get<long long>());
    return nameTime;
}

}  // namespace

// Returns the written path in index 0 or an error text in index 1; both are strings, so callers
// must test the index rather than the type.
std::variant<std::string, std::string> WriteFinishedGame(const std::string& dataFolder,
                                                         const Game& g, std::time_t when) {
    namespace fs = std::filesystem;
    using Result = std::variant<std::string, std::string>;
    std::error_code ec;
    const fs::path folder = fs::path(dataFolder) / "ujo" / "games";
    fs::create_directories(folder, ec);
    if (ec) return Result(std::in_place_index<1>, ec.message());
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    // Written beside under a name the listing skips, and linked under its name once whole: a full
    // disk or a crash mid-write leaves no cut-off game among the kept ones, and a game finished
    // in the same second (another copy's too) keeps its file.
    const fs::path temp = folder / (std::string(stamp) + "." + std::to_string(::getpid()) + ".tmp");
    {
        // The pid in the temp name keeps two running copies from sharing it, and its ".pid.tmp"
        // ending fails TimeOfKeptName, so the listing ignores it.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << GamesFileText(g, when);
        out.close();
        // close flushes the text, so checking the stream after it also catches a failed write; the
        // partial temp file is then removed.
        if (!out) {
            fs::remove(temp, ec);
            return Result(std::in_place_index<1>, "cannot write " + temp.string());
        }
    }
    fs::path path;
    // The first name has no suffix, and each name already taken (EEXIST) moves on to the next, -2
    // up to -99. link fails rather than replace an existing file, so no kept game is overwritten
    // this way.
    for (int n = 1; n < 100 && path.empty(); ++n) {
        const fs::path name =
            folder / (std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + ".json");
        if (::link(temp.c_str(), name.c_str()) == 0) {
            path = name;
        } else if (errno == EPERM || errno == EOPNOTSUPP) {
            // A file system without hard links: the name is checked, then taken.
            if (!fs::exists(name, ec) && !ec) {
                fs::rename(temp, name, ec);
                if (!ec) path = name;
            }
            break;
        } else if (errno != EEXIST) {
            break;
        }
    }
    // After a link, the temp name is a second name for the same file, and removing it leaves the
    // kept one. After a rename or a failure, the remove only tidies up, and its error is ignored.
    fs::remove(temp, ec);
    if (path.empty()) return Result(std::in_place_index<1>, "cannot write " + folder.string());

    struct Kept {
        std::time_t time;
        fs::path path;
    };
    std::vector<Kept> kept;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The new game is left out of the list, so the pruning below cannot delete it; symlinks
        // and non-regular entries are skipped.
        if (entry.path() == path || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (const auto time = KeptGameTime(entry.path())) kept.push_back({*time, entry.path()});
    }
    // The newest first; the game just written counts as one of them whatever its time says.
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        // Equal times fall back to the path, so the order, and with it which files go, is fixed.
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    // The new game takes one of the kGamesKept places, so every file from index kGamesKept - 1 on
    // is removed; if kGamesKept were 20, the 19 newest others would stay. Removal errors are
    // ignored.
    for (std::size_t i = kGamesKept - 1; i < kept.size(); ++i) fs::remove(kept[i].path, ec);
    return Result(std::in_place_index<0>, path.string());
}

}  // namespace ujo::save
