// TextureStore — the images sprites draw, by asset name, decoded once from PNG files.
//
// A runtime service. The render list builder asks it for the id of a sprite's image; the
// renderer asks it for the pixels of an id it has not uploaded yet. Each image has a state:
// an image that is missing or not a readable PNG is Failed (logged once, naming the file) and
// its sprites are skipped, never drawn as garbage. Decoding happens on the frame loop the first
// time a name is asked for (the web build reads from its packed file system, which is also
// synchronous). It never touches GL.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderList.h"

namespace engine {

enum class ResourceState { Pending, Valid, Failed };

class TextureStore {
public:
    /// `imageDirectory`: where image names are looked up ("" = names are paths).
    explicit TextureStore(std::string imageDirectory = {});

    /// Id of the image `name` ("station.png"; ".png" is added when there is no extension),
    /// decoding it on the first request. Failed images keep their id; check `State`.
    TextureId Acquire(std::string_view name);
    /// Registers pixels made in memory under `name` (replacing an image of that name).
    TextureId Add(std::string name, Bitmap pixels);

    ResourceState State(TextureId id) const;
    /// The pixels of a Valid image, else nullptr. Valid until the image is replaced by `Add`.
    const Bitmap* Pixels(TextureId id) const;
    /// Incremented when the pixels of `id` change, so a renderer knows to upload again.
    std::uint32_t Revision(TextureId id) const;
    std::size_t Count() const { return entries_.size(); }
    /// Grows whenever any image is added or replaced.
    std::uint64_t Changes() const { return changes_; }

private:
    struct Entry {
        std::string name;
        ResourceState state = ResourceState::Pending;
        Bitmap pixels;
        std::uint32_t revision = 0;
    };
    const Entry* Get(TextureId id) const;

    std::string directory_;
    std::deque<Entry> entries_;  // id = index + 1; a deque keeps Pixels() pointers stable
    std::map<std::string, TextureId, std::less<>> byName_;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
