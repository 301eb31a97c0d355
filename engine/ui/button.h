#pragma once
// A control that runs its click listeners when a press on it is released on it.
#include <functional>
#include <vector>

#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    // Listeners run in the order added. A listener may destroy the button.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the listeners as a click would (when interactable).
    void click();

    void onPointerClick(PointerEventData& event) override;

private:
    std::vector<std::function<void()>> listeners_;
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    Handle<GameObject> checkmark;  // shown while on

    bool isOn() const { return on_; }
    // Listeners hear only real changes.
    void setIsOn(bool on);
    void onValueChanged(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

    void onPointerClick(PointerEventData& event) override;

protected:
    void onCloned(const CloneMap& map) override;
    void onEnable() override;

private:
    bool on_ = false;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace engine
