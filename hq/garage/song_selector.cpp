/*
 * Shows the party's songs in a dialog, previews them and stores the chosen one on OK. Previewing
 * and confirming both run the same coroutine, loadSong, which loads the song or downloads it first
 * and then either plays it or stores it and closes. Three members steer this: download_ is set
 * while a download runs and blocks OK and further previews, playingSongItem is the row being
 * previewed, and selectedItem is the row OK will store. Once closing_ is set the dialog only
 * shrinks and is destroyed.
 */
#include "hq/garage/song_selector.h"

#include <algorithm>
#include <string>

#include "core/db_manager.h"
#include "core/song_download.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "hq/garage/song_item.h"
#include "sound/music.h"
#include "sound/song_files.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// The width is final, but show replaces the height to suit the number of songs.
constexpr engine::Vector2 kPanelSize{1160, 860};
constexpr float kMinPanelHeight = 600;

// Two rounded images make the frame: the face is inset by the rim on each side, so the outer
// colour shows as a border. The returned object is the outer one, and callers add their content to
// it, after the face.
GameObject* framedPanel(GameObject& parent, const char* name, engine::Vector2 size) {
    GameObject* panel = UiFactory::image(parent, name, Theme::primary, Theme::roundedRect());
    UiFactory::rect(*panel).place({0.5f, 0.5f}, size);
    GameObject* face = UiFactory::image(*panel, "face", Theme::panel, Theme::roundedRect());
    auto& rect = UiFactory::rect(*face);
    rect.setOffsetMin({Theme::Spacing::rim, Theme::Spacing::rim});
    rect.setOffsetMax({-Theme::Spacing::rim, -Theme::Spacing::rim});
    face->getComponent<engine::Image>()->raycastTarget = false;
    return panel;
}

// Over the list, while a song downloads: its name, the bar, the percentage and Cancel.
GameObject* downloadPanel(GameObject& panel, SongSelector& selector) {
    GameObject* wait = UiFactory::image(panel, "waitForLoadPanel", Theme::infoPanel, Theme::roundedRect());
    UiFactory::rect(*wait).place({0.5f, 0.5f}, {1000, 380}, {0, 10});
    GameObject* name = UiFactory::text(*wait, "downloadItemText", "", Theme::FontSize::large, Theme::lightText);
    UiFactory::rect(*name).place({0.5f, 1}, {920, 110}, {0, -24}, {0.5f, 1});
    selector.downloadItemText = engine::Handle<engine::Text>(name->getComponent<engine::Text>());
    GameObject* track = UiFactory::image(*wait, "progressTrack", Theme::track, Theme::roundedRect());
    UiFactory::rect(*track).place({0.5f, 0.5f}, SongSelector::kBarSize, {0, 20});
    GameObject* bar = UiFactory::image(*track, "downloadProgressRect", Theme::highlight, Theme::roundedRect());
    // Anchored and pivoted at its left edge with width 0, so setting a larger width makes it grow
    // to the right along the track.
    UiFactory::rect(*bar).place({0, 0.5f}, {0, SongSelector::kBarSize.y}, {0, 0}, {0, 0.5f});
    selector.downloadProgressRect = engine::Handle<GameObject>(bar);
    GameObject* percent = UiFactory::text(*wait, "downloadProgressText", "%0", Theme::FontSize::body, Theme::lightText);
    UiFactory::rect(*percent).place({0.5f, 0.5f}, {300, 50}, {0, -40});
    selector.downloadProgressText = engine::Handle<engine::Text>(percent->getComponent<engine::Text>());
    engine::Handle<SongSelector> self(&selector);
    GameObject* cancel = Theme::button(*wait, "cancelDownloadButton", "CANCEL", Theme::cancelButton);
    UiFactory::rect(*cancel).place({0.5f, 0}, Theme::cancelButton.size, {0, 24}, {0.5f, 0});
    // The button holds a handle, not a pointer, so a tap after the selector has gone does nothing.
    cancel->getComponent<engine::Button>()->addListener([self] {
        if (self) self->cancelDownload();
    });
    return wait;
}

