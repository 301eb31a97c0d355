#include "server/envelope_codec.h"

#include "base/encryption.h"
#include "server/api_error.h"

namespace vorn::server {

Document openRequest(std::string_view envelope) {
    std::string text = envelope.empty() ? std::string() : Encryption::Decrypt(envelope);
    if (text.empty()) throw ApiError(400, "the data field is not a valid envelope");
    Document request = Document::parse(text, nullptr, false);
    if (request.is_discarded()) throw ApiError(400, "the request is not valid JSON");
    if (!request.is_object()) throw ApiError(400, "the request is not a JSON object");
    return request;
}

std::string sealReply(const Document& reply) {
    // Raw UTF-8 rather than \u escapes: fewer backslashes for the client's unescaping pass.
    return Encryption::Encrypt(reply.dump(-1, ' ', false, Document::error_handler_t::replace));
}

bool isEnvelopedObject(std::string_view envelope) {
    if (envelope.empty()) return false;
    std::string text = Encryption::Decrypt(envelope);
    if (text.empty()) return false;
    Document document = Document::parse(text, nullptr, false);
    return !document.is_discarded() && document.is_object();
}

}  // namespace vorn::server
