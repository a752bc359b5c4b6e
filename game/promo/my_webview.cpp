/*
 * Passes the stored address to whatever component `webview` refers to. setUrl() only stores the
 * text, so it has to run before CreateWebview() for a new address to be loaded.
 */
#include "game/promo/my_webview.h"

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

void MyWebview::bind(engine::ClassBinder<MyWebview>& b) {
    b.field("webview", &MyWebview::webview)
        .field("url", &MyWebview::url)
        .method("setUrl", &MyWebview::setUrl)
        .method("CreateWebview", &MyWebview::CreateWebview);
}

// The page events of the web view need no handling here, and closing is
// always allowed.
void MyWebview::start() {}

void MyWebview::setUrl(const std::string& address) { url = address; }

void MyWebview::CreateWebview() {
    engine::Component* view = webview.get();
    if (!view) {
        engine::log_error("MyWebview/CreateWebview: （例外）webviewがNULLです。");
        return;
    }
    engine::guarded("MyWebview/CreateWebview", [&] {
        engine::Value address(url);
        // "Load" is called by name through the registry, so this class needs no knowledge of the
        // view's concrete type.
        engine::TypeRegistry::instance().call(*view, "Load", &address);
    });
    engine::log("webview === " + view->node().name());
}