// Builds the whole dialog once as a template, with an empty list; show fills in the songs. The
// selector's handles are set here, and show relies on contentsRoot and insideBgr being there.
void buildTemplate(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(Theme::backdrop);
    auto* selector = root.addComponent<SongSelector>();
    auto* player = root.addComponent<VornAudioSource>();
    player->setMusic(true);
    selector->musicPlayer = engine::Handle<VornAudioSource>(player);

    GameObject* panel = framedPanel(root, "insideBgr", kPanelSize);
    selector->insideBgr = engine::Handle<GameObject>(panel);
    GameObject* title = UiFactory::text(*panel, "SONG_SELECTOR_TITLE", "SONG_SELECTOR_TITLE", Theme::FontSize::title, Theme::primary);
    UiFactory::rect(*title).place({0.5f, 1}, {1040, 90}, {0, -28}, {0.5f, 1});
    title->getComponent<engine::Text>()->font = Theme::boldFont();

    GameObject* list = UiFactory::node(*panel, "contents");
    UiFactory::rect(*list).place({0.5f, 1}, {SongItem::kSize.x, 540}, {0, -130}, {0.5f, 1});
    auto* layout = list->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = Theme::Spacing::list;
    layout->childAlignment = {0.5f, 1};
    selector->contentsRoot = engine::Handle<GameObject>(list);

    engine::Handle<SongSelector> self(selector);
    GameObject* ok = Theme::button(*panel, "okButton", "OK", Theme::okButton);
    UiFactory::rect(*ok).place({0.5f, 0}, Theme::okButton.size, {0, 36}, {0.5f, 0});
    ok->getComponent<engine::Button>()->addListener([self] {
        if (self) self->onOkClick();
    });
    // Added last so that it lies over the list and the OK button.
    selector->waitForLoadPanel = engine::Handle<GameObject>(downloadPanel(*panel, *selector));
}

}  // namespace

void SongSelector::registerTemplate() { engine::Resources::addTemplate(kTemplate, buildTemplate); }

// A custom party uses the shared list in the content data. If that is not an array, it falls
// through to the current party's own songs, as for an ordinary party.
JsonNode SongSelector::partySongs() {
    if (CurrentGame::isCustomParty()) {
        const JsonNode custom = ContentsData::json()["customParty"]["songs"];
        if (custom.isArray()) return custom;
    }
    return CurrentGame::partyData()[CurrentGame::partyShortName()]["songs"];
}

// Registers the template on first use, creates the dialog, hides the download panel, adds a row
// for each song and starts the opening animation. Returns nullptr if the dialog could not be
// created.
SongSelector* SongSelector::show() {
    if (!engine::Resources::hasTemplate(kTemplate)) registerTemplate();
    GameObject* root = DialogSupport::create("SongSelector", true);
    if (!root) return nullptr;
    auto* selector = root->getComponent<SongSelector>();
    selector->showDownloadPanel(false);
    const std::string chosen = Music::selectedSong();
    for (const JsonNode& song : partySongs()) {
        SongItem* item = SongItem::create(*selector->contentsRoot, *selector, song);
        // If the stored song is not in this party's list, selectedItem stays empty, and OK then
        // closes without changing what is stored.
        if (item->var() == chosen) {
            item->setState(true);
            selector->selectedItem = engine::Handle<SongItem>(item);
        }
    }
    // As tall as its songs need, never lower than the download panel.
    const float lines = static_cast<float>(selector->items().size());
    // The fixed 330 is the 130 above the list plus 200 below it for the OK button. Each song adds
    // its row of 100 and the list spacing. An empty list would give 330, which is raised to 600.
    const float height = std::max(kMinPanelHeight, 330.0f + lines * (SongItem::kSize.y + Theme::Spacing::list));
    engine::UiFactory::rect(*selector->insideBgr).setSizeDelta({kPanelSize.x, height});
    engine::UiFactory::rect(*selector->contentsRoot).setSizeDelta({SongItem::kSize.x, lines * (SongItem::kSize.y + Theme::Spacing::list)});
    // Game time: the selector stands still with the game.
    selector->insideBgr->transform().setLocalScale({0, 0, 0});
    // The panel starts at size zero and springs open; close plays the reverse.
    engine::Tweens::scale(*selector->insideBgr, 1.0f, DialogSupport::kAnimationSeconds).setEase(engine::Ease::OutBack);
    return selector;
}

