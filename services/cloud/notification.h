#pragma once
// A service notification: handlers subscribe and get an id back to unsubscribe with. A
// handler may unsubscribe itself or others while the notification is being delivered;
// handlers added during a delivery hear the next one.
#include <functional>
#include <utility>
#include <vector>

namespace services {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    int subscribe(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void unsubscribe(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->id == id) {
                handlers_.erase(it);
                return;
            }
        }
    }
    bool subscribed(int id) const {
        for (const Entry& entry : handlers_)
            if (entry.id == id) return true;
        return false;
    }
    int count() const { return static_cast<int>(handlers_.size()); }

    void emit(Args... args) {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot)
            if (subscribed(entry.id)) entry.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace services
