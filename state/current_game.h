#pragma once
// The running game: one JSON document with typed accessors, kept in one of five save slots.
// Every accessor creates a missing member with its default on first read, so an old or
// partial document is completed silently.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace vorn {

// One {"key", "value"} pair handed to `setLeaderSlotData`.
struct LeaderSlotParam {
    std::string key;
    float value = 0.0f;
};

class CurrentGame {
public:
    static constexpr int kSavedSlots = 5;
    // The active "slot" of a game loaded from an invitation: it is never written into a slot.
    static constexpr int kInvitedGame = 1000;

    // The party's pictures, made at run time from its slots; never saved.
    static std::shared_ptr<engine::Sprite> partyLogo;
    static std::shared_ptr<engine::Texture> partyFlagTexture;
    static std::vector<std::shared_ptr<engine::Texture>> customBusTextures;

    // --- the document and the slots ---
    static JsonNode json();
    static void setJson(const JsonNode& document);
    static bool hasDocument();
    static int gameIdDB();
    // An invited game is active for this process only: the store keeps the slot that was
    // active before it, so a restart never continues a game that has no slot.
    static void setGameIdDB(int slot);
    // True for an invited game in this process, or when the active slot holds a game document.
    static bool canContinueGame();
    // The lowest slot below "maxSaveSlot" (never above 5) without a stored game, or -1.
    static int getEmptyInternalSaveSlots();
    static void clearAll();
    // Makes `slot` the active one and reads its game afresh, dropping the one in memory.
    static void loadFromSlot(int slot);
    // Forgets what this process holds (the loaded document, an invited game) and leaves the
    // store alone, as a new process finds it.
    static void resetState();
    // True when the active slot holds a text that is not a game document. Such a slot is
    // never replaced by an empty game and never written until the player picks a slot again.
    static bool activeSlotBroken();
    static std::string slotKey(int slot);
    static std::string cloudSlotKey(int slot);

    // --- identity ---
    static std::string leaderTag();
    static void setLeaderTag(std::string_view tag);
    static std::string leaderName();
    static void setLeaderName(std::string_view name);
    static std::string partyName();
    static void setPartyName(std::string_view name);
    static std::string partyShortName();
    static void setPartyShortName(std::string_view tag);
    static std::string city();
    static void setCity(std::string_view name);
    static bool iAmTheRuler();
    static void setIAmTheRuler(bool value);

    // --- daily counters ---
    static int miniGamesPlayedThisDay();
    static void setMiniGamesPlayedThisDay(int value);
    static int buildingsDoneThisDay();
    static void setBuildingsDoneThisDay(int value);
    static int eventsDoneThisDay();
    static void setEventsDoneThisDay(int value);
    static int extraTaxThisDay();
    static void setExtraTaxThisDay(int value);
    static int extraTaxThisPeriod();
    static void setExtraTaxThisPeriod(int value);

    // The party money, a decimal text in the document; a write refreshes the money counter.
    static int budget();
    static void setBudget(int value);

    // --- party ---
    static bool isCustomParty();
    static engine::Color partyColor();
    static engine::Color partyColor2();
    static JsonNode partySlots();
    static JsonNode getPartySlotData(std::string_view key);
    static void setPartySlotData(std::string_view key, int value);
    static JsonNode leaderSlots();
    static JsonNode getLeaderSlotData(std::string_view key);
    static void setLeaderSlotData(std::string_view key, const JsonNode& category, std::string_view var,
                                  const std::optional<std::vector<LeaderSlotParam>>& params);
    static JsonNode parties();
    static JsonNode partyData();

    // --- headquarters ---
    static JsonNode HQ();
    static JsonNode vicePresident();
    static void setVicePresident(const JsonNode& vice);
    static int getRoomCount(std::string_view roomId);
    static int employeeBudget();
    static float employeeMultiplier();
    static float employeeVoteEffect();
    static float employeeMiniGameEffect(std::string_view game);
    static float surveyVarians();
    static bool checkRequirement(const JsonNode& required);

    // --- ownership ---
    static void addOwned(const JsonNode& item, bool save);
    static void addOwned(std::string_view var, bool save);
    static bool isOwned(const JsonNode& item);

    // --- politics ---
    static JsonNode politics();
    static void setPolitics(const JsonNode& politics);
    static bool hasPolitics();
    static bool hasPolitics(std::string_view tag, int search);
    static bool hasPolitics(std::string_view tag, std::string_view search);
    static bool hasPolitics(std::string_view tag, const char* search) { return hasPolitics(tag, std::string_view(search)); }
    static JsonNode getPolitics(std::string_view tag, int slot);
    static void setPolitics(std::string_view tag, int slot, const JsonNode& value);

    // --- votes and surveys ---
    // Used while the map is built: the population of all cities.
    static float population;
    static JsonNode Map();
    static void AddVotes(std::string_view party, float votes, float effect, std::string_view city);
    static void AddVotes(float votes, float effect, std::string_view city);
    static void AddVotes(float votes, float effect);
    static void AddVotes(std::string_view party, float votes, float effect);
    // The city's ("" = national) votes or survey, sorted in place, largest first.
    static JsonNode getVotes(std::string_view city, bool survey);
    static void makeSurvey();
    static void makeSurvey(std::string_view city, const std::vector<float>* randoms);
    static int getSurveyDay();
    static int getSurveyDay(std::string_view city);
    static float getCityItemsEffect(std::string_view city, std::string_view effectTag);
    static JsonNode getCityItems(std::string_view city, std::string_view item);
    static void setCityItem(std::string_view city, const JsonNode& item);
    static void removeCityItem(std::string_view city, std::string_view item);
    static JsonNode getCityEvents(std::string_view city, std::string_view event);
    static void setCityEvent(std::string_view city, const JsonNode& event);
    static std::string getUnvisitedCity(std::string_view party);
    // Of the cities `getUnvisitedCity` draws from, the one where a visit gains the party the
    // most national share (room to grow times the city's weight; the first of equals); "" when none.
    static std::string getTargetedCity(std::string_view party);

    // --- the day cycle ---
    static void nextDay();
    static void nextPeriod();

private:
    // Reads a member, writing `fallback` first when it is absent.
    static JsonNode member(std::string_view key, const JsonNode& fallback);
};

}  // namespace vorn
