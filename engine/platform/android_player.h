#pragma once
#include <filesystem>

#include "engine/platform/android_bridge.h"

namespace engine::android {

// A java.io.File: a path and its spellings.
class JavaFile : public JavaObject {
public:
    explicit JavaFile(std::filesystem::path path) : path_(std::move(path)) {}
    std::string class_name() const override { return "java.io.File"; }
    JavaValue call(const std::string& method, const JavaArgs& args) override;

private:
    std::filesystem::path path_;
};

// The game's activity on the desktop: its files folder is the engine's
// internal files folder, and there is no QQ to join.
class DesktopActivity : public JavaObject {
public:
    std::string class_name() const override { return "org.escaperoom.engine.GameActivity"; }
    JavaValue call(const std::string& method, const JavaArgs& args) override;
};

// The engine's player class, whose static field holds the running activity.
class DesktopPlayerClass : public JavaClass {
public:
    DesktopPlayerClass();
    std::string class_name() const override { return kPlayerClass; }
    JavaValue get_static(const std::string& field) override;

private:
    JavaObjectRef activity_;
};

}  // namespace engine::android
