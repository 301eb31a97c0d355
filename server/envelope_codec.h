#pragma once
// Request and reply bodies: a JSON document inside the cipher envelope.
#include <string>
#include <string_view>

#include "server/request_fields.h"

namespace vorn::server {

// The request document of a "data" field; a 400 ApiError when the envelope does not decrypt
// or its text is not a JSON object.
Document openRequest(std::string_view envelope);

std::string sealReply(const Document& reply);

// True when `envelope` decrypts to a JSON object (the double-enveloped game of an invitation).
bool isEnvelopedObject(std::string_view envelope);

}  // namespace vorn::server
