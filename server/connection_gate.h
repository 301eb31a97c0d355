#pragma once
// Open connections counted per client address and in all, so one client cannot take every
// socket the process may hold.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vorn::server {

class ConnectionGate {
public:
    ConnectionGate(std::size_t perAddress, std::size_t total);

    // Held for as long as the connection is open.
    class Ticket {
    public:
        Ticket(ConnectionGate& gate, std::string address);
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

    private:
        ConnectionGate& gate_;
        std::string address_;
    };

    // A ticket, or nothing when the address or the whole server is at its limit.
    std::unique_ptr<Ticket> enter(const std::string& address);

    std::size_t open() const;

private:
    void leave(const std::string& address);

    const std::size_t perAddress_;
    const std::size_t total_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> byAddress_;
    std::size_t open_ = 0;
};

}  // namespace vorn::server