// Read from the list's children each time, so there is no second list to keep in step with the
// rows.
std::vector<SongItem*> SongSelector::items() const {
    std::vector<SongItem*> list;
    if (!contentsRoot) return list;
    for (GameObject* child : contentsRoot->children()) {
        if (auto* item = child->getComponent<SongItem>()) list.push_back(item);
    }
    return list;
}

// Clears the other rows and records the given one as the choice, but does not mark it; the caller
// does that with setState(true).
void SongSelector::deselectAll(SongItem* _exeptItem) {
    for (SongItem* item : items()) {
        if (item != _exeptItem) item->setState(false);
    }
    selectedItem = engine::Handle<SongItem>(_exeptItem);
}

// Works as a switch: tapping another row moves the preview there, and tapping the playing row
// stops it. Whatever was playing is silenced first in both cases.
void SongSelector::playMusic(SongItem* _songItem) {
    // One download at a time: its end starts the preview.
    if (closing_ || !_songItem || download_) return;
    for (SongItem* item : items()) item->setPlaying(false);
    if (VornAudioSource* player = musicPlayer.get()) {
        if (player->isPlaying()) player->stop();
        player->setClip(nullptr);
    }
    // A load still under way for the previous row must not go on to start its clip after this tap.
    downloadTimer.stop();
    if (_songItem == playingSongItem.get()) {
        playingSongItem = {};
        return;
    }
    // Recorded and marked before loading, so that a second tap during the load is recognised as a
    // stop.
    playingSongItem = engine::Handle<SongItem>(_songItem);
    _songItem->setPlaying(true);
    downloadTimer = startRoutine(loadSong(playingSongItem, false));
}

void SongSelector::onOkClick() {
    if (closing_ || download_) return;
    SongItem* item = selectedItem.get();
    if (!item) {
        close();
        return;
    }
    // Looks for the file again instead of trusting the flag from when the row was made. A song
    // that is here is stored at once, without loading it.
    if (item->check()) {
        Music::setSelectedSong(item->var());
        close();
        return;
    }
    // Chosen once it is on this device, so the big occasions never meet a song that is not.
    downloadTimer = startRoutine(loadSong(selectedItem, true));
}

// The routine is stopped first, because its loop reads download_ every frame and must not wake up
// after the reset. Then the download is cancelled, the row loses its stop sign and the panel is
// hidden.
void SongSelector::cancelDownload() {
    downloadTimer.stop();
    if (download_) download_->cancel();
    download_.reset();
    if (SongItem* playing = playingSongItem.get()) playing->setPlaying(false);
    playingSongItem = {};
    showDownloadPanel(false);
}

