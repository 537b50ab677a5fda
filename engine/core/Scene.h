// Scene — the root objects of one loaded scene, or a dormant store of templates.
//
// Scenes are made by the Runtime from registered builders. Objects of a live scene can be
// active; objects of a template store never are (they are copied by Instantiate).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool Live() const { return live_; }
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }
    /// Templates made while this scene was built; destroyed with the scene.
    Scene& Templates();

private:
    friend class Runtime;
    friend class GameObject;
    std::string name_;
    bool live_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::unique_ptr<Scene> templates_;
};

}  // namespace engine
