#pragma once
// "Gallery": every dialog kind, a lit scene of primitives, a render texture on a UI image,
// the UI controls and Turkish text. The program opens on it for now.
namespace vorn {

class GalleryScene {
public:
    static void registerScene();
};

}  // namespace vorn
