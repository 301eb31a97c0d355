#pragma once
// The names the game's screens are registered and loaded under. A road screen's name is
// "Road" followed by the city's road number.
#include <array>
#include <string>
#include <string_view>

namespace vorn {

struct SceneNames {
    static constexpr std::string_view kMainMenu = "MainMenu";
    static constexpr std::string_view kPrepareStart = "PrepareStart";
    static constexpr std::string_view kCustomize = "Customize";
    static constexpr std::string_view kPrepareCustomLogo = "PrepareCustomLogo";
    static constexpr std::string_view kHQ = "HQ";
    static constexpr std::string_view kMap = "Map";
    static constexpr std::string_view kCity = "City";
    static constexpr std::string_view kMeeting = "Meeting";
    static constexpr std::string_view kPenalty = "Penalty";
    static constexpr std::string_view kTV = "TV";
    static constexpr std::string_view kLaw = "Law";
    static constexpr std::string_view kBoard = "Board";
    static constexpr std::string_view kElectionProcess = "ElectionProcess";
    static constexpr std::string_view kGallery = "Gallery";

    static constexpr std::string_view kRoadPrefix = "Road";
    static constexpr int kRoadCount = 5;
    static std::string road(int roadNumber) { return std::string(kRoadPrefix) + std::to_string(roadNumber); }

    // The headquarters and the national map, where the day cycle shows its summary and board.
    static bool isHub(std::string_view scene) { return scene == kHQ || scene == kMap; }

    // Every fixed name; the road screens come from `road`.
    static constexpr std::array<std::string_view, 14> kFixed{
        kMainMenu, kPrepareStart, kCustomize, kPrepareCustomLogo, kHQ,    kMap,   kCity,
        kMeeting,  kPenalty,      kTV,        kLaw,               kBoard, kElectionProcess, kGallery};
};

}  // namespace vorn
