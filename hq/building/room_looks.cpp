/*
 * Builds a headquarters room out of coloured blocks, labels and ready-made models, choosing
 * colours and furniture by the room's kind string. RoomLooks::build fetches the colours with
 * lookOf, hands "garaj" over to the garage builder, and otherwise raises the shell, then adds
 * stairs, floor tape, or a plaque with the kind's furniture. Desk positions come from deskSpot,
 * while workSpot repeats the matching places for people, so the two must be changed together.
 * Coordinates start at the middle of the floor's front edge, with z growing toward the back wall.
 * The floor's top lies at y 0.3, a height that recurs throughout the helpers.
 */
#include "hq/building/room_looks.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_shapes.h"
#include "hq/garage/garage_look.h"
#include "models/chair.h"
#include "models/desk.h"
#include "models/flag.h"
#include "models/podium.h"
#include "state/current_game.h"
#include "ui/theme.h"

namespace vorn::hq {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color kCeiling = Color::fromBytes(226, 226, 220);
constexpr Color kLamp = Color::fromBytes(255, 244, 214);
constexpr Color kSky = Color::fromBytes(170, 212, 240);
constexpr Color kFrame = Color::fromBytes(70, 72, 80);
constexpr Color kPlaque = Color::fromBytes(250, 248, 240);

// The table is built on the first call and shared afterwards. The transparent comparator
// std::less<> lets find take a string_view without making a std::string. Colours follow the field
// order of RoomLook: wall, floor, trim. Keys are matched exactly, including case.
const std::map<std::string, RoomLook, std::less<>>& looks() {
    static const std::map<std::string, RoomLook, std::less<>> table{
        {"baskan", {Color::fromBytes(122, 40, 44), Color::fromBytes(150, 42, 40), Color::fromBytes(212, 170, 70)}},
        {"yardimci", {Color::fromBytes(64, 96, 150), Color::fromBytes(120, 96, 72), Color::fromBytes(200, 200, 210)}},
        {"anket", {Color::fromBytes(40, 140, 140), Color::fromBytes(190, 190, 186), Color::fromBytes(240, 240, 240)}},
        {"medya", {Color::fromBytes(104, 64, 150), Color::fromBytes(60, 60, 70), Color::fromBytes(40, 200, 255)}},
        {"saha", {Color::fromBytes(226, 130, 48), Color::fromBytes(150, 120, 90), Color::fromBytes(255, 230, 160)}},
        {"hukuk", {Color::fromBytes(80, 110, 60), Color::fromBytes(110, 76, 50), Color::fromBytes(200, 170, 110)}},
        {"strateji", {Color::fromBytes(56, 70, 100), Color::fromBytes(90, 100, 110), Color::fromBytes(120, 200, 120)}},
        {"ik", {Color::fromBytes(214, 196, 160), Color::fromBytes(160, 150, 140), Color::fromBytes(110, 110, 120)}},
        {"halkla", {Color::fromBytes(220, 92, 92), Color::fromBytes(200, 190, 170), Color::fromBytes(255, 255, 255)}},
        {"empty", {Color::fromBytes(150, 150, 150), Color::fromBytes(120, 120, 120), Color::fromBytes(255, 255, 255)}},
        {"connector", {Color::fromBytes(200, 186, 160), Color::fromBytes(150, 140, 126), Color::fromBytes(110, 90, 70)}},
        {"garaj", {Color::fromBytes(110, 112, 118), Color::fromBytes(70, 72, 76), Color::fromBytes(240, 200, 40)}},
    };
    return table;
}

// Kept out of the table on purpose of lookup: a kind that falls back to these colours still gets
// false from known.
constexpr RoomLook kOffice{Color::fromBytes(170, 180, 196), Color::fromBytes(140, 130, 120), Color::fromBytes(230, 230, 230)};

constexpr Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Walls, floor, ceiling, lamp and a window on the back wall.
void shell(GameObject& room, const RoomLook& look, float w, bool lamp, bool window) {
    // Blocks are placed by their centres. The floor and ceiling slabs are 0.3 thick, so walls of
    // height h - 0.6 centred at h / 2 fill exactly the gap from 0.3 to h - 0.3.
    const float h = kFloorHeight, d = kRoomDepth;
    block(room, "floorSlab", {w, 0.3f, d}, {0, 0.15f, d / 2}, look.floor);
    block(room, "backWall", {w, h - 0.6f, 0.3f}, {0, h / 2, d - 0.15f}, look.wall);
    block(room, "ceiling", {w, 0.3f, d}, {0, h - 0.15f, d / 2}, kCeiling);
    // Half the wall's thickness, 0.125, is taken off so that its outer face ends at the room's
    // edge and does not reach into a neighbouring room. The darker shade sets the sides off from
    // the back wall.
    block(room, "sideWallLeft", {0.25f, h - 0.6f, d}, {-w / 2 + 0.125f, h / 2, d / 2}, shade(look.wall, 0.85f));
    block(room, "sideWallRight", {0.25f, h - 0.6f, d}, {w / 2 - 0.125f, h / 2, d / 2}, shade(look.wall, 0.85f));
    // The back wall's front face is at d - 0.3. Centred at d - 0.33 and 0.05 thick, the strip ends
    // 0.005 before that face, so the two surfaces do not coincide and flicker.
    block(room, "skirting", {w - 0.5f, 0.15f, 0.05f}, {0, 0.38f, d - 0.33f}, look.trim);
    // Its top, h - 0.34 plus half of 0.08, meets the ceiling's underside at h - 0.3.
    if (lamp) glowBlock(room, "lamp", {w * 0.45f, 0.08f, 0.7f}, {0, h - 0.34f, d * 0.45f}, kLamp);
    if (window) {
        const float x = w * 0.28f;
        block(room, "windowFrame", {2.0f, 1.5f, 0.06f}, {x, 2.3f, d - 0.33f}, kFrame);
        // The pane sits 0.04 nearer to the viewer than its frame and is 0.2 smaller each way,
        // which leaves a rim of 0.1 visible all round.
        glowBlock(room, "window", {1.8f, 1.3f, 0.06f}, {x, 2.3f, d - 0.37f}, kSky);
    }
}

// Hangs the title on the left part of the back wall. The left edge stays 0.5 from the room's edge
// and the plaque grows to the right: in a room 10 wide, a text 2 wide gives a plaque 2.4 wide
// centred at x -3.3.
void plaque(GameObject& room, std::string_view title, float w) {
    // Turkish names are long: the text shrinks to the wall it hangs on, the plaque fits the text.
    const float room_for_text = w * 0.5f - 0.4f;
    float size = 0.3f;
    // Measured at the raster density of the scene's texts (64 pixels a unit).
    const float wide = engine::measureTextWidth(*Theme::boldFont(), engine::decodeUtf8(title), size, 64.0f);
    // Width is taken to grow in proportion to size. In a room 10 wide the limit is 4.6, so a title
    // measuring 9.2 at size 0.3 is drawn at 0.15. Short titles keep 0.3 and are not enlarged.
    if (wide > room_for_text) size *= room_for_text / wide;
    const float textWidth = std::min(wide, room_for_text);
    const float x = -w / 2 + 0.5f + (textWidth + 0.4f) / 2;
    block(room, "plaque", {textWidth + 0.4f, size * 1.7f, 0.05f}, {x, 3.2f, kRoomDepth - 0.33f}, kPlaque);
    label(room, "plaqueText", title, size, {x, 3.2f, kRoomDepth - 0.37f}, Theme::text);
}

// The kind's own desk with its chair, until the room is furnished with one: named "desk" like
// the furniture slot, with the "mount" where its worker stands.
GameObject* desk(GameObject& room, models::DeskStyle style, Vector3 at) {
    // An empty holder carries the position, so desk, chair and mount move together and the turn
    // given to the desk model does not swing the other two around.
    GameObject* holder = GameObject::create("desk", &room);
    holder->transform().setLocalPosition(at);
    GameObject* d = models::buildDesk(holder, style);
    // The worker sits on the far side, facing the camera.
    d->transform().setLocalEulerAngles({0, 180, 0});
    // The chair follows from the desk style, so each kind with a Walnut desk gets the throne,
    // "hukuk" as well as "baskan".
    GameObject* chair = models::buildChair(holder, style == models::DeskStyle::Walnut ? models::ChairStyle::Throne
                                                                                       : models::ChairStyle::Office);
    chair->transform().setLocalPosition({0, 0, 0.9f});
    chair->transform().setLocalEulerAngles({0, 180, 0});
    // The mount is one unit behind the desk. With deskSpot's z of 2.6 this gives 3.6, the depth
    // workSpot uses for the kinds with a desk; moving one calls for moving the other.
    GameObject::create("mount", holder)->transform().setLocalPosition({0, 0, 1.0f});
    return holder;
}

// `at` is the middle of the shelf's foot, hence the 1.2 added for half its height. Book rows are
// centred at 0.5, 1.25 and 2.0 above it and stand 0.03 out of the shelf's front, as they would be
// hidden inside the solid block.
void bookshelf(GameObject& room, Vector3 at) {
    block(room, "shelf", {1.8f, 2.4f, 0.5f}, at + Vector3{0, 1.2f, 0}, Color::fromBytes(96, 64, 40));
    static constexpr std::array<Color, 4> books{Color::fromBytes(160, 40, 40), Color::fromBytes(40, 80, 150),
                                                Color::fromBytes(200, 160, 60), Color::fromBytes(40, 120, 70)};
    for (int row = 0; row < 3; ++row) {
        block(room, "books" + std::to_string(row), {1.6f, 0.5f, 0.4f}, at + Vector3{0, 0.5f + 0.75f * row, -0.08f},
              books[static_cast<size_t>(row) % books.size()]);
    }
}

// Here `at` is the centre of the board, not its foot. Each bar is raised by half its own height so
// that they share a baseline 0.6 below the centre: the 1.1 bar runs from -0.6 to 0.5, inside the
// board's half height of 0.7.
void chartBoard(GameObject& room, Vector3 at) {
    block(room, "board", {2.2f, 1.4f, 0.08f}, at, Color::white());
    static constexpr std::array<float, 4> bars{0.4f, 0.9f, 0.6f, 1.1f};
    static constexpr std::array<Color, 4> colors{Color::fromBytes(220, 60, 60), Color::fromBytes(60, 120, 220),
                                                 Color::fromBytes(240, 180, 40), Color::fromBytes(60, 170, 90)};
    for (size_t i = 0; i < bars.size(); ++i) {
        glowBlock(room, "bar" + std::to_string(i), {0.3f, bars[i], 0.04f},
                  at + Vector3{-0.75f + 0.5f * static_cast<float>(i), -0.6f + bars[i] / 2, -0.06f}, colors[i]);
    }
}

// Three screens centred on `at`, 1.3 apart and 1.2 wide, so 0.1 remains between frames. The lit
// panel is set forward by 0.05 to show in front of its frame; the middle one is red, the outer two
// blue.
void screens(GameObject& room, Vector3 at) {
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = at + Vector3{-1.3f + 1.3f * i, 0, 0};
        block(room, "screenFrame" + std::to_string(i), {1.2f, 0.75f, 0.08f}, p, kFrame);
        glowBlock(room, "screen" + std::to_string(i), {1.08f, 0.63f, 0.04f}, p + Vector3{0, 0, -0.05f},
                  i == 1 ? Color::fromBytes(240, 90, 90) : Color::fromBytes(70, 170, 255));
    }
}

