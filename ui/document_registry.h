#pragma once
// Named documents that scripted runs can print ("game", "permanent", ...): each name maps to
// a function giving the document's current JSON text. The game registers its documents.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class DocumentRegistry {
public:
    using Source = std::function<std::string()>;
    static void add(std::string name, Source source);
    static void remove(std::string_view name);
    static std::optional<std::string> json(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace vorn
