/*
 * Runs the count on its own copies: loading sorts the cities, the exit poll gives each one a
 * starting survey, and the reveal moves that survey towards the true votes. The steps build on
 * each other, so load comes first and the poll before the first reveal. The queries read the same
 * records and hand out sorted copies, so callers can rank parties without disturbing the tables.
 */
#include "election/election_count.h"

#include <algorithm>

#include "election/turkish_order.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace vorn {

void ElectionCount::load(const JsonNode& map, const JsonNode& parties) {
    cities_.clear();
    // The city records point into this copy, so later writes to them stay out of the caller's map.
    const JsonNode copy = map.deepCopy();
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        CountCity city{std::string(it.key()), *it};
        if (city.record.HasField("name") && city.record["name"].str() != city.key) {
            engine::Log::warning("ElectionProcess: the city " + city.key + " is named " + city.record["name"].str() +
                                 "; counted under its key");
        }
        cities_.push_back(std::move(city));
    }
    // Keys and records move together, so a record never ends up under another city's key.
    std::stable_sort(cities_.begin(), cities_.end(),
                     [](const CountCity& a, const CountCity& b) { return TurkishOrder::less(a.key, b.key); });
    parties_ = parties.deepCopy();
}

// Works in two passes per city, since a share needs the sum of all draws. True votes of 60 and 40
// with draws of +10 and -10 become 66 and 36, sum 102, and so shares of about 64.7 and 35.3.
void ElectionCount::prepareStartVotes(float spread, const Draw& draw) {
    JsonNode national = parties_.SetGetField("survey");
    for (CountCity& city : cities_) {
        const JsonNode votes = city.record["votes"];
        JsonNode survey = city.record.SetGetField("survey");
        const float effect = city.record["effect"].n();
        std::vector<std::pair<std::string, float>> poll;
        float sum = 0.0f;
        for (auto it = votes.begin(); it != votes.end(); ++it) {
            const float r = draw ? draw(-spread, spread) : engine::Random::range(-spread, spread);
            const float a = (*it).n() * (r + 100.0f) / 100.0f;
            poll.emplace_back(std::string(it.key()), a);
            sum += a;
        }
        for (const auto& [party, a] : poll) {
            // A city where every draw came to nothing keeps its true shares rather than dividing by 0.
            const float share = sum > 0.0f ? a * 100.0f / sum : votes[party].n();
            // The national survey is adjusted by the difference, weighted with the city's effect:
            // the old share goes out before it is overwritten and the new one comes in. With
            // effect 0.1, a move from 50 to 64.7 adds 1.47.
            national.AddValue(party, -survey[party].n() * effect);
            survey[party] = share;
            national.AddValue(party, share * effect);
        }
        // A copy of its own, because the reveal overwrites "survey" and needs the unchanged
        // starting point each time.
        city.record["startSurvey"] = survey.deepCopy();
    }
}

void ElectionCount::reveal(float t) {
    for (CountCity& city : cities_) {
        const float level = city.record["level"].n();
        // The map has levels past 5, whose boxes would never all open: at the end every box is.
        const float ratio = t >= 1.0f ? 1.0f : std::clamp((5.0f - level) / 10.0f + t, 0.0f, 1.0f);
        city.record["chestRatio"] = ratio;
        const JsonNode start = city.record["startSurvey"];
        const JsonNode votes = city.record["votes"];
        JsonNode survey = city.record.SetGetField("survey");
        for (auto it = survey.begin(); it != survey.end(); ++it) {
            const std::string party(it.key());
            // Blending from the stored start, not from the current survey, makes the result depend
            // on t alone, however often this runs. A poll of 30 against a true 40 shows 37 at
            // ratio 0.7. A party without a starting value shows its true share throughout.
            const float from = start.HasField(party) ? start[party].n() : votes[party].n();
            (*it).setNumber(from + (votes[party].n() - from) * ratio);
        }
    }
}

// The pointer leads into the city list, so it must not be kept across another load.
const CountCity* ElectionCount::city(const std::string& key) const {
    const int index = cityIndex(key);
    return index < 0 ? nullptr : &cities_[static_cast<std::size_t>(index)];
}

int ElectionCount::cityIndex(const std::string& key) const {
    for (std::size_t k = 0; k < cities_.size(); ++k) {
        if (cities_[k].key == key) return static_cast<int>(k);
    }
    return -1;
}

JsonNode ElectionCount::getVotes(const std::string& key, bool survey) const {
    const char* table = survey ? "survey" : "votes";
    JsonNode source;
    if (key.empty()) {
        source = parties_[table];
    } else if (const CountCity* found = city(key)) {
        source = found->record[table];
    }
    // Sorting reorders the node itself, hence the copy. An unknown city gives an empty object.
    JsonNode sorted = source.exists() ? source.deepCopy() : JsonNode::object();
    sorted.sort(false);
    return sorted;
}

// Falls back to the first party also when the leader has no entry in the party data, and to an
// empty node when there is no party data.
JsonNode ElectionCount::getChamp(const std::string& key, bool survey) const {
    const JsonNode data = parties_["data"];
    const JsonNode ranking = getVotes(key, survey);
    if (ranking.count() > 0) {
        const std::string first(ranking.keyAt(0));
        if (data.HasField(first)) return data[first];
    }
    return data.count() > 0 ? data[0] : JsonNode();
}

// Uses the true votes, not the survey, so the answer is the same before, during and after the
// reveal.
std::string ElectionCount::winner() const {
    const JsonNode ranking = getVotes("", false);
    return ranking.count() > 0 ? std::string(ranking.keyAt(0)) : std::string();
}

float ElectionCount::nationalShare(const std::string& party) const { return parties_["votes"][party].n(); }

// Places count from 1; an absent party shares the number of the last place, and an empty table
// gives 0.
int ElectionCount::getRank(const std::string& party) const {
    const JsonNode ranking = getVotes("", false);
    for (int k = 0; k < ranking.count(); ++k) {
        if (ranking.keyAt(k) == party) return k + 1;
    }
    return ranking.count();
}

}  // namespace vorn
