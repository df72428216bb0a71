#pragma once

#include <string>

namespace Kestrel::Comics {

// Stand-in for the engine's vector until the comic's objects are engine objects.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
};

// One panel of a comic: the place its camera shows.
class Panel {
public:
    explicit Panel(std::string name = {}, Vector3 homePosition = {})
        : name_(std::move(name)), home_(homePosition) {}

    const std::string& Name() const { return name_; }
    Vector3 HomePosition() const { return home_; }
    void SetHomePosition(Vector3 position) { home_ = position; }
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

private:
    std::string name_;
    Vector3 home_;
    bool active_ = true;
};

}  // namespace Kestrel::Comics
