#pragma once
// One song of the selector: its title, its price until this game owns it, and a play button
// that previews it (shown as a download arrow while the song is not on this device).
#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class SongSelector;

class SongItem : public engine::Component {
public:
    static constexpr engine::Vector2 kSize{1040, 100};

    SongItem() = default;
    SongItem(const SongItem&) = delete;

    engine::Handle<SongSelector> owner;
    // The play button's picture: play, stop, or the download arrow.
    engine::Handle<engine::Text> soundStopPlay;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::GameObject> soundPlayImage;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    engine::Handle<engine::GameObject> priceArea;
    JsonNode json;
    bool isDownloaded = false;

    static SongItem* create(engine::GameObject& parent, SongSelector& owner, const JsonNode& song);
    void init(const JsonNode& _json, SongSelector* _owner);

    const std::string var() const { return json["var"].str(); }
    bool marked() const { return marked_; }
    // Marked (green) as the chosen song, or not.
    void setState(bool marked);
    bool isPlaying() const { return mIsPlaying; }
    void setPlaying(bool playing);
    // Whether the song can be played here: a resource song or a downloaded file.
    bool check();
    void onClick();
    void playTestSong();

private:
    void refreshPrice();
    void showPicture();
    bool marked_ = false;
    bool mIsPlaying = false;
};

}  // namespace vorn
