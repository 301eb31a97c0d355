#pragma once
// Scripted play: one step per line (see app/README.md), each answered by one JSON line.
// Taps and drags go through the real pointer path at the object's place on the screen.
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/input/scripted_input.h"
#include "engine/ui/path_input.h"

namespace vorn {

class ScriptRunner {
public:
    explicit ScriptRunner(std::ostream& out);

    // Runs the steps in order; false at the first failing one (its reason is printed).
    bool run(std::istream& script);
    // One step; blank lines and lines starting with "#" do nothing.
    bool runLine(const std::string& line);
    const std::string& failure() const { return failure_; }

private:
    engine::PathInput& input();
    std::ostream& out_;
    int step_ = 0;
    std::string failure_;
    std::unique_ptr<engine::PathInput> input_;
    engine::ScriptedInput* script_ = nullptr;
};

}  // namespace vorn
