#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/reflect/class_binder.h"
#include "engine/scene/component.h"

// Holds a web-view component and the address it loads.
class MyWebview : public engine::Component {
public:
    static void bind(engine::ClassBinder<MyWebview>& b);

    void start() override;

    void setUrl(const std::string& address);
    void CreateWebview();
    void SetMargins(const engine::Rect&) {}

    // A component with a public "Load" taking the address; when it is a
    // WebViewHost, start gives it the page-event handlers.
    engine::Weak<engine::Component> webview;
    std::string url;
};
