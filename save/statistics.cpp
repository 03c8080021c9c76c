/*
 * Records one line of figures per finished game, stores the lines as JSON text and sums them up
 * for display. StatOfGame turns a finished Game into a GameStat. PutGame adds or replaces that
 * line. StatisticsText writes the lines, and ReadStatistics reads them back, refusing the whole
 * file if its header or any single line fails the checks in ReadGame. StatisticsWithGame chains
 * read, set-aside, PutGame and StatisticsText into the text to write. Summarize groups the lines
 * into rows by player count and level.
 */
#include "save/statistics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "game/facts.h"
#include "save/record_json.h"
#include "save/regular_file.h"

namespace ujo::save {

namespace {

const char* const kFormat = "Ujo statistics";
const char* const kNotStatistics = "The statistics file is not one Ujo wrote.";
const char* const kOtherVersion = "The statistics were kept by another version of Ujo.";
const char* const kDamaged = "The statistics file is damaged.";

// Yields nullopt for a missing key, a non-integer (a stored 3.0 fails is_number_integer) or a
// value outside the inclusive range; for example "players": 6 against 3..5 is refused.
std::optional<long long> ReadNumber(const Json& j, const char* key, long long lo, long long hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

Json GameJson(const GameStat& s) {
    Json j = Json::object();
    j["finished"] = s.finished;
    j["players"] = s.players;
    j["level"] = LevelName(s.level);
    j["won"] = s.won;
    j["score"] = s.score;
    j["margin"] = s.margin;
    j["takenBack"] = s.takenBack;
    // The key is always written, with null until the review has run, because ReadGame requires
    // "lost" to be present.
    j["lost"] = s.lost ? Json(*s.lost) : Json(nullptr);
    j["file"] = s.file;
    return j;
}

std::optional<GameStat> ReadGame(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    GameStat s;
    const auto finished = ReadNumber(j, "finished", 0, 1LL << 40);
    const auto players = ReadNumber(j, "players", 3, 5);
    const auto score = ReadNumber(j, "score", -10000, 10000);
    const auto margin = ReadNumber(j, "margin", -10000, 10000);
    const auto taken = ReadNumber(j, "takenBack", 0, 1000000);
    auto won = j.find("won"), level = j.find("level"), lost = j.find("lost"), file = j.find("file");
    // Every key must be present. "lost" may be null, and a file name longer than 256 characters
    // refuses the line.
    if (!finished || !players || !score || !margin || !taken || won == j.end() ||
        !won->is_boolean() || level == j.end() || !level->is_string() || lost == j.end() ||
        file == j.end() || !file->is_string() || file->get_ref<const std::string&>().size() > 256)
        return std::nullopt;
    bool known = false;
    // Only the exact names LevelName gives are accepted, so "easy" in lower case refuses the line.
    for (Level l : {Level::Easy, Level::Normal, Level::Expert}) {
        if (*level == LevelName(l)) s.level = l, known = true;
    }
    if (!known) return std::nullopt;
    // Any JSON number is read as a double, integers included, and it must be finite and within
    // ±10000.
    if (lost->is_number()) {
        const double v = lost->get<double>();
        if (!std::isfinite(v) || v < -10000 || v > 10000) return std::nullopt;
        s.lost = v;
    } else if (!lost->is_null()) {
        return std::nullopt;
    }
    // The ranges checked above all fit in int, so the narrowing casts keep every value.
    s.finished = *finished;
    s.players = static_cast<int>(*players);
    s.won = won->get<bool>();
    s.score = static_cast<int>(*score);
    s.margin = static_cast<int>(*margin);
    s.takenBack = static_cast<int>(*taken);
    s.file = file->get<std::string>();
    return s;
}

// Keeps running means without storing sums: mean += (x − mean) / (count + 1). Margins 4 then 10
// give 4, then 4 + (10 − 4) / 2 = 7. Streak counts wins in the order the games are added, so it
// ends as the run at the newest game.
void Add(Summary& s, const GameStat& g) {
    // The first game takes its score outright, so a first score of −5 is not hidden by the initial
    // 0.
    s.bestScore = s.played == 0 ? g.score : std::max(s.bestScore, g.score);
    s.meanMargin += (g.margin - s.meanMargin) / (s.played + 1);
    ++s.played;
    if (g.won) {
        ++s.won;
        s.bestStreak = std::max(s.bestStreak, ++s.streak);
    } else {
        s.streak = 0;
    }
    if (g.lost) {
        ++s.reviewed;
        // Divides by reviewed, not played, because only games whose review has run carry a lost
        // figure.
        s.meanLost += (*g.lost - s.meanLost) / s.reviewed;
    }
}

}  // namespace

const char* LevelName(Level level) {
    switch (level) {
        case Level::Easy:
            return "Easy";
        case Level::Expert:
            return "Expert";
        default:
            return "Normal";
    }
}

GameStat StatOfGame(const Game& g, std::int64_t finished, std::string file) {
    GameStat s;
    s.finished = finished;
    s.players = g.NumPlayers;
    // Easy Mode at any decision made the game an easy one; Expert Opponents count as the game
    // began with them.
    const bool easy = g.log.start.easy || std::any_of(g.log.entries.begin(), g.log.entries.end(),
                                                      [](const LogEntry& e) { return e.easy; });
    // Easy at any point outranks Expert: a game started with Expert but played once in Easy Mode
    // counts as Easy.
    s.level = easy ? Level::Easy : g.log.start.expert ? Level::Expert : Level::Normal;
    s.won = Winner(g) == 1;
    s.score = g.Score(1);
    // Starts far below any score. Scores 30 against 25 and 28 give a margin of 2, and a trailing
    // player gets a negative margin.
    int best = -100000;
    for (int p = 2; p <= g.NumPlayers; ++p) best = std::max<int>(best, g.Score(p));
    s.margin = s.score - best;
    s.takenBack = g.log.takenBack;
    s.file = std::move(file);
    return s;
}

// Produces {"format":…,"version":1,"games":[\n{…},\n{…}\n]}. With no games the array is just
// "[\n]".
std::string StatisticsText(const Statistics& s) {
    // A line per game: the file stays readable, and small.
    std::string out = "{\"format\":" + Json(kFormat).dump() +
                      ",\"version\":" + std::to_string(kStatisticsVersion) + ",\"games\":[";
    for (std::size_t i = 0; i < s.games.size(); ++i)
        out += (i ? ",\n" : "\n") + GameJson(s.games[i]).dump();
    return out + "\n]}\n";
}

std::variant<Statistics, LoadProblem> ReadStatistics(std::string_view text) {
    // Size is checked before parsing, so oversized text is never parsed.
    if (text.size() > kMaxStatisticsSize) return LoadProblem{kDamaged, "the file is too large"};
    // Parses with exceptions off, so malformed text comes back as a discarded value instead of
    // throwing.
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return LoadProblem{kDamaged, "the file is not JSON"};
    if (!j.is_object()) return LoadProblem{kNotStatistics, "the file is not an object"};
    auto format = j.find("format");
    // Format is checked before version, so a foreign file is reported as not statistics rather
    // than as another version.
    if (format == j.end() || *format != kFormat)
        return LoadProblem{kNotStatistics, "the file is not a statistics file"};
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer() || *version != kStatisticsVersion)
        return LoadProblem{kOtherVersion, "the statistics file is of another version"};
    auto games = j.find("games");
    if (games == j.end() || !games->is_array() || games->size() > kMaxStatisticsGames)
        return LoadProblem{kDamaged, "the games are missing"};
    Statistics s;
    for (const Json& item : *games) {
        auto game = ReadGame(item);
        if (!game) return LoadProblem{kDamaged, "a game's line is damaged"};
        s.games.push_back(std::move(*game));
    }
    return s;
}

// Matches only on a non-empty file name, so games without a file are always appended. A replaced
// line keeps its place in the oldest-first order.
void PutGame(Statistics& s, const GameStat& game) {
    auto same = std::find_if(s.games.begin(), s.games.end(), [&](const GameStat& g) {
        return !game.file.empty() && g.file == game.file;
    });
    if (same != s.games.end()) {
        *same = game;
        return;
    }
    s.games.push_back(game);
    // Drops the oldest lines from the front: with 100001 lines, one is erased.
    if (s.games.size() > kMaxStatisticsGames)
        s.games.erase(s.games.begin(),
                      s.games.begin() + static_cast<long>(s.games.size() - kMaxStatisticsGames));
}

// Games with any decision taken back go only to takenBack. The map orders keys by player count,
// then by Level's enum order Easy < Normal < Expert, which gives the row order.
StatisticsTable Summarize(const Statistics& s) {
    StatisticsTable t;
    std::map<std::pair<int, int>, Summary> groups;
    for (const GameStat& g : s.games) {
        if (g.takenBack > 0) {
            Add(t.takenBack, g);
            continue;
        }
        Add(groups[{g.players, static_cast<int>(g.level)}], g);
        Add(t.all, g);
    }
    for (const auto& [key, summary] : groups)
        t.rows.push_back({key.first, static_cast<Level>(key.second), summary});
    return t;
}

std::string StatisticsWithGame(const std::string& path, const GameStat& game, std::string* aside) {
    Statistics s;
    const RegularFile file = ReadRegularFile(path, kMaxStatisticsSize, Oversize::Refuse);
    // A missing file simply starts empty statistics. Any status other than Read, such as a refused
    // oversized file, is treated as damaged, using the file's own detail.
    if (file.status != RegularFile::Status::Missing) {
        auto read = file.status == RegularFile::Status::Read
                        ? ReadStatistics(file.text)
                        : std::variant<Statistics, LoadProblem>(LoadProblem{kDamaged, file.detail});
        if (auto* ok = std::get_if<Statistics>(&read)) {
            s = std::move(*ok);
        } else {
            // Kept for the player or a bug report; the new file starts with this game.
            std::error_code ec;
            // The error_code overload reports failure instead of throwing. The message in aside
            // then says the file will be replaced, since the returned text holds only this game.
            std::filesystem::rename(path, path + ".bad", ec);
            if (aside) {
                *aside = std::get<LoadProblem>(read).message +
                         (ec ? " It could not be set aside and is replaced."
                             : " It has been set aside as " + path + ".bad.");
            }
        }
    }
    // Nothing is written here: the caller writes the returned text.
    PutGame(s, game);
    return StatisticsText(s);
}

}  // namespace ujo::save
