#pragma once
// A fresh world per test, and a component that writes its lifecycle into a shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine_test {

class Journal {
public:
    void add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries_) n += e == entry ? 1 : 0;
        return n;
    }
    // Position of the first occurrence, or -1.
    int indexOf(const std::string& entry) const {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i] == entry) return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::vector<std::string> entries_;
};

// Objects outlive the test body until TearDown, so what their hooks write to lives here.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::reset(); }
    void TearDown() override { engine::World::reset(); }
    Journal journal;
};

class Recorder : public engine::Component {
public:
    Recorder(Journal* journal, std::string label) : label_(std::move(label)), journal_(journal) {}
    Recorder(const Recorder&) = default;

    std::string label_;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        note("update");
    }
    void fixedUpdate() override { ++fixedUpdates; }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (journal_) journal_->add(label_ + ":" + what);
    }
    Journal* journal_;
};

}  // namespace engine_test
