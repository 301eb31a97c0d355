// Cost of a day change over the shipped map with a building in every province, and of the
// all-cities vote change, each beside a naive variant that finds every member by scanning
// the document tree. The save goes to the durable store in a scratch folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/app_services.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"

namespace {

using vorn::CurrentGame;
using vorn::JsonNode;

// Measures day changes and all-cities vote changes on a real game built from the shipped content,
// with and without saving. ScratchGame sets up the global game state, store and random seed for
// one benchmark call and takes them down again, so only one may live at a time. The naive
// functions repeat the rules on the same live document but find members through scan, which makes
// the gap between paired rows mostly the price of lookups. A content file that is absent or does
// not parse is read here as an empty object.
JsonNode readContent(const char* file) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + file);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonNode::parse(text.str());
    return parsed ? *parsed.document : JsonNode::object();
}

// The benchmark library may call a function several times while it settles the iteration count,
// and each call then gets a new folder and a new game.
struct ScratchGame {
    ScratchGame() {
        engine::Log::setQuiet(true);
        engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // that ends with them.
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::PrefsStore::setCurrent(std::make_unique<engine::SqlitePrefsStore>(dir / "prefs.sqlite"));
        // Follows the store swap, so values cached from an earlier store are not taken for entries
        // of this one.
        vorn::SecuredPlayerPrefs::resetCaches();
        vorn::ContentsData::setJson(readContent("ContentsData.json"));
        vorn::ContentsData::setJsonMap(readContent("Map.json"));
        vorn::Lang::setJson(readContent("Lang.json"));
        // The same seed for every benchmark; the rivals' visits draw from this generator.
        engine::Random::seed(3);
        CurrentGame::clearAll();
        CurrentGame::setJson(JsonNode::object());
        CurrentGame::setPartyShortName("AUP");
        const JsonNode school = vorn::ContentsData::jsonMap()["cityItems"]["school"];
        // Needs the content and the map set above: the school comes from the map document, and
        // each city of the game receives one.
        for (const auto& city : CurrentGame::Map().keys()) CurrentGame::setCityItem(city, school);
    }
    ~ScratchGame() {
        CurrentGame::clearAll();
        // Another store becomes current before the folder with the SQLite file is removed.
        engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
        vorn::SecuredPlayerPrefs::resetCaches();
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(dir, ec);
    }
    // Keeps the period going and the rivals with cities left to visit.
    static void newPeriodEvery(int days, int& passed) {
        // The player reads the summary every day.
        vorn::Calendar::clearSummary();
        // With days at 50, calls 50, 100 and so on go past this line. They empty the rivals' visit
        // lists and put daysLeft back to 60, so a countdown of one per day gets down to 10 and not
        // to 0.
        if (++passed % days != 0) return;
        for (JsonNode party : CurrentGame::partyData()) party.remove("visit");
        CurrentGame::json()["daysLeft"] = 60;
    }
    std::filesystem::path dir;
};

// --- the naive variant: every member found by walking its parent's members ---

JsonNode scan(const JsonNode& node, std::string_view key) {
    // Compares keys one by one, so the cost grows with the member's position. A missing key gives
    // an empty node and adds nothing to the document.
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == key) return *it;
    }
    return {};
}

// The same in-place write as the rules use, so only the lookups differ.
void set(JsonNode node, float value) { node.setNumber(value); }

// Moves a party's share in one city and takes the difference from the others in proportion to
// their shares. With limit 72.5, share 40, votes 20 and effect 50, room is 32.5 and delta 3.25, so
// the share becomes 43.25. A rival at 30 changes by -(3.25 * 30) / 60 = -1.625. Each change also
// goes into the national votes, times the city's own effect member, which is not the effect
// parameter.
void naiveAddVotesInCity(const JsonNode& city, const std::string& party, float votes, float effect, float limit) {
    JsonNode doc = CurrentGame::json();
    JsonNode national = scan(scan(doc, "parties"), "votes");
    JsonNode cityVotes = scan(city, "votes");
    const float weight = scan(city, "effect").n();
    const float s = scan(cityVotes, party).n();
    // Gains are scaled by the distance to the limit, losses by the share itself: at share 40,
    // votes of -20 with effect 50 take away 4.
    const float room = votes > 0.0f ? limit - s : s;
    const float delta = room * votes * 0.01f * effect * 0.01f;
    set(scan(cityVotes, party), s + delta);
    set(scan(national, party), scan(national, party).n() + delta * weight);
    // The others divide by 100 - s, which would be zero here. s is the share from before the
    // write, and the split relies on that old value.
    if (s == 100.0f) return;
    for (const auto& other : cityVotes.keys()) {
        if (other == party) continue;
        const float change = -(delta * scan(cityVotes, other).n()) / (100.0f - s);
        set(scan(cityVotes, other), scan(cityVotes, other).n() + change);
        set(scan(national, other), scan(national, other).n() + change * weight);
    }
}

