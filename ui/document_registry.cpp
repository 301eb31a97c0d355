/*
 * Keeps one table for the whole program from document names to the functions that produce their
 * JSON. The function runs on every request, so the text is current and nothing is cached here.
 */
#include "ui/document_registry.h"

#include <map>

namespace vorn {
namespace {

// Built on first use, so a registration made during static initialisation finds it ready.
// std::less<> allows lookup by string_view without building a string.
std::map<std::string, DocumentRegistry::Source, std::less<>>& sources() {
    static std::map<std::string, DocumentRegistry::Source, std::less<>> map;
    return map;
}

}  // namespace

// A name that is already present gets the new source in place of the old one.
void DocumentRegistry::add(std::string name, Source source) { sources()[std::move(name)] = std::move(source); }

void DocumentRegistry::remove(std::string_view name) {
    if (auto it = sources().find(name); it != sources().end()) sources().erase(it);
}

std::optional<std::string> DocumentRegistry::json(std::string_view name) {
    auto it = sources().find(name);
    // An unknown name and an empty function give the same answer: no document.
    if (it == sources().end() || !it->second) return std::nullopt;
    return it->second();
}

std::vector<std::string> DocumentRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, source] : sources()) out.push_back(name);
    return out;
}

}  // namespace vorn
