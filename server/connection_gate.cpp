/*
 * Counts open connections under one mutex. enter raises both counts and returns a Ticket, whose
 * destructor calls leave to lower them again, so the gate must outlive its tickets.
 */
#include "server/connection_gate.h"

namespace vorn::server {

ConnectionGate::ConnectionGate(std::size_t perAddress, std::size_t total)
    : perAddress_(perAddress), total_(total) {}

ConnectionGate::Ticket::Ticket(ConnectionGate& gate, std::string address)
    : gate_(gate), address_(std::move(address)) {}

ConnectionGate::Ticket::~Ticket() { gate_.leave(address_); }

std::unique_ptr<ConnectionGate::Ticket> ConnectionGate::enter(const std::string& address) {
    {
        std::lock_guard lock(mutex_);
        if (open_ >= total_) return nullptr;
        std::size_t& count = byAddress_[address];
        if (count >= perAddress_) {
            // The lookup above inserted a zero entry for a new address; with a per-address limit
            // of 0 it would otherwise stay in the map.
            if (count == 0) byAddress_.erase(address);
            return nullptr;
        }
        ++count;
        ++open_;
    }
    return std::make_unique<Ticket>(*this, address);
}

std::size_t ConnectionGate::open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void ConnectionGate::leave(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = byAddress_.find(address);
    // Dropping the entry at zero keeps the map to addresses that have connections open.
    if (it != byAddress_.end() && --it->second == 0) byAddress_.erase(it);
    --open_;
}

}  // namespace vorn::server
