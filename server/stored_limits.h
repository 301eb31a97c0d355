#pragma once
// The longest text each stored member may hold: what the game produces, with room to spare.
// Longer ones are refused, so every answer built from stored texts is bounded too.
#include <cstddef>

namespace vorn::server {

constexpr std::size_t kMaxIdBytes = 256;          // deviceId, gameUserId, playerId
constexpr std::size_t kMaxUsernameBytes = 128;    // a games-service display name
constexpr std::size_t kMaxSecretBytes = 128;      // a user secret (ours are 64); never stored
constexpr std::size_t kMaxPartyDataBytes = 4096;  // party names, leader, logo slots
constexpr std::size_t kMaxPermanentBytes = 512 * 1024;
constexpr std::size_t kMaxGameDataBytes = 2 * 1024 * 1024;    // an enveloped game document
constexpr std::size_t kMaxCloudValueBytes = 1024 * 1024;      // an enveloped save slot

}  // namespace vorn::server
