#pragma once
// Resources by path ("Dialogs/MessageDialog", "party-icons/x"): templates (builder functions
// that make a fresh object tree each time) and text assets (registered texts, or files below
// the registered resource folders). Paths are relative, "/"-separated; "..", "." segments,
// absolute names, backslashes and drive names are rejected.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Fills `root`, an empty active object already named after the template's last path part.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Resources {
public:
    static bool isValidPath(std::string_view path);

    static void addTemplate(std::string path, TemplateBuilder builder);
    static bool hasTemplate(std::string_view path);
    // A new copy of the template under `parent` (or as a scene root); null, with an error
    // line, for an unknown or invalid path.
    static GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);

    static void addText(std::string path, std::string text);
    // A folder whose files serve as text assets: "Lang" reads "<folder>/Lang.json" or
    // "<folder>/Lang.txt" or "<folder>/Lang".
    static void addFolder(std::filesystem::path folder);
    // Registered texts first, then the folders in the order they were added.
    static std::optional<std::string> loadText(std::string_view path);

    // Forgets every registration (tests).
    static void clear();
};

}  // namespace engine
