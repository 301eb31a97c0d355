#pragma once
// A front page that spins in: the party's logo as its photo, a headline and a story. It
// stops the game's time while open and gives it back as it was when it closes.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class NewsPaperDialog : public engine::Component {
public:
    static NewsPaperDialog* showBuiding(std::string_view party, std::string_view city, std::string_view item);
    static NewsPaperDialog* showEvent(std::string_view title, std::string_view message);

    void onCloseClick();

    engine::Handle<engine::GameObject> frame;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> messageText;
    engine::Handle<engine::Image> photo;
    engine::Handle<engine::Image> photoInside;
    float mTimeScale = 1.0f;

private:
    static NewsPaperDialog* open(const std::string& title, const std::string& message);
    bool closing_ = false;
};

}  // namespace vorn
