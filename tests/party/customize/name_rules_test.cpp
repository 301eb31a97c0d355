#include "party/customize/name_rules.h"

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace vorn {
namespace {

const JsonNode& content() {
    static const JsonNode document = test::shippedDocument("ContentsData.json");
    return document;
}

std::string leaderVerdict(std::string_view name) { return NameRules::checkLeaderName(name, content()).value_or("OK"); }
std::string partyVerdict(std::string_view name, std::string_view shortName) {
    return NameRules::checkPartyName(name, shortName, content()).value_or("OK");
}

TEST(NameRulesTest, LeaderNamesCountLettersNotBytes) {
    struct Case {
        std::string name;
        std::string verdict;
    } cases[] = {
        {"Al", "LEADER_NAME_CHAR_LIMIT"},
        {"Ali", "OK"},
        {"Şığ", "OK"},  // three letters, six bytes
        {"ÇŞ", "LEADER_NAME_CHAR_LIMIT"},
        {std::string(30, 'a'), "OK"},
        {std::string(31, 'a'), "LEADER_NAME_CHAR_LIMIT"},
        {"Çağlayan Ağaçöğüşlüıİşçiğöüçş", "OK"},  // 30 letters, far more bytes
        {"   ", "LEADER_NAME_CHAR_LIMIT"},
        {"  Al  ", "LEADER_NAME_CHAR_LIMIT"},
    };
    for (const Case& c : cases) EXPECT_EQ(leaderVerdict(c.name), c.verdict) << '"' << c.name << '"';
}

TEST(NameRulesTest, ARealLeadersNameIsTakenInAnyTurkishCase) {
    // "Nevra Ilgazer": the dotless capital I lowers to ı.
    for (const char* name : {"Nevra Ilgazer", "NEVRA ILGAZER", "nevra ılgazer", "Kâmuran Volkar", "KÂMURAN VOLKAR",
                             "oğuz denizgezer", "OĞUZ DENİZGEZER"}) {
        EXPECT_EQ(leaderVerdict(name), "LEADER_NAME_ALREADY_EXIST_WARNING") << name;
    }
    // A dotted i is another letter than ı: not the same name, but still blocked by its surname.
    EXPECT_EQ(leaderVerdict("nevra ilgazer"), "BLOCKED_LEADER_NAME_WARNING");
}

TEST(NameRulesTest, BlockedLeaderFragmentsAnywhereInAnyCase) {
    for (const char* name : {"admin", "Superadmin", "ADMİNİSTRATÖR", "Yönetici Bey", "Ali Volkar", "VORN"}) {
        EXPECT_EQ(leaderVerdict(name), "BLOCKED_LEADER_NAME_WARNING") << name;
    }
    // Capital I lowers to ı, so "ADMIN" is "admın": not the blocked fragment.
    EXPECT_EQ(leaderVerdict("ADMIN"), "OK");
    EXPECT_EQ(leaderVerdict("Ayşe Yılmaz"), "OK");
}

TEST(NameRulesTest, PartyNameRulesInOrder) {
    struct Case {
        std::string name;
        std::string shortName;
        std::string verdict;
    } cases[] = {
        {"Yeni Yol Partisi", "YYP", "OK"},
        {"Yo", "YYP", "PARTY_NAME_CHAR_LIMIT"},
        {std::string(31, 'y'), "YYP", "PARTY_NAME_CHAR_LIMIT"},
        {"Yeni Yol Partisi", "Y", "PARTY_SHORT_NAME_CHAR_LIMIT"},
        {"Yeni Yol Partisi", "YYPYYPYYPYY", "PARTY_SHORT_NAME_CHAR_LIMIT"},  // 11 letters
        {"Yeni Yol Partisi", "ĞÜŞİÖÇĞÜŞİ", "OK"},                           // 10 letters
        {"Yo", "Y", "PARTY_NAME_CHAR_LIMIT"},                               // the first failure wins
        {"Bereket Yolu Partisi", "YYP", "PARTY_NAME_ALREADY_EXIST_WARNING"},
        {"BEREKET YOLU PARTİSİ", "YYP", "PARTY_NAME_ALREADY_EXIST_WARNING"},
        {"açık ufuk partisi", "YYP", "PARTY_NAME_ALREADY_EXIST_WARNING"},
        {"Yeni Yol Partisi", "byp", "PARTY_NAME_ALREADY_EXIST_WARNING"},
    };
    for (const Case& c : cases) EXPECT_EQ(partyVerdict(c.name, c.shortName), c.verdict) << c.name << " / " << c.shortName;
}

TEST(NameRulesTest, BlockedPartyNamesFullAndShortInAnyTurkishCase) {
    struct Case {
        std::string name;
        std::string shortName;
    } cases[] = {
        {"Vorn Halk Partisi", "VHP"},         // full name, fragment
        {"VORN HALK PARTİSİ", "VHP"},         // upper case
        {"Halk Partisi", "vorn"},             // short name, lower case
        {"Halk Partisi", "VORN"},             // short name, upper case
        {"Büyük Açık Ufuk Birliği", "BAUB"},  // full name with ı/ç/ğ
        {"BÜYÜK AÇIK UFUK BİRLİĞİ", "BAUB"},  // Turkish upper case of the same
        {"Yeni Barış Çınarı", "YBÇ"},
        {"YENİ BARIŞ ÇINARI", "YBÇ"},
        {"Admin Partisi", "AP"},
        {"Halk Partisi", "ADMİN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(partyVerdict(c.name, c.shortName), "BLOCKED_PARTY_NAME_WARNING") << c.name << " / " << c.shortName;
    }
}

}  // namespace
}  // namespace vorn
