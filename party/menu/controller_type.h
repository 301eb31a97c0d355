#pragma once
// The driving screens' steering scheme, a plain device setting ("controllerType"), kept in
// memory once read. A stored 1 (the steering wheel, no longer offered) reads as the slider.
namespace vorn {

enum class ControllerType { NONE = -1, DIRECTION = 1, ARROW = 2, SLIDE = 3, GYRO = 4 };

class ControllerSetting {
public:
    static constexpr const char* kKey = "controllerType";
    static ControllerType get();
    static void set(ControllerType type);
    // The scheme after `type` in the settings dialog's cycle: slide, arrows, tilt.
    static ControllerType next(ControllerType type);
};

// A steering component on an object named "TouchController" hears a change at once.
class ControllerTypeListener {
public:
    virtual ~ControllerTypeListener() = default;
    virtual void setControllerType(ControllerType type) = 0;
};

}  // namespace vorn
