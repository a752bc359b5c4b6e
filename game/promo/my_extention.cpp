/*
 * Switches scene objects and their components on and off, launches and steadies rigid bodies, and
 * converts colours, angles, times and texts. The functions keep no state between calls: they
 * change the object passed in or return a new value, and those that take a pointer do nothing on
 * null. Colour text is built in steps: each component becomes a byte, three bytes become hex
 * digits and "#" goes in front, which ToColorCode then cuts off again through Slice.
 */
#include "game/promo/my_extention.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/animator.h"
#include "engine/ui/box_collider_2d.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/rigid_body.h"
#include "engine/ui/world_rect.h"

namespace MyExtention {

namespace {

// Rounding and flooring differ for most fractions: 0.5 gives 127.5, so 128 when rounded and 127
// when floored. The clamp keeps components outside 0 to 1 within two hex digits.
int byte(float component, bool round) {
    float v = component * 255.f;
    int b = static_cast<int>(round ? std::lround(v) : std::floor(v));
    return std::clamp(b, 0, 255);
}

std::string hex(int r, int g, int b) {
    // Six digits and the terminator need seven bytes, which holds as long as each value is within
    // 0 to 255, as byte() ensures.
    char out[8];
    std::snprintf(out, sizeof out, "%02X%02X%02X", r, g, b);
    return out;
}

// Unlike SetActive, this leaves the object's own active flag alone and switches only the component
// kinds found here, each one independently of the others.
void setRendering(engine::Node* obj, bool on) {
    if (!obj) return;
    if (auto* graphic = obj->get_component<engine::Graphic>()) graphic->set_enabled(on);
    if (auto* line = obj->get_component<engine::LineRenderer>()) line->set_enabled(on);
    if (auto* collider = obj->get_component<engine::BoxCollider2D>()) collider->set_enabled(on);
}

}  // namespace

void SetActive(engine::Node* obj, bool flag) {
    if (obj) obj->set_active(flag);
}

void CheckActive(engine::Node* obj, bool flag) { SetActive(obj, flag); }

void Enable(engine::Node* obj) { setRendering(obj, true); }
void Disable(engine::Node* obj) { setRendering(obj, false); }

void Enable(engine::BoxCollider2D* collider) {
    if (collider) collider->set_enabled(true);
}

void Disable(engine::BoxCollider2D* collider) {
    if (collider) collider->set_enabled(false);
}

void SetCollider(engine::Component* component, bool flag) {
    if (!component) return;
    if (auto* collider = component->node().get_component<engine::BoxCollider2D>()) collider->set_enabled(flag);
}

void SetColor(engine::Graphic* graphic, engine::Color color) {
    if (graphic) graphic->color = color;
}

void SetColor(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->set_alpha(alpha);
}

// The game's helpers of these names change copies only.
void SetColor(engine::Color, float) {}
void SetColor(engine::Color, engine::Color) {}
void SetX(engine::Vec3, float) {}
void SetY(engine::Vec3, float) {}
void XMLParamDebug(const std::string&) {}

engine::Vec2 Vec2(engine::Vec3 v) { return {v.x, v.y}; }

engine::Vec2 ScreenPos(const engine::Node& obj, const engine::Camera& camera) {
    // The position passes through canvas space first, and the camera's pixel rectangle then places
    // it on the screen.
    return engine::canvas_to_screen(engine::world_to_canvas(engine::world_position(obj)), camera.pixel_rect());
}

void MyLineDrow(engine::Node* obj, engine::Vec3 start, engine::Vec3 end) {
    if (!obj) return;
    auto* line = obj->get_component<engine::LineRenderer>();
    // An existing line is reused, so a repeated call moves its first two points instead of adding
    // a second renderer.
    if (!line) line = obj->add_component<engine::LineRenderer>();
    const engine::Vec3 forward{0, 0, -1};
    line->set_position(0, start + forward);
    line->set_position(1, end + forward);
}

void CheckPlay(engine::Animator* animator) {
    // An animator that already shows a state is left running, so calling this repeatedly does not
    // restart it.
    if (animator && animator->current_state().empty()) animator->play(animator->default_state);
}

void ZRoteBlowOff(engine::Node* obj, engine::Vec3 direction, float velocity, float zRotation, int flags) {
    auto* body = obj ? obj->get_component<engine::RigidBody>() : nullptr;
    if (!body) return;
    body->use_gravity = true;
    body->is_kinematic = false;
    body->angular_drag = 0;
    // This overwrites the old constraints, while SetGravity changes only the bits it is given.
    body->constraints = ~flags & engine::FreezeAll;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A zero direction has no unit vector. It becomes a zero velocity here instead of a division
    // by zero.
    const engine::Vec3 unit = length > 0 ? direction * (1 / length) : engine::Vec3{};
    body->velocity = unit * velocity;
    body->angular_velocity = {0, 0, zRotation};
}

void SetGravity(engine::RigidBody* body, bool on, int flags) {
    if (!body) return;
    body->use_gravity = on;
    // The y freeze is always part of the switched bits, even with `flags` at 0. Freezes outside
    // these bits stay as they were.
    const int bits = flags | engine::FreezePositionY;
    body->constraints = on ? body->constraints & ~bits : body->constraints | bits;
}

bool MultipleContains(const std::string& text, const std::vector<std::string>& texts) {
    // One match is enough. An empty list gives false, while an empty string in the list matches
    // every text.
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return text.find(t) != std::string::npos; });
}

