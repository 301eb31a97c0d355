#pragma once
// The televised count ("ElectionProcess"): the count tick that opens the ballot boxes and
// recolours the map, the featured city that changes on its own in the studio view, the news
// ticker, the studio/map toggle and the finish button that skips to the end, then shows the
// period's score and goes back to the headquarters. Registered as `instance` while it lives.
#include <array>
#include <string>
#include <vector>

#include "election/election_count.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "party/avatar/leader.h"

namespace vorn {

class ElectionProcess : public engine::Component {
public:
    static inline engine::Handle<ElectionProcess> instance;
    // Before the content is read, and when its tick time is missing or not positive.
    static constexpr float kDefaultTotalTime = 20.0f;
    static constexpr float kDefaultCityChangeTime = 5.0f;
    static constexpr float kDefaultTickTime = 0.2f;
    // Ticker items move left this many canvas units a second.
    static constexpr float kTickerSpeed = 200.0f;
    // The wall screen's picture is drawn on one frame in this many: it changes with the ticks,
    // and a full redraw of the relief into it every frame would cost most of the frame.
    static constexpr int kWallScreenFrames = 3;
    // The wall screen frames the whole country; the full map view frames it as the national
    // map does, within the map camera's nearest and farthest distances.
    static constexpr float kWallScreenFieldOfView = 14.0f;
    static constexpr float kMapViewFieldOfView = 22.0f;
    // Where the map view's rig starts: the country right of the featured city's panel.
    static constexpr engine::Vector3 kMapViewRig{-7.5f, -1.0f, 0.0f};
    // The national panel's height with the ballot-box bar alone.
    static constexpr float kNationalPanelHeight = 160.0f;
    static constexpr float kNationalPanelWidth = 520.0f;

    ElectionProcess() = default;
    ElectionProcess(const ElectionProcess&) = delete;

    engine::Handle<engine::GameObject> partiesContent;
    ElectionCount count;
    std::array<engine::Handle<engine::GameObject>, 2> anchormanNodes;
    engine::Handle<engine::GameObject> mapRoot;
    engine::Handle<engine::GameObject> mapLabels;
    engine::Handle<engine::Text> cityText;
    engine::Handle<engine::Image> hudCityChestRatio;
    engine::Handle<engine::Text> hudCityChestText;
    engine::Handle<engine::Image> hudChestRatio;
    engine::Handle<engine::Text> hudChestText;
    std::shared_ptr<engine::RenderTexture> tvPanelRTT;
    engine::Handle<engine::Camera> tvCamera;
    engine::Handle<engine::Camera> mapCamera;
    engine::Handle<engine::GameObject> cameraRig;
    engine::Handle<engine::GameObject> tvViewNode;
    engine::Handle<engine::GameObject> mapViewNode;
    engine::Handle<engine::Image> tvMapButtonImage;
    engine::Handle<engine::Text> tvMapButtonText;
    engine::Handle<engine::Text> finishText;
    engine::Handle<engine::GameObject> bottomDetailBar;
    engine::Handle<engine::Text> bottomTitleText;
    engine::Handle<engine::GameObject> featuredPanel;
    // The national panel and, once the count is complete, its list of the true national shares.
    engine::Handle<engine::GameObject> nationalPanel;
    engine::Handle<engine::GameObject> nationalResults;
    engine::Handle<engine::GameObject> studioScreen;

    bool mapState = false;
    float processTime = 0.0f;
    float processEndTime = kDefaultTotalTime;
    float cityChangeTime = kDefaultCityChangeTime;
    float tickTime = kDefaultTickTime;
    engine::RoutineHandle cityChangeRoutine;
    engine::RoutineHandle tickRoutine;
    int currentCityId = 0;
    bool openingChestsCompleted = false;
    engine::Handle<Leader> anchorman;
    engine::Handle<Leader> anchorwoman;
    std::string winnerPartyName;
    engine::Handle<engine::GameObject> lastBottomDetailItem;

    float chestRatio() const { return chestRatio_; }
    void setChestRatio(float value);
    float cityChestRatio() const { return cityChestRatio_; }
    void setCityChestRatio(float value);

    void selectCity(const std::string& city);
    void onTvMapButtonClick();
    void onFinishClick();
    // Ends the count at once: winner, true shares everywhere, the record and the save.
    void completeCount();
    // The player's 1-based place in the national votes.
    int getRank() const;
    // The featured city's key.
    std::string featuredCity() const;
    // The score dialog has reported back (or no dialog could open): the state and "HQ".
    void afterScore();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    engine::Routine countTick();
    engine::Routine cityChange();
    engine::Routine anchorIdle(engine::Handle<Leader> person);
    void readTimes();
    void spawnAnchors();
    void refreshMap();
    void showCity(const std::string& key);
    void showNationalResults();
    void addTickerItem();
    std::string tickerText() const;
    void toMapView();
    void toStudioView();

    float chestRatio_ = 0.0f;
    float cityChestRatio_ = 0.0f;
    int frame_ = 0;
    bool scoreShown_ = false;
    bool finishing_ = false;
};

}  // namespace vorn
