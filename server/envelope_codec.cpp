/*
 * Opens encrypted requests into JSON objects and seals JSON replies the same way. Both readers
 * take the same path, decrypting and then parsing with the request depth limit, but openRequest
 * throws a 400 with the reason while isEnvelopedObject just answers no.
 */
#include "server/envelope_codec.h"

#include "base/encryption.h"
#include "server/api_error.h"
#include "server/bounded_json.h"

namespace vorn::server {

Document openRequest(std::string_view envelope) {
    // Empty text stands for a failed decryption, and an empty envelope gets that result without
    // calling Decrypt.
    std::string text = envelope.empty() ? std::string() : Encryption::Decrypt(envelope);
    if (text.empty()) throw ApiError(400, "the data field is not a valid envelope");
    Document request;
    switch (readJson(text, kMaxRequestDepth, request, NulInTexts::Refuse)) {
    case JsonReadResult::TooDeep:
        throw ApiError(400, "the request nests deeper than " + std::to_string(kMaxRequestDepth) +
                                " levels");
    case JsonReadResult::Invalid: throw ApiError(400, "the request is not valid JSON");
    case JsonReadResult::HoldsNul: throw ApiError(400, "a text in the request holds a NUL character");
    case JsonReadResult::Ok: break;
    }
    if (!request.is_object()) throw ApiError(400, "the request is not a JSON object");
    return request;
}

// The replace handler writes U+FFFD for invalid UTF-8, where the default handler would throw.
std::string sealReply(const Document& reply) {
    // Raw UTF-8 rather than \u escapes: fewer backslashes for the client's unescaping pass.
    return Encryption::Encrypt(reply.dump(-1, ' ', false, Document::error_handler_t::replace));
}

bool isEnvelopedObject(std::string_view envelope) {
    if (envelope.empty()) return false;
    std::string text = Encryption::Decrypt(envelope);
    if (text.empty()) return false;
    Document document;
    // NUL characters are kept here, so an escaped one does not make the answer false as it would
    // fail openRequest.
    return readJson(text, kMaxRequestDepth, document) == JsonReadResult::Ok && document.is_object();
}

}  // namespace vorn::server