// `at` is the foot of the first cabinet and the row grows to the right, to x offsets 0.7 and 1.4;
// leave space on that side when moving it.
void cabinets(GameObject& room, Vector3 at) {
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = at + Vector3{0.7f * i, 0.75f, 0};
        block(room, "cabinet" + std::to_string(i), {0.6f, 1.5f, 0.6f}, p, Color::fromBytes(130, 134, 142));
        for (int drawer = 0; drawer < 3; ++drawer) {
            // The cabinet's front is 0.3 before its centre, so a handle centred at 0.32 sticks out
            // by 0.045. The three heights are -0.45, 0 and 0.45 from the middle.
            block(room, "handle", {0.25f, 0.05f, 0.05f}, p + Vector3{0, -0.45f + 0.45f * drawer, -0.32f},
                  Color::fromBytes(220, 220, 220));
        }
    }
}

void flyers(GameObject& room, Vector3 at) {
    static constexpr std::array<Color, 3> boxes{Color::fromBytes(190, 150, 100), Color::fromBytes(170, 130, 90),
                                                Color::fromBytes(200, 160, 110)};
    for (int i = 0; i < 3; ++i) {
        block(room, "box" + std::to_string(i), {0.7f, 0.5f, 0.6f}, at + Vector3{0.75f * i, 0.25f + (i == 1 ? 0.5f : 0.0f), 0},
              boxes[static_cast<size_t>(i)]);
    }
    // Party colours are read while the room is built, so a room already standing does not pick up
    // a later change by itself. With no texture given, this small flag has just the two colours to
    // go by.
    models::FlagLook small{.primary = CurrentGame::partyColor(), .secondary = CurrentGame::partyColor2(), .texture = nullptr,
                           .poleHeight = 1.4f, .clothWidth = 0.6f, .clothHeight = 0.4f};
    GameObject* f = models::buildFlag(&room, small);
    f->transform().setLocalPosition(at + Vector3{-0.8f, 0, 0.2f});
}

