/*
 * Works out how a party's logo is drawn and puts that look on a pair of images. of() takes either
 * the ready-made icon of a party the content knows or the slots of a custom one, current() swaps
 * in the generated picture if there is one, and show() applies the result.
 */
#include "party/logo/party_logo.h"

#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {

namespace {

// The chosen index of a custom party's appearance slot, or the content's default for it.
int slotIndex(const JsonNode& game, std::string_view tag) {
    // A saved choice wins over the content's default, and 0 is used when neither exists. The index
    // is not checked against a list here; the callers do that.
    const JsonNode slots = game["party_slots"];
    if (slots.isObject() && slots.HasField(tag)) return slots[tag].i();
    const JsonNode entry = ContentsData::json()["custom-parties"].FindAtList("tag", tag);
    return entry.exists() ? entry["defaultId"].i() : 0;
}

engine::Color listColor(std::string_view list, int index) {
    const JsonNode colors = ContentsData::json()[list];
    if (index < 0 || index >= colors.count()) return engine::Color::white();
    return colors[index].color();
}

}  // namespace

PartyLook PartyLogo::of(const JsonNode& game) {
    PartyLook look;
    const JsonNode content = ContentsData::json();
    const std::string shortName = game["partyShortName"].str();
    // A short name the content does not list is treated like an empty one and takes the custom
    // path.
    if (!shortName.empty() && content["parties"].HasField(shortName)) {
        look.logo = ResourcePictures::sprite("party-icons/" + content["parties"][shortName]["icon"].str());
        return look;
    }
    look.custom = true;
    look.disc = listColor("custom-party-colors", slotIndex(game, "colorBgr"));
    look.logoTint = listColor("custom-party-colors", slotIndex(game, "colorLogo"));
    const JsonNode icons = content["custom-party-icons"];
    const int logo = slotIndex(game, "logo");
    // An index outside the list leaves the logo null, while the disc and tint are still filled in.
    if (logo >= 0 && logo < icons.count()) look.logo = ResourcePictures::sprite("custom-party-icons/" + icons[logo].str());
    return look;
}

PartyLook PartyLogo::current() {
    PartyLook look = of(CurrentGame::json());
    // A custom party's generated picture already carries its disc and colours.
    if (look.custom && CurrentGame::partyLogo) {
        // Clearing custom makes show() hide the disc, and the white tint keeps the picture from
        // being coloured a second time.
        look.logo = CurrentGame::partyLogo;
        look.logoTint = engine::Color::white();
        look.custom = false;
    }
    return look;
}

void PartyLogo::show(engine::Image* disc, engine::Image* inside, const PartyLook& look) {
    if (disc) {
        disc->gameObject().setActive(look.custom);
        disc->setColor(look.disc);
    }
    if (inside) {
        inside->sprite = look.logo;
        inside->setColor(look.logoTint);
    }
}

}  // namespace vorn
