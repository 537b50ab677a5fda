/*
 * Turns asset names into small ids and keeps the decoded image behind each id. Entries are
 * appended and stay in place, so an id handed out once keeps naming the same slot, and the name
 * map leads repeat requests back to it. Loading and replacing also bump counters that tell a
 * reader when its copy is out of date.
 */
#include "engine/render/TextureStore.h"

#include "engine/core/Log.h"

namespace engine {

TextureStore::TextureStore(std::string imageDirectory) : directory_(std::move(imageDirectory)) {}

TextureId TextureStore::Acquire(std::string_view name) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        return it->second;
    }
    std::string file(name);
    // The search for a dot starts at the last slash, so a dot in a folder name does not count:
    // "ui.v2/star" becomes "ui.v2/star.png".
    if (file.find('.', file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/')) ==
        std::string::npos) {
        file += ".png";
    }
    const std::string path = directory_.empty() ? file : directory_ + "/" + file;
    Entry entry;
    entry.name = std::string(name);
    std::string error;
    if (entry.pixels.LoadPng(path, &error)) {
        entry.state = ResourceState::Valid;
        entry.revision = 1;
    } else {
        entry.state = ResourceState::Failed;
        Log::Error(error);
    }
    // A failed load is stored too, so asking again returns the same id without another read or log
    // line.
    entries_.push_back(std::move(entry));
    ++changes_;
    const auto id = static_cast<TextureId>(entries_.size());
    byName_.emplace(std::string(name), id);
    return id;
}

TextureId TextureStore::Add(std::string name, Bitmap pixels) {
    const bool valid = !pixels.Empty();
    ++changes_;
    if (auto it = byName_.find(name); it != byName_.end()) {
        // The id and slot survive a replacement; the higher revision is what shows that the pixels
        // differ.
        Entry& e = entries_[it->second - 1];
        e.pixels = std::move(pixels);
        e.state = valid ? ResourceState::Valid : ResourceState::Failed;
        ++e.revision;
        return it->second;
    }
    Entry entry{name, valid ? ResourceState::Valid : ResourceState::Failed, std::move(pixels), 1};
    entries_.push_back(std::move(entry));
    const auto id = static_cast<TextureId>(entries_.size());
    byName_.emplace(std::move(name), id);
    return id;
}

const TextureStore::Entry* TextureStore::Get(TextureId id) const {
    // Ids start at 1, so 0 is free to mean no image.
    return id == 0 || id > entries_.size() ? nullptr : &entries_[id - 1];
}

ResourceState TextureStore::State(TextureId id) const {
    const Entry* e = Get(id);
    return e == nullptr ? ResourceState::Failed : e->state;
}

const Bitmap* TextureStore::Pixels(TextureId id) const {
    const Entry* e = Get(id);
    return e != nullptr && e->state == ResourceState::Valid ? &e->pixels : nullptr;
}

std::uint32_t TextureStore::Revision(TextureId id) const {
    const Entry* e = Get(id);
    return e == nullptr ? 0 : e->revision;
}

}  // namespace engine