// The heights stack: the legs reach 0.855, the top spans 0.85 to 0.95, and the map lies on it up
// to 0.97. The pin board hangs at a fixed 2.0 behind the table, so moving the table moves the
// board too.
void mapTable(GameObject& room, Vector3 at) {
    block(room, "tableTop", {2.6f, 0.1f, 1.4f}, at + Vector3{0, 0.9f, 0}, Color::fromBytes(96, 70, 50));
    glowBlock(room, "map", {2.4f, 0.02f, 1.2f}, at + Vector3{0, 0.96f, 0}, Color::fromBytes(110, 180, 110));
    block(room, "tableLegs", {2.3f, 0.85f, 1.1f}, at + Vector3{0, 0.43f, 0}, Color::fromBytes(70, 50, 36));
    block(room, "pinBoard", {2.0f, 1.2f, 0.06f}, at + Vector3{0, 2.3f, 2.0f}, Color::fromBytes(190, 150, 100));
}

// Flag and portrait keep their place relative to the width: in a room 10 wide the flag stands at x
// -3.6 and the portrait hangs at -0.5.
void presidentProps(GameObject& room, float w) {
    models::FlagLook look{.primary = CurrentGame::partyColor(), .secondary = CurrentGame::partyColor2(),
                          .texture = CurrentGame::partyFlagTexture, .poleHeight = 2.6f, .clothWidth = 1.1f, .clothHeight = 0.75f};
    GameObject* f = models::buildFlag(&room, look);
    f->transform().setLocalPosition({-w * 0.36f, 0.3f, kRoomDepth - 1.0f});
    // The founder's portrait until the wall is furnished with pictures.
    GameObject* wall = GameObject::create("builtInPortrait", &room);
    // Both blocks hang under one holder that stays at the room's origin, so they can be hidden or
    // removed together while their coordinates read like those of the room.
    block(*wall, "portraitFrame", {1.3f, 1.6f, 0.08f}, {-w * 0.05f, 2.3f, kRoomDepth - 0.33f}, Color::fromBytes(212, 170, 70));
    block(*wall, "portrait", {1.1f, 1.4f, 0.05f}, {-w * 0.05f, 2.3f, kRoomDepth - 0.38f}, Color::fromBytes(90, 80, 70));
    block(room, "carpet", {w * 0.6f, 0.04f, 3.2f}, {0, 0.32f, 3.0f}, Color::fromBytes(190, 150, 60));
}

