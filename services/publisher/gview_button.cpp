/*
 * Shows one fetched picture as a button and opens its link when tapped. HttpFetch requests the
 * picture and, once it arrives, activates the node and passes picture and link to SetWebData. A
 * tap goes through only if IsClickable has been set from outside, the link passes IsOpenableLink
 * and the previous accepted tap is long enough ago.
 */
#include "services/publisher/gview_button.h"

#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "services/publisher/tamsel_ad_adc.h"

namespace {

constexpr std::array<std::string_view, 6> kSchemes = {"http://", "https://", "market://",
                                                      "itms-apps://", "itms://", "weixin://"};

// Changes ASCII letters alone, so the comparison with the schemes does not depend on the locale.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace

void GViewButton::bind(engine::ClassBinder<GViewButton>& b) {
    b.field("pUrl", &GViewButton::pUrl).field("textureUrl", &GViewButton::textureUrl);
}

void GViewButton::awake() { webTexture = get_component<engine::RawImage>(); }

int GViewButton::ScaledHeight(int width, int height) {
    if (width == 0) return 0;
    // The product is formed in long long because a height above about 2.6 million times 800 would
    // overflow an int. A picture of 1024 by 512 gives 512 * 800 / 1024 = 400; fractions are cut
    // off.
    return static_cast<int>(static_cast<long long>(height) * BaseWidth / width);
}

void GViewButton::SetWebData(std::shared_ptr<const engine::Texture> tex, const std::string& clickUrl) {
    if (auto* image = webTexture.get()) {
        // The size is read before tex is moved away below. A null texture gives a size of 800 by
        // 0.
        int width = tex ? tex->width : 0;
        int height = tex ? tex->height : 0;
        image->node().rect().size_delta = {float(BaseWidth), float(ScaledHeight(width, height))};
        image->set_texture(std::move(tex));
    }
    pUrl = clickUrl;
}

void GViewButton::HttpFetch(const SimpleWebview::WebAdInfo::AdItem& item) {
    engine::Weak<GViewButton> self(this);
    // The link is copied because the item may be gone by the time the picture arrives.
    std::string link = item.Link;
    TamselAdAdc::HTTPFetchTexture(
        engine::Weak<engine::Node>(&node()), item.Image,
        [self, link](engine::Weak<engine::Node> parent, std::shared_ptr<engine::Texture> texture) {
            // The panel may have closed while the picture was on its way.
            GViewButton* button = self.get();
            if (!button || button->destroy_pending() || !parent || parent->destroy_pending()) return;
            try {
                parent->set_active(true);
                button->SetWebData(std::move(texture), link);
            } catch (const std::exception&) {
            }
        },
        {});
}

bool GViewButton::IsOpenableLink(const std::string& link) {
    if (link.size() > MAX_LINK_LENGTH) return false;
    // Bytes from 0x80 up pass, since the unsigned type keeps them from comparing as negative.
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string lowered = lower(link);
    for (std::string_view scheme : kSchemes)
        if (lowered.starts_with(scheme) && lowered.size() > scheme.size()) return true;
    return false;
}

void GViewButton::on_pointer_click(const engine::PointerEvent&) {
    float now = static_cast<float>(engine::Engine::current().time().time());
    // Ignored taps do not move lastTime: after a tap at 10.0 s, one at 10.3 s is dropped and one
    // at 10.5 s counts.
    if (now - lastTime < invertTime) return;
    lastTime = now;
    if (!pUrl.empty() && IsClickable) {
        // The link comes from the server: it is not quoted in the log.
        if (IsOpenableLink(pUrl)) SimpleWebview::openHPLink(pUrl);
        else engine::log_warning("[SimpleWebview] a link of another kind is not opened");
        return;
    }
    engine::log("Open http Url OnPointerClick, args:pUrl->" + pUrl + ", IsClickable->" +
                (IsClickable ? "True" : "False"));
}
