#pragma once
// What a driver registry hands back for one registration (a dump section, a popup layer, the
// loading-window query). Move-only; the registration is removed when the object is destroyed
// or Remove is called, so an owner that keeps it as a member stops being asked when it dies.
// An empty registration (default-made, or refused by the registry) removes nothing.
#include <functional>
#include <utility>

namespace engine {

class DriverRegistration {
public:
    DriverRegistration() = default;
    explicit DriverRegistration(std::function<void()> remover) : remove(std::move(remover)) {}
    ~DriverRegistration() { Remove(); }
    DriverRegistration(const DriverRegistration&) = delete;
    DriverRegistration& operator=(const DriverRegistration&) = delete;
    DriverRegistration(DriverRegistration&& other) noexcept : remove(std::exchange(other.remove, nullptr)) {}
    DriverRegistration& operator=(DriverRegistration&& other) noexcept {
        if (this != &other) {
            Remove();
            remove = std::exchange(other.remove, nullptr);
        }
        return *this;
    }

    // Safe to call twice.
    void Remove() {
        if (auto call = std::exchange(remove, nullptr)) call();
    }
    bool IsActive() const { return static_cast<bool>(remove); }

private:
    std::function<void()> remove;
};

}  // namespace engine
