#pragma once
// The per-user secrets a login hands out. Only their digests are stored: a copy of the
// database then lets nobody act as a player.
#include <string>
#include <string_view>

namespace vorn::server {

// 32 random bytes as 64 hexadecimal digits.
std::string newUserSecret();
// Hexadecimal SHA-256 of the secret; the empty text for an empty secret, which matches no
// stored digest. The secrets are random and long, so a fast digest is enough.
std::string secretDigest(std::string_view secret);

}  // namespace vorn::server