// Each step rises 0.45 and goes back 0.55. The first is centred at y 0.52, z 1.0 and the eighth at
// y 3.67, z 4.85, so a change of floor height or room depth has to be checked against the last
// one.
void stairs(GameObject& room, const RoomLook& look) {
    for (int step = 0; step < 8; ++step) {
        const float y = 0.3f + 0.22f + 0.45f * step;
        block(room, "step" + std::to_string(step), {1.4f, 0.22f, 0.5f}, {-0.6f + (step % 2) * 0.0f, y, 1.0f + 0.55f * step},
              look.trim);
    }
    block(room, "door", {1.1f, 2.2f, 0.06f}, {1.1f, 1.4f, kRoomDepth - 0.33f}, Color::fromBytes(110, 90, 70));
    glowBlock(room, "exitSign", {0.6f, 0.22f, 0.04f}, {1.1f, 2.75f, kRoomDepth - 0.37f}, Color::fromBytes(60, 200, 90));
}

void emptySlot(GameObject& room, float w) {
    // Taped-off floor and a sign: the slot waits for a room.
    const Color tape = Color::fromBytes(255, 220, 60);
    // The tape is 0.03 thick and centred at 0.32, just clear of the floor's top at 0.3; any lower
    // and the slab would swallow it. It stops 0.4 short of each side.
    block(room, "tapeFront", {w - 0.8f, 0.03f, 0.12f}, {0, 0.32f, 0.6f}, tape);
    block(room, "tapeBack", {w - 0.8f, 0.03f, 0.12f}, {0, 0.32f, kRoomDepth - 0.8f}, tape);
    label(room, "plus", "+", 1.6f, {0, 1.9f, kRoomDepth - 0.4f}, Color::white());
}

}  // namespace

bool RoomLooks::known(std::string_view kind) { return looks().find(kind) != looks().end(); }

// Returns a copy, so a caller may alter the colours without touching the shared table. An unknown
// kind, the empty string included, gets the office colours.
RoomLook RoomLooks::lookOf(std::string_view kind) {
    const auto it = looks().find(kind);
    return it == looks().end() ? kOffice : it->second;
}

