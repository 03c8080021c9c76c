// Damaged inputs from outside — a checkpoint, weight tables, a sample shard, a FIFO in place of a
// file — are refused with an error that names what is wrong, never run on, read as zeros or waited
// for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "tools/common/weight_files.h"
#include "tools/train/samples.h"
#include "tools/train/train.h"

namespace ujo::train {
namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const std::string& name) {
    // The directory is emptied and made again, so files left by an earlier run cannot change a
    // case.
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A missing or unreadable file reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each case damages one field of a committed checkpoint; the error names the field.
TEST(TrainDamagedInputs, CheckpointFieldsCheckedByTypeAndRange) {
    // Every case starts from a valid committed checkpoint, so each differs from a good file in one
    // field only.
    const nlohmann::json good =
        nlohmann::json::parse(ReadAll(fs::path(UJO_RUNS_DIR) / "p3" / "state.json"));
    using J = nlohmann::json;
    struct Case {
        const char* field;
        J value;  // null: the field is left out
        const char* error;
    };
    const Case cases[] = {
        {"phase", "halfway", "unknown phase \"halfway\""},
        {"phase", 3, "phase is not a text"},
        {"candidate_from", "guess", "unknown candidate maker"},
        {"games_per_iteration", -600, "games_per_iteration is -600"},
        {"games_per_iteration", "600", "games_per_iteration is \"600\""},
        {"gate_games", 0, "gate_games is 0"},
        {"rollouts", 0, "rollouts is 0"},
        {"iteration", 2147483647, "iteration is 2147483647"},
        {"iteration", 32.5, "iteration is 32.5"},
        {"iteration", -1, "iteration is -1"},
        {"players", 7, "players is 7"},
        {"players", nullptr, "no players"},
        {"failed_gates_in_a_row", 33, "failed_gates_in_a_row is 33"},
        {"accepted", -1, "accepted is -1"},
        {"sample_rate", 1.5, "sample_rate is 1.5"},
        {"elapsed_seconds", -1.0, "elapsed_seconds is -1.0"},
        {"rng_state", -5, "rng_state is -5"},
        {"next_data_seed", std::numeric_limits<std::uint64_t>::max(), "next_data_seed is"},
        {"data_window", J::array({J::array({1012600, 1012000})}),
         "reversed range [1012600,1012000]"},
        {"data_window", J::array({J::array({1012000, 1013000})}), "data_window seed is 1013000"},
        {"data_window", J::array({J::array({1011400, 1012000}), J::array({1010800, 1011400})}),
         "data_window seed is 1010800"},
        {"data_window", J::array({J::array({-1, 1012000})}), "data_window seed is -1"},
        {"data_window", J::array({1012000}), "not a seed range"},
        {"data_window", "all", "not a list of seed ranges"},
        {"version", 2, "version is 2"},
        {"imitation_games", -1, "imitation_games is -1"},
        {"imitation_games", 700, "imitation_games is 700"},  // more than the data games
        {"imitation_games", 10, "no imitation_rollouts"},
        {"fresh_gate_seeds", "yes", "fresh_gate_seeds is not true or false"},
        {"imitation_against_m", 1, "imitation_against_m is not true or false"},
    };
    const fs::path path = FreshDir("ujo-train-damaged-state") / "state.json";
    for (const Case& c : cases) {
        J j = good;
        // A null value erases the field, which tests a missing field such as "no players".
        if (c.value.is_null()) {
            j.erase(c.field);
        } else {
            j[c.field] = c.value;
        }
        WriteAll(path, j.dump(2));
        RunState s;
        std::string error;
        // Failure messages name the field and value; the error only needs to contain the expected
        // text, not equal it.
        EXPECT_FALSE(ReadCheckpoint(path.string(), s, error)) << c.field << " = " << c.value;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    // A run resumed from a damaged checkpoint stops before its first phase.
    J j = good;
    j["phase"] = "halfway";
    WriteAll(path, j.dump());
    RunConfig rc;
    rc.dir = path.parent_path().string();
    rc.resume = true;
    std::string error;
    EXPECT_FALSE(RunTraining(rc, error));
    EXPECT_NE(error.find("unknown phase"), std::string::npos) << error;
    fs::remove_all(path.parent_path());
}

// A checkpoint of a hostile shape is refused by the reader every file of the program takes.
TEST(TrainDamagedInputs, CheckpointOfAHostileShape) {
    const fs::path path = FreshDir("ujo-train-hostile-state") / "state.json";
    // The cases are 200000 nested brackets, a key given twice, cut-off JSON and a string of 2 MiB;
    // each must fail with its own message.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {std::string(200000, '[') + std::string(200000, ']'), "nests deeper"},
        {"{\"players\":3,\"players\":4}", "twice"},
        {"{\"phase\":", "not JSON"},
        {"\"" + std::string(2 * 1024 * 1024, 'x') + "\"", "too large"},
    };
    for (const auto& c : cases) {
        WriteAll(path, c.text);
        RunState s;
        std::string error;
        EXPECT_FALSE(ReadCheckpoint(path.string(), s, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    fs::remove_all(path.parent_path());
}

// Damage one table of a good set: the error names the file, the record and its text.
TEST(TrainDamagedInputs, TablesFromOutsideAreReadStrictly) {
    const fs::path good = fs::path(UJO_RUNS_DIR) / "p3" / "tables" / "current";
    // A fixed seed of 7 makes the noise the same in every run. Its 941 * 7 bytes match the length
    // of 941 seven-byte records, so only the content is wrong, not the length.
    std::mt19937 random(7);
    std::string noise(941 * 7, ' ');
    for (char& ch : noise) ch = static_cast<char>(random());
    std::string letters;
    // 545 well-formed records of "abcde" with CR LF: the layout is right but record 1 is not a
    // number.
    for (int i = 0; i < 545; ++i) letters += "abcde\r\n";
    struct Case {
        const char* table;
        int record;         // 1-based; 0: the whole text is replaced by `text`
        std::string text;   // the record's new field (or whole text)
        const char* error;  // empty: the table is accepted
    };
    // Records are seven bytes, a five-character field then CR LF. The last four cases must be
    // accepted: a trailing point, leading spaces, a fraction, and a value without a leading digit,
    // within -999 to 999.
    const Case cases[] = {
        {"nnet", 5, "abcde", "nnet: record 5 \"abcde\" is not a number"},
        {"sun2", 1, "99999", "sun2: record 1 \"99999\" is not a number from -999 to 999"},
        {"sun1", 545, "  -  ", "sun1: record 545 \"  -  \""},
        {"sun3", 10, " 1.5x", "sun3: record 10 \" 1.5x\""},
        {"nnet", 2, "1e+02", "nnet: record 2 \"1e+02\""},
        {"nnet", 3, "1.2.3", "nnet: record 3 \"1.2.3\""},
        {"nnet", 4, "     ", "nnet: record 4 \"     \""},
        {"nnet", 6, "12 34", "nnet: record 6 \"12 34\""},
        {"sun1", 0, letters, "sun1: record 1 \"abcde\""},
        {"nnet", 0, noise, "nnet: record 1"},
        {"nnet", 941, "-999.", ""},
        {"nnet", 941, "  999", ""},
        {"nnet", 941, "  1.5", ""},
        {"sun3", 1, "-.001", ""},
    };
    const fs::path dir = FreshDir("ujo-train-damaged-tables");
    for (const Case& c : cases) {
        fs::remove_all(dir / "p3data");
        // A fresh copy of the good set for each case keeps earlier damage from carrying over.
        fs::copy(good, dir, fs::copy_options::recursive);
        const fs::path file = dir / "p3data" / c.table;
        std::string text = ReadAll(file);
        if (c.record == 0) {
            text = c.text;
        } else {
            // Record r's field starts at byte (r - 1) * 7: record 5's field is bytes 28 to 32.
            text.replace(static_cast<std::size_t>(c.record - 1) * 7, 5, c.text);
        }
        WriteAll(file, text);
        WeightSet ws;
        std::string error;
        const bool read = ReadWeightSet(dir.string(), 3, ws, error);
        // An empty expected error means the changed table must read successfully.
        if (*c.error == '\0') {
            EXPECT_TRUE(read) << c.table << " " << c.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(read) << c.table << " record " << c.record << " " << c.text;
        // The error must contain the damaged file's full path as well as the record text.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
    // A record whose CR LF is damaged shifts every field after it.
    fs::remove_all(dir / "p3data");
    fs::copy(good, dir, fs::copy_options::recursive);
    std::string text = ReadAll(dir / "p3data" / "sun1");
    // Byte 2 * 7 + 6 = 20 is the LF of record 3 (field at 14 to 18, CR at 19), so record 3 is
    // reported as not ending in CR LF.
    text[2 * 7 + 6] = ' ';
    WriteAll(dir / "p3data" / "sun1", text);
    WeightSet ws;
    std::string error;
    EXPECT_FALSE(ReadWeightSet(dir.string(), 3, ws, error));
    EXPECT_NE(error.find("sun1: record 3 "), std::string::npos) << error;
    EXPECT_NE(error.find("does not end in CR LF"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST(TrainDamagedInputs, ShardsWithNonFiniteValuesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float target, correction, input;
    };
    const Case cases[] = {
        {"a NaN target", nan, 0, 1},
        {"an infinite correction", 1, -inf, 1},
        {"a NaN input", 1, 0, nan},
    };
    const fs::path path = FreshDir("ujo-train-damaged-shard") / "s.bin";
    for (const Case& c : cases) {
        // Three samples with only the second damaged: the error must name record 2, so record 1
        // passed the checks and numbering starts at 1.
        std::vector<Sample> v(3);
        v[1].target = c.target;
        v[1].correction = c.correction;
        v[1].x[4] = c.input;
        std::string error;
        // WriteShard stores non-finite values without complaint; only the reader refuses them.
        ASSERT_TRUE(WriteShard(path.string(), v, error)) << error;
        std::vector<Sample> back;
        EXPECT_FALSE(ReadShard(path.string(), back, error)) << c.what;
        EXPECT_NE(error.find("bad record 2"), std::string::npos) << c.what << ": " << error;
    }
    fs::remove_all(path.parent_path());
}

// A FIFO opened for reading waits for a writer; given in place of a file it is refused at once.
TEST(TrainDamagedInputs, FifoInPlaceOfAFileIsRefused) {
    const fs::path dir = FreshDir("ujo-train-fifo");
    fs::copy(fs::path(UJO_RUNS_DIR) / "p3" / "tables" / "current", dir,
             fs::copy_options::recursive);
    fs::remove(dir / "p3data" / "sun2");
    // The sun2 table is replaced by a FIFO in an otherwise good set, so only that file can cause
    // the failure.
    ASSERT_EQ(mkfifo((dir / "p3data" / "sun2").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "state.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "shard.bin").c_str(), 0600), 0);
    std::string error;
    WeightSet ws;
    EXPECT_FALSE(ReadWeightSet(dir.string(), 3, ws, error));
    EXPECT_NE(error.find("sun2: not a regular file"), std::string::npos) << error;
    RunState s;
    EXPECT_FALSE(ReadCheckpoint((dir / "state.json").string(), s, error));
    EXPECT_NE(error.find("state.json: not a regular file"), std::string::npos) << error;
    std::vector<Sample> samples;
    EXPECT_FALSE(ReadShard((dir / "shard.bin").string(), samples, error));
    EXPECT_NE(error.find("shard.bin: not a regular file"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ujo::train
