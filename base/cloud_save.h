#pragma once
// The cloud-save variables as the save code sees them: named texts, written locally and
// pushed to the service on request. The start-up raises `dataInit` once the cloud load worked;
// the service stand-in installs the push.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/reset_registry.h"

namespace vorn {

class CloudSave {
public:
    static bool dataInit() { return state().dataInit; }
    static void setDataInit(bool value) { state().dataInit = value; }

    static void setString(std::string_view key, std::string_view value) { state().variables[std::string(key)] = value; }
    static std::string getString(std::string_view key) {
        const auto it = state().variables.find(std::string(key));
        return it == state().variables.end() ? std::string() : it->second;
    }
    static void clear() { state().variables.clear(); }

    // Sends every variable to the service now.
    static void push() {
        ++state().pushes;
        if (state().pushHandler) state().pushHandler(state().variables);
    }
    static int pushCount() { return state().pushes; }
    using PushHandler = std::function<void(const std::map<std::string, std::string>&)>;
    static void setPushHandler(PushHandler handler) { state().pushHandler = std::move(handler); }

private:
    struct State {
        bool dataInit = false;
        int pushes = 0;
        std::map<std::string, std::string> variables;
        PushHandler pushHandler;
    };
    static State& state() {
        static State s;
        return s;
    }
};

// A new process has no variables, no cloud data and no push handler.
inline const bool cloudSaveResetRegistered = engine::ResetRegistry::add("CloudSave", [] {
    CloudSave::clear();
    CloudSave::setDataInit(false);
    CloudSave::setPushHandler(nullptr);
});

}  // namespace vorn
