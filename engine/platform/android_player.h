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

// The engine's player class, whose static field holds the running activity
// (the one the program set on the runtime).
class PlayerClass : public JavaClass {
public:
    std::string class_name() const override { return kPlayerClass; }
    JavaValue get_static(const std::string& field) override;
};

}  // namespace engine::android
