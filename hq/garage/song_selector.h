#pragma once
// The party's songs in the headquarters: bought, previewed and chosen. A song that is neither
// a resource nor on this device is downloaded from the backend the first time it is previewed
// or chosen, with a progress bar and a cancel button. Without a network the selector says so
// and still plays the songs it has.
#include <memory>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "sound/vorn_audio_source.h"

namespace vorn {

class SongDownload;
class SongItem;

class SongSelector : public engine::Component {
public:
    static constexpr const char* kTemplate = "Dialogs/SongSelector";
    static constexpr engine::Vector2 kBarSize{640, 40};

    SongSelector() = default;
    SongSelector(const SongSelector&) = delete;

    engine::Handle<VornAudioSource> musicPlayer;
    engine::Handle<engine::GameObject> insideBgr;
    engine::Handle<engine::GameObject> contentsRoot;
    engine::Handle<engine::GameObject> waitForLoadPanel;
    engine::Handle<engine::Text> downloadItemText;
    engine::Handle<engine::GameObject> downloadProgressRect;
    engine::Handle<engine::Text> downloadProgressText;
    engine::Handle<SongItem> selectedItem;
    engine::Handle<SongItem> playingSongItem;
    engine::RoutineHandle downloadTimer;

    static SongSelector* show();
    static void registerTemplate();
    // The party's songs: its entry's "songs" in the game, or content "customParty"."songs"
    // for a custom party when the content has them.
    static JsonNode partySongs();

    void onOkClick();
    void cancelDownload();
    void deselectAll(SongItem* _exeptItem);
    void playMusic(SongItem* _songItem);

    std::vector<SongItem*> items() const;
    // The download running now, if any.
    const SongDownload* download() const { return download_.get(); }
    bool closing() const { return closing_; }

protected:
    void onDestroy() override;

private:
    engine::Routine loadSong(engine::Handle<SongItem> item, bool closeAfter);
    void showDownloadPanel(bool shown);
    void close();
    std::shared_ptr<SongDownload> download_;
    bool closing_ = false;
};

}  // namespace vorn