// Two kinds scale with the width: in a room 10 wide "baskan" gets x 1.2 and "halkla" x 2.2. The
// others use fixed offsets from the middle, which leave the right side free for shelves, boards or
// cabinets. Unlisted kinds get the middle.
engine::Vector3 RoomLooks::deskSpot(std::string_view kind, float w) {
    constexpr float z = 2.6f;
    if (kind == "baskan") return {w * 0.12f, 0.3f, z};
    if (kind == "halkla") return {w * 0.22f, 0.3f, z};
    if (kind == "yardimci") return {-0.8f, 0.3f, z};
    if (kind == "hukuk") return {-1.0f, 0.3f, z};
    if (kind == "anket" || kind == "ik") return {-1.2f, 0.3f, z};
    if (kind == "saha") return {-1.4f, 0.3f, z};
    return {0, 0.3f, z};
}

engine::Vector3 RoomLooks::workSpot(std::string_view kind, float w) {
    if (kind == "baskan") return {w * 0.12f, 0.3f, 3.6f};
    // This kind has a map table instead of a desk. The table is centred at z 3.2 and 1.4 deep, so
    // its far edge is at 3.9 and people at 4.3 stand behind it.
    if (kind == "strateji") return {0.4f, 0.3f, 4.3f};
    if (kind == "halkla") return {w * 0.22f, 0.3f, 3.6f};
    if (kind == "yardimci" || kind == "hukuk") return {-0.9f, 0.3f, 3.6f};
    if (kind == "anket" || kind == "ik") return {-1.2f, 0.3f, 3.6f};
    if (kind == "saha") return {-1.4f, 0.3f, 3.6f};
    return {0, 0.3f, 3.6f};
}

// Adds to the room without removing earlier children, so a second call on the same object would
// leave a second set of furniture there.
void RoomLooks::build(GameObject& room, std::string_view kind, float w, std::string_view title) {
    const RoomLook look = lookOf(kind);
    // Must come before shell: the garage look takes the place of the common walls, plaque and
    // furniture, and the title is not used.
    if (kind == "garaj") {
        buildGarageLook(room, w);
        return;
    }
    const bool isEmpty = kind == "empty";
    // The stair room gets a lamp but no window, the empty slot neither. Both return before the
    // plaque, so their title is not shown.
    shell(room, look, w, !isEmpty, kind != "connector" && !isEmpty);
    if (kind == "connector") {
        stairs(room, look);
        return;
    }
    if (isEmpty) {
        emptySlot(room, w);
        return;
    }
    plaque(room, title, w);
    const Vector3 at = deskSpot(kind, w);
    if (kind == "baskan") {
        desk(room, models::DeskStyle::Walnut, at);
        presidentProps(room, w);
    } else if (kind == "yardimci") {
        desk(room, models::DeskStyle::Modern, at);
        bookshelf(room, {2.4f, 0.3f, kRoomDepth - 0.7f});
    } else if (kind == "anket") {
        desk(room, models::DeskStyle::Modern, at);
        chartBoard(room, {1.6f, 2.0f, kRoomDepth - 0.4f});
    } else if (kind == "medya") {
        desk(room, models::DeskStyle::Modern, at);
        screens(room, {-0.4f, 2.3f, kRoomDepth - 0.4f});
    } else if (kind == "saha") {
        desk(room, models::DeskStyle::Classic, at);
        flyers(room, {1.2f, 0.3f, kRoomDepth - 1.2f});
    } else if (kind == "hukuk") {
        desk(room, models::DeskStyle::Walnut, at);
        bookshelf(room, {2.0f, 0.3f, kRoomDepth - 0.7f});
        bookshelf(room, {-2.6f, 0.3f, kRoomDepth - 0.7f});
    } else if (kind == "strateji") {
        mapTable(room, {0.4f, 0.3f, 3.2f});
    } else if (kind == "ik") {
        desk(room, models::DeskStyle::Classic, at);
        cabinets(room, {1.2f, 0.3f, kRoomDepth - 0.7f});
    } else if (kind == "halkla") {
        // Podium and desk share the room: at width 10 the podium stands at x -2 and the desk at
        // 2.2, with the screens centred on the wall behind the desk. Changing the desk's 0.22 in
        // deskSpot means changing it for the screens here.
        models::PodiumLook podium{.body = Color::fromBytes(80, 50, 30), .front = CurrentGame::partyColor(), .frontTexture = nullptr};
        GameObject* p = models::buildPodium(&room, podium);
        p->transform().setLocalPosition({-w * 0.2f, 0.3f, 3.0f});
        p->transform().setLocalEulerAngles({0, 180, 0});
        desk(room, models::DeskStyle::Modern, at);
        screens(room, {w * 0.22f, 2.3f, kRoomDepth - 0.4f});
    } else {
        desk(room, models::DeskStyle::Classic, at);
    }
}

}  // namespace vorn::hq