// Loads one song, downloading it if needed; closeAfter tells OK from a preview. The handle is
// taken by value because playingSongItem, which playMusic passes in, is cleared while this runs.
// The name is copied too, so it outlives the row.
engine::Routine SongSelector::loadSong(engine::Handle<SongItem> item, bool closeAfter) {
    if (!item) co_return;
    const std::string var = item->var();
    VornAudioSource* player = musicPlayer.get();
    SongFiles::Loaded loaded = SongFiles::load(var);
    if (!loaded.error.empty()) {
        engine::Log::warning("eror oldu: " + loaded.error);
    } else if (loaded.clip) {
        if (player) player->setClip(std::move(loaded.clip));
    } else if (!DBManager::checkInternet()) {
        // Nothing to fetch it with; the songs on this device still play.
        item->setPlaying(false);
        playingSongItem = {};
        MessageDialog::show("SONG_DOWNLOAD_NO_NETWORK");
        co_return;
    } else {
        if (downloadItemText) downloadItemText->setText(Lang::text("SONG_DOWNLOADING", {Lang::text(item->json["title"].str())}));
        showDownloadPanel(true);
        // Shared with the callback, so the flag still exists if the download ends after this
        // routine was stopped.
        auto finished = std::make_shared<bool>(false);
        download_ = SongDownload::start(var, nullptr, [finished](const SongDownload&) { *finished = true; });
        if (!download_) {
            showDownloadPanel(false);
            MessageDialog::show("SONG_DOWNLOAD_FAILED");
            co_return;
        }
        // Redraws the bar once per frame until the callback reports the end. At progress 0.25 the
        // bar has a quarter of its full width and the text reads "%25"; fractions of a percent are
        // cut off.
        while (!*finished) {
            const float progress = download_->progress();
            if (downloadProgressRect) {
                engine::UiFactory::rect(*downloadProgressRect).setSizeDelta({kBarSize.x * progress, kBarSize.y});
            }
            if (downloadProgressText) downloadProgressText->setText("%" + std::to_string(static_cast<int>(progress * 100.0f)));
            co_await engine::WaitForNextFrame{};
        }
        // Moving it out leaves download_ empty, which unblocks OK and previews. playMusic below
        // would otherwise return at once.
        const std::shared_ptr<SongDownload> done = std::move(download_);
        showDownloadPanel(false);
        if (done->status() != SongDownload::Status::Saved) {
            if (item) item->setPlaying(false);
            playingSongItem = {};
            MessageDialog::show("SONG_DOWNLOAD_FAILED");
            co_return;
        }
        engine::Log::info("File successfully downloaded and saved to " + var);
        if (!item) co_return;
        // The file now exists, so this updates the row's isDownloaded flag.
        item->check();
        // Cleared so that playMusic takes the call below as a new preview and not as a second tap
        // that stops it. It then starts a fresh loadSong for the saved file.
        playingSongItem = {};
        if (!closeAfter) {
            playMusic(item.get());
            co_return;
        }
    }
    // The row may be destroyed during this frame, which is why the handle is tested again below. A
    // tap in the same frame can also stop the routine here, before anything plays.
    co_await engine::WaitForNextFrame{};
    if (closeAfter) {
        // Stored only if the song is really on the device; otherwise the dialog stays open and the
        // old choice stands.
        if (item && item->check()) {
            Music::setSelectedSong(var);
            close();
        }
    } else if (player && player->clip()) {
        player->play();
    }
}

// Showing the panel also resets the bar and the text to zero, so a new download does not start
// with the last one's progress.
void SongSelector::showDownloadPanel(bool shown) {
    if (waitForLoadPanel) waitForLoadPanel->setActive(shown);
    if (shown && downloadProgressRect) engine::UiFactory::rect(*downloadProgressRect).setSizeDelta({0, kBarSize.y});
    if (shown && downloadProgressText) downloadProgressText->setText("%0");
}

// Can be called repeatedly; only the first call counts. closing_ is set at once, so taps on OK,
// rows and play buttons are ignored during the animation.
void SongSelector::close() {
    if (closing_) return;
    closing_ = true;
    if (VornAudioSource* player = musicPlayer.get()) player->stop();
    engine::Handle<GameObject> root(&gameObject());
    if (!insideBgr) {
        gameObject().destroy();
        return;
    }
    // The opening animation may still be running and would pull the scale the other way.
    engine::Tweens::kill(*insideBgr);
    // The dialog is destroyed only when the shrinking ends, through a handle in case it has gone
    // by then.
    engine::Tweens::scale(*insideBgr, 0.0f, DialogSupport::kAnimationSeconds).setEase(engine::Ease::InBack).onComplete([root] {
        if (root) root->destroy();
    });
}

// Covers the ways out that do not pass through cancelDownload, such as the screen being torn down
// during a download.
void SongSelector::onDestroy() {
    // A download nobody waits for any more leaves no partial file.
    if (download_) download_->cancel();
    download_.reset();
}

}  // namespace vorn
