#pragma once
#include <memory>
#include <string>

#include "engine/input/pointer_event.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"
#include "engine/ui/raw_image.h"
#include "services/publisher/simple_webview.h"

// One item of the recommendation panel: its picture, fetched from the
// publisher, and the link a tap opens.
class GViewButton : public engine::Component, public engine::PointerClickHandler {
public:
    static constexpr int BaseWidth = 800;
    static constexpr float invertTime = 0.5f;
    // Links longer than this are not opened.
    static constexpr size_t MAX_LINK_LENGTH = 2048;

    engine::Weak<engine::RawImage> webTexture;
    std::string pUrl;
    std::string textureUrl;
    bool IsClickable = false;
    float lastTime = 0;

    void SetWebData(std::shared_ptr<const engine::Texture> tex, const std::string& clickUrl);
    void HttpFetch(const SimpleWebview::WebAdInfo::AdItem& item);
    // A link the panel may open: one of the stores' or the web's schemes
    // (any letter case), no blank or control character, not too long.
    static bool IsOpenableLink(const std::string& link);
    // The height of a picture shown BaseWidth wide (0 for a width of 0).
    static int ScaledHeight(int width, int height);

    void awake() override;
    void on_pointer_click(const engine::PointerEvent& event) override;

    static void bind(engine::ClassBinder<GViewButton>& b);
};
