/*
 * Connects a web-view component to its page handlers and loads an address into it. CreateWebview
 * passes on `url` as it stands at that moment, so setUrl has to come first; calling setUrl later
 * loads nothing by itself.
 */
#include "game/promo/my_webview.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "game/promo/web_view_host.h"

void MyWebview::bind(engine::ClassBinder<MyWebview>& b) {
    b.field("webview", &MyWebview::webview)
        .field("url", &MyWebview::url)
        .method("setUrl", &MyWebview::setUrl)
        .method("CreateWebview", &MyWebview::CreateWebview);
}

// The page events of the web view need no handling here, and closing is
// always allowed.
void MyWebview::start() {
    // An unset view and a component that is no WebViewHost both give null here, and then no
    // handlers are set.
    auto* host = dynamic_cast<WebViewHost*>(webview.get());
    if (!host) return;
    host->SetHandlers({
        .pageStarted = [](const std::string&) {},
        .pageFinished = [](const std::string&) {},
        .pageError = [](int, const std::string&) {},
        .shouldClose = [] { return true; },
    });
}

void MyWebview::setUrl(const std::string& address) { url = address; }

void MyWebview::CreateWebview() {
    engine::Component* view = webview.get();
    if (!view) {
        engine::log_error("MyWebview/CreateWebview: （例外）webviewがNULLです。");
        return;
    }
    engine::guarded("MyWebview/CreateWebview", [&] {
        engine::Value address(url);
        // "Load" is looked up by name, so the view's class need not be known here.
        engine::TypeRegistry::instance().call(*view, "Load", &address);
    });
    const engine::TypeInfo* type = view->type_info();
    engine::log("webview === " + view->node().name() + " (" + (type ? type->short_name : "Component") + ")");
}
