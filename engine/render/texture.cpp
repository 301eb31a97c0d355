/*
 * Keeps GPU copies in step with CPU pixels without uploading until an id is asked for. A cached id
 * counts only while its generation matches the renderer's; after a backend change it is simply
 * replaced, or forgotten on release. RenderTexture follows the same rule for a render target,
 * whose colour texture serves as its id.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace engine {

Texture::Texture(int width, int height, bool smooth)
    : width_(std::max(1, width)), height_(std::max(1, height)), smooth_(smooth) {}

Texture::~Texture() { releaseGpu(); }

std::shared_ptr<Texture> Texture::create(int width, int height, bool smooth) {
    std::shared_ptr<Texture> texture(new Texture(width, height, smooth));
    // Widened to size_t before multiplying, so large sizes don't overflow int.
    texture->pixels_.assign(static_cast<size_t>(texture->width_) * texture->height_ * 4, 0);
    return texture;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba, bool smooth) {
    auto texture = create(width, height, smooth);
    texture->setPixels(std::move(rgba));
    return texture;
}

std::shared_ptr<Texture> Texture::solid(Color color) {
    // 0.5 becomes 127.5 and rounds to 128; values outside 0 to 1 are clamped first.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fromPixels(1, 1, {byte(color.r), byte(color.g), byte(color.b), byte(color.a)}, false);
}

// Marked dirty at the call, not at the write, so call this again for each round of edits rather
// than keeping the reference across a draw.
std::vector<std::uint8_t>& Texture::editPixels() {
    dirty_ = true;
    return pixels_;
}

void Texture::setPixels(std::vector<std::uint8_t> rgba) {
    // A 2 by 2 texture needs 16 bytes: shorter input is padded with transparent black, longer
    // input is cut.
    rgba.resize(static_cast<size_t>(width_) * height_ * 4, 0);
    pixels_ = std::move(rgba);
    dirty_ = true;
}

GpuId Texture::gpuId() {
    RenderBackend& backend = Renderer::backend();
    // Nothing is destroyed here, as a stale id belonged to a backend already replaced.
    if (generation_ != Renderer::generation() || id_ == 0) {
        id_ = backend.createTexture(width_, height_, pixels_.data(), smooth_);
        generation_ = Renderer::generation();
        dirty_ = false;
    } else if (dirty_) {
        backend.updateTexture(id_, width_, height_, pixels_.data());
        dirty_ = false;
    }
    return id_;
}

void Texture::releaseGpu() {
    if (id_ != 0 && generation_ == Renderer::generation()) Renderer::backend().destroyTexture(id_);
    id_ = 0;
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height));
}

// Runs before ~Texture, so clearing id_ keeps releaseGpu from destroying the colour texture
// separately.
RenderTexture::~RenderTexture() {
    if (target_ != 0 && generation_ == Renderer::generation()) Renderer::backend().destroyRenderTarget(target_);
    // The colour texture belongs to the target.
    id_ = 0;
    target_ = 0;
}

void RenderTexture::ensure() {
    if (target_ != 0 && generation_ == Renderer::generation()) return;
    // The backend returns the target and writes its colour texture's id into id_.
    target_ = Renderer::backend().createRenderTarget(width_, height_, &id_);
    generation_ = Renderer::generation();
}

GpuId RenderTexture::gpuId() {
    ensure();
    return id_;
}

GpuId RenderTexture::targetId() {
    ensure();
    return target_;
}

// Goes through targetId so the target is created first; a plain 0 would mean the screen.
std::vector<std::uint8_t> RenderTexture::readPixels() { return Renderer::backend().readPixels(targetId(), width_, height_); }

}  // namespace engine
