#pragma once
#include <memory>
#include <typeinfo>
#include <vector>

#include "services/analytics/kelvos_tracker_template.h"

namespace com::tavrin::kelvos {

// The composite tracker: fans every call out to the registered trackers in
// registration order.
class AddonBroadcast : public KelvosTrackerTemplate {
public:
    // Creates and appends a T unless a tracker of exactly that type is there.
    template <class T>
    T& RegisterAddon() {
        for (auto& addon : addons)
            if (addon && typeid(*addon) == typeid(T)) return static_cast<T&>(*addon);
        addons.push_back(std::make_unique<T>());
        return static_cast<T&>(*addons.back());
    }

    void Init() override;
    // The first registered tracker's channel id; the default when none is.
    std::optional<std::string> GetChannelID() override;
    void RecordUser() override;
    void RecordServer(const std::optional<std::string>& serverName) override;
    void OnRecordAdEvent(ADAnalyticsType adType, bool isSuccess) override;

    std::vector<std::unique_ptr<KelvosTrackerTemplate>> addons;
};

}  // namespace com::tavrin::kelvos
