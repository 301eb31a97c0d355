#pragma once
// A refused request: the HTTP status and the reason sent back as {"error": reason}.
#include <stdexcept>
#include <string>

namespace vorn::server {

class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& reason) : std::runtime_error(reason), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

}  // namespace vorn::server
