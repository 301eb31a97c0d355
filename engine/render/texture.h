#pragma once
// Pictures the renderer draws: a texture keeps its pixels on the CPU and uploads them when
// first drawn or after a change; a render texture is drawn into by a camera and read back.
// Shared by whoever shows them (materials, UI images); the GPU copy goes with the last owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_frame.h"

namespace engine {

class Texture {
public:
    // Transparent black pixels.
    static std::shared_ptr<Texture> create(int width, int height, bool smooth = true);
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               bool smooth = true);
    static std::shared_ptr<Texture> solid(Color color);

    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Edits the CPU copy; the next draw uploads it.
    std::vector<std::uint8_t>& editPixels();
    void setPixels(std::vector<std::uint8_t> rgba);

    // The backend's id for this texture, uploading first when needed.
    virtual GpuId gpuId();

protected:
    Texture(int width, int height, bool smooth);
    void releaseGpu();

    int width_;
    int height_;
    bool smooth_;
    std::vector<std::uint8_t> pixels_;
    bool dirty_ = true;
    GpuId id_ = 0;
    int generation_ = -1;
};

class RenderTexture : public Texture {
public:
    static std::shared_ptr<RenderTexture> create(int width, int height);
    ~RenderTexture() override;

    GpuId gpuId() override;
    GpuId targetId();
    // What the last camera drew into it, rows from the top.
    std::vector<std::uint8_t> readPixels();

private:
    RenderTexture(int width, int height) : Texture(width, height, true) {}
    void ensure();
    GpuId target_ = 0;
};

}  // namespace engine