void naiveAddVotesEverywhere(const std::string& party, float votes, float effect) {
    const JsonNode map = scan(CurrentGame::json(), "map");
    for (const auto& name : map.keys()) {
        // Scanned for again at every city, so the repeated lookup is part of the naive time.
        const float limit = scan(scan(vorn::ContentsData::json(), "commonParams"), "maxVotesLimit").n();
        naiveAddVotesInCity(scan(map, name), party, votes, effect, limit);
    }
}

// Sums one effect over the city's items, taking the value at the index of each item's level.
// Entries marked mustRuler count only when ruler is true.
float naiveCityItemsEffect(const JsonNode& city, std::string_view tag, bool ruler) {
    const JsonNode effects = scan(vorn::ContentsData::jsonMap(), "cityItemsEffects");
    float sum = 0.0f;
    for (const JsonNode& item : scan(city, "items")) {
        const JsonNode entry = scan(effects, scan(item, "name").str());
        if (scan(entry, "mustRuler").b() && !ruler) continue;
        sum += scan(entry, tag)[scan(item, "level").i()].n();
    }
    return sum;
}

int naiveRoomCount(std::string_view prefab) {
    int count = 0;
    for (const JsonNode& floor : scan(scan(CurrentGame::json(), "HQ"), "floors")) {
        for (const JsonNode& slot : scan(floor, "slots")) count += scan(slot, "prefab").str() == prefab ? 1 : 0;
    }
    return count;
}

void naiveNextDay() {
    JsonNode doc = CurrentGame::json();
    const JsonNode common = scan(vorn::ContentsData::json(), "commonParams");
    set(scan(doc, "daysLeft"), scan(doc, "daysLeft").n() - 1.0f);
    for (const char* counter : {"miniGamesPlayedThisDay", "buildingsDoneThisDay", "eventsDoneThisDay", "extraTaxThisDay"}) {
        // Written through operator[] and not scan, because scan returns just an empty node for a
        // counter that is not there yet.
        std::move(doc[counter]) = 0;
    }
    const std::string player = scan(doc, "partyShortName").str();
    const JsonNode contentParties = scan(vorn::ContentsData::json(), "parties");
    const JsonNode map = scan(doc, "map");
    JsonNode data = scan(scan(doc, "parties"), "data");
    for (const auto& party : data.keys()) {
        if (party == player) continue;
        const JsonNode visitVotes = scan(scan(scan(contentParties, party), "behaviour"), "visitVotes");
        // Odds of 30 let the rival visit on about 30 days in 100; odds of 0 never pass, as the
        // draw is not below 0.
        if (!(engine::Random::range(0.0f, 100.0f) < scan(visitVotes, "odds").n())) continue;
        JsonNode visited = scan(data, party).SetGetField("visit", JsonNode::array());
        std::vector<std::string> candidates;
        const JsonNode allowed = scan(visitVotes, "cities");
        // A rival without a list of its own may visit any city on the map.
        if (allowed.isArray()) {
            for (const JsonNode& c : allowed) candidates.push_back(c.str());
        } else {
            candidates = map.keys();
        }
        std::erase_if(candidates, [&](const std::string& c) { return visited.containsAtList(c); });
        // A rival that has visited all its cities sits out, since the pick below needs at least
        // one candidate.
        if (candidates.empty()) continue;
        const std::string city = engine::Random::pick(candidates);
        const float change = engine::Random::range(scan(visitVotes, "min").n(), scan(visitVotes, "max").n());
        naiveAddVotesInCity(scan(map, city), party, change, 100.0f, scan(common, "maxVotesLimit").n());
        // Recorded in the game document, so later days leave this city out until newPeriodEvery
        // removes the list.
        visited.add(city);
    }
    const bool ruler = scan(doc, "iAmTheRuler").b();
    int income = 0;
    for (const auto& name : map.keys()) {
        const JsonNode city = scan(map, name);
        naiveAddVotesInCity(city, player, naiveCityItemsEffect(city, "votes", ruler), 100.0f,
                            scan(common, "maxVotesLimit").n());
        // Rounded per city, with halves going to the even number in the default rounding mode: two
        // cities at 2.5 add 2 each, 4 in total and not 5.
        income += static_cast<int>(std::nearbyint(naiveCityItemsEffect(city, "budget", ruler)));
    }
    int salaries = 0;
    for (const JsonNode& type : scan(scan(vorn::ContentsData::json(), "HQ"), "buildings")) {
        // A salary of 300 with two rooms of that prefab costs 600; types without a salary are
        // passed over.
        if (type.HasField("salary")) salaries += scan(type, "salary").i() * naiveRoomCount(scan(type, "prefab").str());
    }
    // The budget is kept as text, and std::stoi throws when that text does not start with a
    // number, so the member must be filled before the first naive day.
    std::move(doc["budget"]) = std::to_string(std::stoi(scan(doc, "budget").str()) + income - salaries);
}