// "#" then the digits, appended: GCC 12 at -O3 warns falsely on "#" + text.
static std::string hash_code(const std::string& digits) {
    std::string code = "#";
    code += digits;
    return code;
}

std::string ToColorCode(engine::Color c) { return Slice(hash_code(hex(byte(c.r, true), byte(c.g, true), byte(c.b, true))), 1); }

std::string ColorToUInt(engine::Color c) { return hash_code(hex(byte(c.r, false), byte(c.g, false), byte(c.b, false))); }

engine::Color UIntToColor(uint32_t rgb) {
    // Bits above the lowest 24 are ignored and alpha is always 1: 0xFF8000 gives red 1, green
    // 128/255 and blue 0.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, 1.f};
}

std::string Slice(const std::string& text, int num) {
    if (text.empty()) return {};
    // The start is held within the text because substr throws past the end; a `num` at or beyond
    // the length gives an empty text. The length limit only bites at index 0, where "abcd" becomes
    // "abc".
    const size_t start = static_cast<size_t>(std::clamp(num, 0, static_cast<int>(text.size())));
    return text.substr(start, text.size() - 1);
}

// One shared bit is enough: value 4 with flag 6 is true. A flag of 0 is always false.
bool HasFlag(int value, int flag) { return (value & flag) != 0; }

void LookAt2D(engine::Node& obj, engine::Vec2 target, engine::Vec2 forward) {
    engine::Vec2 from = engine::world_position(obj);
    float angle = static_cast<float>(std::atan2(target.y - from.y, target.x - from.x) * 180.0 / M_PI);
    // The angle is measured from the x axis, so an object that faces up needs a quarter turn less:
    // a target straight above gives 90 - 90 = 0. The comparison is exact, and any other `forward`
    // is treated as (1, 0).
    if (forward.x == 0 && forward.y == 1) angle -= 90;
    obj.rect().rotation = angle;
}

void LookAt2D(engine::Node& obj, const engine::Node& target, engine::Vec2 forward) {
    LookAt2D(obj, engine::world_position(target), forward);
}

std::string CountToTime(double s) {
    const double hours = std::floor(s / 3600);
    // Whole hours come off first: 3725 s is 1 hour with 125 s left, hence 2 minutes.
    const double minutes = std::floor((s - hours * 3600) / 60);
    char out[32];
    std::snprintf(out, sizeof out, "%02.0f:%02.0f:%02.0f", hours, minutes, std::round(std::fmod(s, 60)));
    return out;
}

std::string CountToMinutesTime(double s) {
    char out[32];
    // Minutes do not wrap into hours: 3725 s gives "62:05".
    std::snprintf(out, sizeof out, "%02.0f:%02.0f", std::floor(s / 60), std::floor(std::fmod(s, 60)));
    return out;
}

std::string XMLReplace(const std::string& text) {
    static const std::string ideographic = "\xE3\x80\x80";  // U+3000
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // The ideographic blank is three bytes in UTF-8 and must be skipped as a whole. Other
        // multi-byte characters can be copied byte by byte, since none of their bytes equals an
        // ASCII blank.
        if (text.compare(i, ideographic.size(), ideographic) == 0) {
            i += ideographic.size();
            continue;
        }
        char c = text[i++];
        if (c != '\n' && c != ' ' && c != '\t') out.push_back(c);
    }
    return out;
}

bool RotationRange(float a, float criteria, float range) {
    // Both limits stay within 0 to 180 and do not wrap round: criteria 170 with range 20 accepts
    // 150 to 180.
    const float lo = std::clamp(criteria - range, 0.f, 180.f);
    const float hi = std::clamp(criteria + range, 0.f, 180.f);
    return a >= lo && a <= hi;
}

std::string Join(const std::vector<int>& list) {
    std::string out;
    // Nothing separates the numbers, so {1, 23} and {12, 3} both give "123".
    for (int v : list) out += std::to_string(v);
    return out;
}

std::string Join(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& v : list) out += v;
    return out;
}

bool ListEqual(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // Two empty lists count as not equal. Testing `a` alone is enough, as the comparison then
    // rules out an empty `b`.
    return !a.empty() && a == b;
}

}  // namespace MyExtention
