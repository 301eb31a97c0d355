#pragma once
// A Beast body for an HttpReply: the reply's text in one piece, or a stretch of a file read in
// chunks, so a song is never held in memory whole and a byte range needs no copy.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/file.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

namespace vorn::server {

struct ReplyBody {
    struct value_type {
        std::string text;
        bool fromFile = false;
        boost::beast::file file;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };

    static std::uint64_t size(const value_type& body) {
        return body.fromFile ? body.length : body.text.size();
    }

    class writer {
    public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(const boost::beast::http::header<isRequest, Fields>&, value_type& body)
            : body_(body) {}

        void init(boost::beast::error_code& ec) {
            ec = {};
            if (!body_.fromFile) return;
            body_.file.seek(body_.offset, ec);
            left_ = body_.length;
        }

        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
            ec = {};
            if (!body_.fromFile) {
                if (textSent_ || body_.text.empty()) return boost::none;
                textSent_ = true;
                return {{boost::asio::buffer(body_.text), false}};
            }
            if (left_ == 0) return boost::none;
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left_, chunk_.size()));
            std::size_t got = body_.file.read(chunk_.data(), want, ec);
            if (ec) return boost::none;
            if (got == 0) {
                // The file shrank since its size was taken.
                ec = boost::beast::http::error::short_read;
                return boost::none;
            }
            left_ -= got;
            return {{boost::asio::buffer(chunk_.data(), got), left_ > 0}};
        }

    private:
        value_type& body_;
        bool textSent_ = false;
        std::uint64_t left_ = 0;
        std::array<char, 64 * 1024> chunk_;
    };
};

}  // namespace vorn::server