// --- the benchmarks ---

void BM_AddVotesAllCities(benchmark::State& state) {
    ScratchGame game;
    float sign = 1.0f;
    for (auto _ : state) {
        CurrentGame::AddVotes(20.0f * sign, 50.0f);
        sign = -sign;
    }
}
BENCHMARK(BM_AddVotesAllCities)->Unit(benchmark::kMicrosecond);

void BM_AddVotesAllCitiesNaive(benchmark::State& state) {
    ScratchGame game;
    CurrentGame::budget();
    // Alternating signs keep the shares moving. With gains alone they would creep towards the
    // limit and each delta would shrink towards zero.
    float sign = 1.0f;
    for (auto _ : state) {
        naiveAddVotesEverywhere("AUP", 20.0f * sign, 50.0f);
        sign = -sign;
    }
}
BENCHMARK(BM_AddVotesAllCitiesNaive)->Unit(benchmark::kMicrosecond);

// The day's rules without the save: no active slot, and the small profile goes to memory.
void BM_NextDayWithoutSave(benchmark::State& state) {
    ScratchGame game;
    CurrentGame::setGameIdDB(-1);
    // Must come after ScratchGame, whose constructor makes the SQLite store current.
    engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
    int passed = 0;
    for (auto _ : state) {
        CurrentGame::nextDay();
        // Runs inside the timed loop in all three day benchmarks, so its small cost is in each of
        // their rows.
        ScratchGame::newPeriodEvery(50, passed);
    }
}
BENCHMARK(BM_NextDayWithoutSave)->Unit(benchmark::kMicrosecond);

void BM_NextDayWithoutSaveNaive(benchmark::State& state) {
    ScratchGame game;
    // The results of these three calls are dropped; they touch the values that naiveNextDay
    // afterwards looks for with scan, which cannot create them.
    CurrentGame::budget();
    vorn::Calendar::daysLeft();
    CurrentGame::iAmTheRuler();
    int passed = 0;
    for (auto _ : state) {
        naiveNextDay();
        ScratchGame::newPeriodEvery(50, passed);
    }
}
BENCHMARK(BM_NextDayWithoutSaveNaive)->Unit(benchmark::kMicrosecond);

void BM_NextDayWithSave(benchmark::State& state) {
    ScratchGame game;
    // An active slot, unlike the -1 above, so the day's save is part of the time.
    CurrentGame::setGameIdDB(0);
    int passed = 0;
    for (auto _ : state) {
        CurrentGame::nextDay();
        ScratchGame::newPeriodEvery(50, passed);
    }
    // Taken once after the loop, outside the timing: the size of the game document as text, to
    // read beside the cost of saving it.
    state.counters["game_bytes"] = static_cast<double>(CurrentGame::json().dump().size());
}
BENCHMARK(BM_NextDayWithSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
