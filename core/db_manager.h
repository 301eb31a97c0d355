#pragma once
// The full save, as the rest of the game asks for it. The backend client hooks its post of
// the profile in through `setBackendSave`; the local and cloud save always runs first.
#include <functional>
#include <utility>

#include "state/permanent.h"

namespace vorn {

class DBManager {
public:
    using BackendSave = std::function<void()>;

    static void saveData() {
        Permanent::saveActiveGameToSlot();
        if (backendSave()) backendSave()();
    }
    static void setBackendSave(BackendSave post) { backendSave() = std::move(post); }

private:
    static BackendSave& backendSave() {
        static BackendSave post;
        return post;
    }
};

}  // namespace vorn
